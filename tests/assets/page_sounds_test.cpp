// The page makes its sounds as it starts, in place of fetching them: they must be the files the build's
// generator leaves beside the desktop's program, byte for byte, under the names the game asks for.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/web/sounds.h"
#include "shared/asset_names.h"
#include "tests/assets/read_back.h"

namespace {

TEST(PageSounds, AreTheGeneratorsFilesByteForByte) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "page-sounds";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(WritePageSounds(folder.string()));
  for (const char* name : SOUND_FILES) {
    const std::vector<char> built = ReadBytes(AssetFolder() + name + ".wav");
    ASSERT_FALSE(built.empty()) << name;
    EXPECT_TRUE(ReadBytes((folder / (std::string(name) + ".wav")).string()) == built) << name;
  }
}

// Where the page's files cannot be written the game must hear of it (it goes on without the sounds).
TEST(PageSounds, AFolderThatCannotBeWrittenIsAFailure) {
  EXPECT_FALSE(WritePageSounds((std::filesystem::path(testing::TempDir()) / "no-such-folder").string()));
}

}  // namespace
