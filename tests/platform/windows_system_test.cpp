// The program folder as Windows tells it, in UTF-8, the faces of the labels (the system's own, else the
// one shipped beside the program), and the program's awareness of the screen's dots per inch.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/common/system.h"
#include "platform/headless/headless.h"
#include "tests/platform/platform_test_util.h"
#include "tests/platform/windows_test_util.h"

// Last: its sound macros would rename the platform layer's own constants.
#include <windows.h>

namespace {

TEST(ProgramFolder, IsTheFolderOfTheProgramFileWithoutTrailingSeparator) {
  HeadlessReset();
  const std::string expected = platform_test::ModuleFolder();
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::temp_directory_path());  // the working directory does not matter
  EXPECT_EQ(ProgramFolder(), expected);
  std::filesystem::current_path(cwd);
  EXPECT_NE(ProgramFolder().back(), '\\');
  HeadlessSetProgramFolder("C:\\some\\where");
  EXPECT_EQ(ProgramFolder(), "C:\\some\\where");
  HeadlessReset();
  EXPECT_EQ(ProgramFolder(), expected);
}

// Tahoma is there on every Windows, listed among its fonts or shipped in fonts\ beside the program (the
// build puts Wine's there): found as itself. A face nowhere is given Tahoma's file in its place.
TEST(FontFileOfFace, TahomaFromTheSystemOrBesideTheProgramAndItInPlaceOfAFaceNowhere) {
  bool exact = false;
  const std::string tahoma = platform::FontFileOfFace("Tahoma", &exact);
  EXPECT_TRUE(exact);
  ASSERT_FALSE(tahoma.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(platform_test::PathOf(tahoma))) << tahoma;
  const std::string none = platform::FontFileOfFace("No Such Face Anywhere", &exact);
  EXPECT_FALSE(exact);
  EXPECT_EQ(none, tahoma);
}

// Once the desktop is readied the process is aware of each monitor's own dots per inch, and that is settled:
// a later call to make it unaware is refused, as it is once a program has chosen. Unaware, Windows would
// draw the window at 96 dpi and stretch it, blurred. (Wine 10 starts a process unaware, as Windows does;
// Wine 8 starts every process aware of each monitor and refuses any change, so there this holds with the
// call or without it.)
TEST(DesktopBeforeVideo, MakesTheProcessAwareOfEachMonitorsDpiForGood) {
  using GetContext = HANDLE(WINAPI*)();
  using AwarenessOf = int(WINAPI*)(HANDLE);
  using SetAwareness = HRESULT(WINAPI*)(int);
  const HMODULE user = LoadLibraryW(L"user32.dll"), shcore = LoadLibraryW(L"shcore.dll");
  ASSERT_NE(user, nullptr);
  ASSERT_NE(shcore, nullptr);
  const auto context = reinterpret_cast<GetContext>(
      reinterpret_cast<void*>(GetProcAddress(user, "GetThreadDpiAwarenessContext")));
  const auto awareness = reinterpret_cast<AwarenessOf>(
      reinterpret_cast<void*>(GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
  const auto set = reinterpret_cast<SetAwareness>(
      reinterpret_cast<void*>(GetProcAddress(shcore, "SetProcessDpiAwareness")));
  ASSERT_NE(context, nullptr);
  ASSERT_NE(awareness, nullptr);
  ASSERT_NE(set, nullptr);
  constexpr int UNAWARE = 0, PER_MONITOR_AWARE = 2;  // DPI_AWARENESS's and PROCESS_DPI_AWARENESS's values
  std::string name;
  EXPECT_EQ(platform::DesktopBeforeVideo(true, &name), "");
  EXPECT_EQ(awareness(context()), PER_MONITOR_AWARE);
  EXPECT_EQ(set(UNAWARE), E_ACCESSDENIED) << "the awareness was not settled";
  EXPECT_EQ(awareness(context()), PER_MONITOR_AWARE);
}

}  // namespace
