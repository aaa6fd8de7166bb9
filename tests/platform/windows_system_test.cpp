// The program folder as Windows tells it, in UTF-8, and the faces of the labels: the system's own, else
// the one shipped beside the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/common/system.h"
#include "platform/headless/headless.h"
#include "tests/platform/platform_test_util.h"
#include "tests/platform/windows_test_util.h"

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

}  // namespace
