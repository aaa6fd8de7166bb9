// The program folder as Linux tells it (/proc/self/exe), and the faces fontconfig finds.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/common/system.h"
#include "platform/common/text.h"
#include "platform/headless/headless.h"

namespace {

TEST(ProgramFolder, IsTheFolderOfTheProgramFileWithoutTrailingSeparator) {
  HeadlessReset();
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path("/");  // the working directory does not matter
  EXPECT_EQ(ProgramFolder(), exe.parent_path().string());
  std::filesystem::current_path(cwd);
  EXPECT_NE(ProgramFolder().back(), '/');
  HeadlessSetProgramFolder("/some/where");
  EXPECT_EQ(ProgramFolder(), "/some/where");
  HeadlessReset();
  EXPECT_EQ(ProgramFolder(), exe.parent_path().string());
}

// Wine's Tahoma where fonts-wine is installed, found in its folder that fontconfig does not index; DejaVu
// Sans in place of a face nowhere.
TEST(Fonts, TahomaFromWinesFontsAndDejaVuInPlaceOfAFaceNowhere) {
  platform::TextFont* font = platform::FontFor("Tahoma", 18);
  ASSERT_NE(font, nullptr);
  if (std::filesystem::exists("/usr/share/wine/fonts/tahoma.ttf")) {
    EXPECT_EQ(platform::FontFile(font), "/usr/share/wine/fonts/tahoma.ttf");
  }
  platform::TextFont* missing = platform::FontFor("No Such Face Anywhere", 18);
  ASSERT_NE(missing, nullptr) << "a missing face falls back to an installed one";
  if (std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) {
    EXPECT_EQ(platform::FontFile(missing), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  }
}

}  // namespace
