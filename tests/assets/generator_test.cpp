// The generator makes the same bytes on every run, and the build leaves exactly its output beside the
// programs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/assets/read_back.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* FILES[] = {"level1.bmp",     "levelold.bmp",      "zampopics.bmp", "zampopicsold.bmp",
                                 "startMusic.wav", "startMusicold.wav", "eatpill.wav",   "fruiteat.wav",
                                 "ghosteat.wav",   "killed.wav",        "extralife.wav"};

// A fresh folder of its own, removed at the end of the test.
struct TempFolder {
  fs::path path;
  explicit TempFolder(const char* tag) {
    std::string pattern = (fs::temp_directory_path() / (std::string("zampo-assets-") + tag + "-XXXXXX")).string();
    path = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
};

int RunGenerator(const fs::path& folder) {
  std::string command = std::string("\"") + ZAMPO_ASSETGEN + "\" \"" + folder.string() + "\"";
  return std::system(command.c_str());
}

TEST(Generator, TwoRunsWriteTheSameBytesAsTheBuildLeft) {
  TempFolder first("first"), second("second");
  ASSERT_FALSE(first.path.empty());
  ASSERT_FALSE(second.path.empty());
  ASSERT_EQ(RunGenerator(first.path), 0);
  ASSERT_EQ(RunGenerator(second.path), 0);
  for (const char* name : FILES) {
    std::vector<char> a = ReadBytes((first.path / name).string()), b = ReadBytes((second.path / name).string());
    ASSERT_FALSE(a.empty()) << name;
    EXPECT_TRUE(a == b) << name << " differs between two runs";
    EXPECT_TRUE(a == ReadBytes(AssetFolder() + name)) << name << " beside the programs is not the generator's";
  }
}

TEST(Generator, FailsWhenItCannotWrite) {
  TempFolder folder("missing");
  ASSERT_FALSE(folder.path.empty());
  EXPECT_NE(RunGenerator(folder.path / "no" / "such" / "folder"), 0);
}

}  // namespace
