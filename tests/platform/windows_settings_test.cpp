// The Windows settings store in a %APPDATA% of the test's own: the file's place, a write replacing the
// whole text without a leftover, reading back, removing, and the errors that name the place.
#include <windows.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/common/settings_store.h"
#include "tools/harness/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

// %APPDATA% pointed at a new folder for as long as the object lives, then put back.
struct AppData {
  fs::path folder;
  std::wstring before;
  explicit AppData(const std::wstring& name) {
    wchar_t value[MAX_PATH * 2];
    const DWORD n = GetEnvironmentVariableW(L"APPDATA", value, MAX_PATH * 2);
    before = std::wstring(value, n);
    const fs::path under = zampo_test::MakeTempFolder(fs::temp_directory_path(), "zampo-appdata-");
    folder = under / name;
    fs::create_directories(folder);
    SetEnvironmentVariableW(L"APPDATA", folder.wstring().c_str());
  }
  ~AppData() {
    SetEnvironmentVariableW(L"APPDATA", before.c_str());
    std::error_code ignored;
    fs::remove_all(folder.parent_path(), ignored);
  }
};

TEST(WindowsSettings, WrittenWholeReadBackAndRemovedInAppDataEvenUnderAWideName) {
  for (const std::wstring& name : {std::wstring(L"Roaming"), std::wstring(L"Zo\u00EB \u0396\u03AC\u03BC\u03C0\u03BF")}) {
    const AppData appData(name);
    const fs::path file = appData.folder / "Zampo" / "settings.ini";
    EXPECT_EQ(platform::SettingsPlace(), Utf8(file));
    std::string text = "left", error;
    bool missing = false;
    EXPECT_FALSE(platform::SettingsRead(&text, &missing, &error));
    EXPECT_TRUE(missing) << "no file yet: " << error;

    ASSERT_TRUE(platform::SettingsWrite("scale=2\nfullscreen=1\n", &error)) << error;
    ASSERT_TRUE(platform::SettingsWrite("scale=3\n", &error)) << error;  // replaces the whole text
    EXPECT_TRUE(platform::SettingsRead(&text, &missing, &error)) << error;
    EXPECT_EQ(text, "scale=3\n");
    EXPECT_FALSE(fs::exists(appData.folder / "Zampo" / "settings.ini.new")) << "the new file is left beside";

    EXPECT_TRUE(platform::SettingsRemove(&error)) << error;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(platform::SettingsRead(&text, &missing, &error));
    EXPECT_TRUE(missing);
    EXPECT_TRUE(platform::SettingsRemove(&error)) << "none afterwards is success too: " << error;
  }
}

TEST(WindowsSettings, WhatCannotBeReadOrWrittenSaysWhyAndWhere) {
  const AppData appData(L"Roaming");
  std::string text, error;
  bool missing = false;
  // A folder where the file should be: no settings to read, and no file to put in its place.
  fs::create_directories(appData.folder / "Zampo" / "settings.ini");
  EXPECT_FALSE(platform::SettingsRead(&text, &missing, &error));
  EXPECT_FALSE(missing);
  EXPECT_NE(error.find(platform::SettingsPlace()), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(platform::SettingsWrite("scale=2\n", &error));
  EXPECT_NE(error.find("settings.ini"), std::string::npos) << error;
  // A file where the folder should be.
  fs::remove_all(appData.folder / "Zampo");
  std::ofstream(appData.folder / "Zampo") << "not a folder";
  error.clear();
  EXPECT_FALSE(platform::SettingsWrite("scale=2\n", &error));
  EXPECT_NE(error.find("Zampo"), std::string::npos) << error;
}

}  // namespace
