// The program folder as Linux tells it: /proc/self/exe.
#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
