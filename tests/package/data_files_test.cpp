// Where the game finds its pictures and sounds: beside the program in a build folder, else in the data
// folder of the prefix it is installed in, wherever that prefix has been moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/frm_zampo.h"
#include "graphics/assets.h"
#include "maze/maze.h"
#include "platform/headless/headless.h"
#include "tools/harness/fresh.h"
#include "tools/harness/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// An install prefix of its own in a fresh temporary folder: prefix/bin for the program, and the data
// folder at the path the build gave the program. Removed at the end of the test.
struct Prefix {
  fs::path root, bin, data;
  Prefix() {
    root = zampo_test::MakeTempFolder(fs::temp_directory_path(), "zampo-prefix-");
    if (root.empty()) return;
    bin = root / "bin";
    data = (bin / ZAMPO_DATA_FROM_PROGRAM).lexically_normal();
    fs::create_directories(bin);
    fs::create_directories(data);
  }
  ~Prefix() {
    std::error_code ignored;
    if (!root.empty()) fs::remove_all(root, ignored);
  }
};

void Touch(const fs::path& file) {
  std::ofstream(file).put('x');
}

// Files named by what the test puts where; "asked" is what the game asks for.
struct Case {
  const char* what;
  const char* asked;
  const char* beside;     // the file beside the program, or nullptr
  const char* installed;  // the file in the data folder, or nullptr
  enum { Beside, Installed } expected;
};

TEST(GameFilePath, BesideTheProgramFirstThenTheDataFolderElseBeside) {
  const Case cases[] = {
      {"a build folder wins over an install", "level1.bmp", "level1.bmp", "level1.bmp", Case::Beside},
      {"only installed", "level1.bmp", nullptr, "level1.bmp", Case::Installed},
      {"installed under another case", "Fruiteat.wav", nullptr, "fruiteat.wav", Case::Installed},
      {"beside under another case", "Fruiteat.wav", "fruiteat.wav", "fruiteat.wav", Case::Beside},
      {"in neither: the path of the message as ever", "level1.bmp", nullptr, nullptr, Case::Beside},
      {"another file installed only", "level1.bmp", nullptr, "levelold.bmp", Case::Beside},
  };
  for (const Case& c : cases) {
    StartFresh();
    Prefix prefix;
    ASSERT_FALSE(prefix.root.empty());
    if (c.beside) Touch(prefix.bin / c.beside);
    if (c.installed) Touch(prefix.data / c.installed);
    HeadlessSetProgramFolder(prefix.bin.string());
    const fs::path expected = (c.expected == Case::Beside ? prefix.bin : prefix.data) / c.asked;
    EXPECT_EQ(fs::path(GameFilePath(c.asked)).lexically_normal(), expected) << c.what;
  }
}

// The generated files, copied from the build's own folder (where the test program runs) into the prefix's
// data folder only: the game starts, builds a board and plays its sounds from there.
TEST(GameFilePath, AGameStartsFromAnInstalledPrefixAlone) {
  StartFresh();
  const std::string build = ProgramFolder();
  Prefix prefix;
  ASSERT_FALSE(prefix.root.empty());
  for (const char* name : {"level1.bmp", "levelold.bmp", "zampopics.bmp", "zampopicsold.bmp", "fruiteat.wav"})
    fs::copy_file(fs::path(build) / name, prefix.data / name);
  HeadlessSetProgramFolder(prefix.bin.string());

  Form_Load();
  EXPECT_NE(LoadGamePicture(SHEET_MODIFIED), 0);
  EXPECT_NE(LoadGamePicture(LEVEL_ORIGINAL), 0);
  BuildMaze();
  PlaySound("Fruiteat", SND_ASYNC);
  ASSERT_FALSE(HeadlessSounds().empty());
  EXPECT_EQ(fs::path(HeadlessSounds().back().path).parent_path().lexically_normal(), prefix.data);

  // A picture in neither folder ends the game with the message of a build folder: it names the file
  // beside the program.
  fs::remove(prefix.data / "levelold.bmp");
  try {
    LoadGamePicture(LEVEL_ORIGINAL);
    ADD_FAILURE() << "a missing picture did not end the game";
  } catch (const PlatformFatalError& e) {
    // Whichever separators the system writes: Windows takes both.
    std::string message = e.what();
    std::replace(message.begin(), message.end(), '\\', '/');
    EXPECT_NE(message.find((prefix.bin / "levelold.bmp").generic_string()), std::string::npos) << message;
  }
}

}  // namespace
