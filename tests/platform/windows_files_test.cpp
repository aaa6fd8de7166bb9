// Asset files that are not what they seem on Windows: folders, the names Windows keeps for its devices,
// files another program holds locked, names in another case, and folders whose names are no ASCII.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/common/asset_files.h"
#include "platform/headless/headless.h"
#include "tests/platform/platform_test_util.h"
#include "tests/platform/windows_test_util.h"

using namespace platform_test;
using platform::DEFAULT_SOUND_US;

namespace {

// The cases of both kinds of file: what each path names, and what the loader must say of it.
struct Case {
  std::string name;
  const char* reason;  // empty: the file loads
};

// A folder holding a good file under several names, a folder named like one, and a held file.
std::string MakeOddFolder(const std::string& tag, const std::vector<uint8_t>& good, const std::string& ext) {
  const std::string folder = FreshFolder(tag);
  for (const std::string name : {"good", "UPPER", "held"}) WriteFile(folder + "/" + name + ext, good);
  std::filesystem::create_directory(PathOf(folder + "/folder" + ext));
  // A folder named in French, Greek and Japanese: the narrow C functions would take its name in the ANSI
  // code page, which holds at most one of them.
  const std::string wide = folder + "/Jeux Zampo \xC3\xA9t\xC3\xA9 \xCE\x96\xCE\xAC\xCE\xBC\xCF\x80\xCE\xBF \xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0";
  std::filesystem::create_directory(PathOf(wide));
  WriteFile(wide + "/good" + ext, good);
  return folder;
}

std::vector<Case> CasesFor(const std::string& ext) {
  return {
      {"/good" + ext, ""},
      {"/GOOD" + ext, ""},  // Windows finds a name whatever its case
      {"/upper" + ext, ""},
      {"/Jeux Zampo \xC3\xA9t\xC3\xA9 \xCE\x96\xCE\xAC\xCE\xBC\xCF\x80\xCE\xBF \xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0/good" + ext, ""},
      {"/folder" + ext, "a folder"},
      {"/NUL" + ext, "a name Windows keeps for a device"},
      {"/nul", "a name Windows keeps for a device"},
      {"/con" + ext, "a name Windows keeps for a device"},
      {"/CON", "a name Windows keeps for a device"},
      {"/com1" + ext, "a name Windows keeps for a device"},
      {"/held" + ext, "another program holds it locked"},
      {"/missing" + ext, "No such file"},
  };
}

const std::vector<uint32_t> PIXELS = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF, 0x00102030, 0x00000000};

TEST(PictureLoad, RefusesWhatIsNoFileOnWindowsAndFindsWideNamesInAnyCase) {
  const std::string folder = MakeOddFolder("pictures", Bmp24(3, 2, PIXELS), ".bmp");
  const HeldFile held(folder + "/held.bmp");
  ASSERT_TRUE(held.ok());
  for (const Case& c : CasesFor(".bmp")) {
    HeadlessReset();
    std::string error;
    const PictureId picture = PictureLoad(folder + c.name, &error);
    if (*c.reason == 0) {
      ASSERT_NE(picture, 0) << c.name << ": " << error;
      EXPECT_EQ(PictureWidth(picture), 3) << c.name;
    } else {
      EXPECT_EQ(picture, 0) << c.name;
      EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
      EXPECT_NE(error.find(folder + c.name), std::string::npos) << "the reason names the file: " << error;
    }
  }
}

TEST(SoundPlay, RefusesWhatIsNoFileOnWindowsForTheDefaultSound) {
  const std::string folder = MakeOddFolder("sounds", WavBytes(8000, 2400), ".wav");  // 300 ms
  const HeldFile held(folder + "/held.wav");
  ASSERT_TRUE(held.ok());
  HeadlessReset();
  for (const Case& c : CasesFor(".wav")) {
    const std::string path = folder + c.name;
    const int64_t before = HeadlessNow();
    SoundPlay(path, SND_SYNC);
    const int64_t holdsUs = *c.reason == 0 ? 300'000 : DEFAULT_SOUND_US;
    EXPECT_EQ(HeadlessNow() - before, holdsUs) << c.name;
    std::string reason;
    const int64_t length = platform::WavLengthUs(path, &reason);
    if (*c.reason == 0) {
      EXPECT_EQ(length, holdsUs) << c.name << ": " << reason;
    } else {
      EXPECT_EQ(length, -1) << c.name;
      EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    }
  }
}

}  // namespace
