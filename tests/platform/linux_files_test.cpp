// Asset files that are not what they seem on Linux: FIFOs, devices, folders and links named like pictures
// and sounds, and names in another case.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>

#include "platform/common/asset_files.h"
#include "platform/headless/headless.h"
#include "tests/platform/platform_test_util.h"

using namespace platform_test;
using platform::DEFAULT_SOUND_US;

namespace {

// Runs the call on a thread of its own; true if it returned. A call that waits on one of the FIFOs is freed
// by a writer that opens and closes it, so a failing test ends instead of hanging.
bool ReturnsWithoutWaitingOn(const std::vector<std::string>& fifos, const std::function<void()>& call) {
  // SDL keeps its error text for each thread; on a thread it did not start, that is freed only when asked.
  auto done = std::async(std::launch::async, [&call] {
    call();
    SDL_TLSCleanup();
  });
  // The call never needs to wait on anything: the deadline only bounds a failure.
  if (done.wait_for(std::chrono::seconds(30)) == std::future_status::ready) return true;
  while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
    for (const std::string& fifo : fifos) {
      const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) close(fd);
    }
  return false;
}

// A folder holding a good picture and sound, and every special file a path can name.
struct OddFolder {
  std::string path;
  std::vector<std::string> fifos;
};
OddFolder MakeOddFolder(const std::string& name, const std::vector<uint8_t>& good, const std::string& ext) {
  namespace fs = std::filesystem;
  OddFolder f{FreshFolder(name), {}};
  WriteFile(f.path + "/good" + ext, good);
  WriteFile(f.path + "/UPPER" + ext, good);
  f.fifos = {f.path + "/fifo" + ext, f.path + "/real-fifo"};
  EXPECT_EQ(mkfifo(f.fifos[0].c_str(), 0600), 0);
  EXPECT_EQ(mkfifo(f.fifos[1].c_str(), 0600), 0);
  fs::create_directory(f.path + "/folder" + ext);
  fs::create_symlink("/dev/null", f.path + "/null" + ext);
  fs::create_symlink(f.fifos[1], f.path + "/fifo-link" + ext);
  fs::create_symlink(f.path + "/folder" + ext, f.path + "/folder-link" + ext);
  fs::create_symlink(f.path + "/nowhere", f.path + "/dangling" + ext);
  fs::create_symlink(f.path + "/good" + ext, f.path + "/good-link" + ext);
  return f;
}

const std::vector<uint32_t> PIXELS = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF, 0x00102030, 0x00000000};

TEST(PictureLoad, RefusesSpecialFilesAtOnceAndFindsNamesWhateverTheirCase) {
  const OddFolder folder = MakeOddFolder("pictures", Bmp24(3, 2, PIXELS), ".bmp");
  struct Case {
    const char* name;
    const char* reason;  // empty: the picture loads
  } cases[] = {
      {"/fifo.bmp", "a FIFO"},
      {"/fifo-link.bmp", "a FIFO"},
      {"/folder.bmp", "a folder"},
      {"/folder-link.bmp", "a folder"},
      {"/null.bmp", "a character device"},
      {"/dangling.bmp", "No such file"},
      {"/missing.bmp", "No such file"},
      {"/good-link.bmp", ""},
      {"/GOOD.BMP", ""},
      {"/upper.bmp", ""},
      {"/Upper.Bmp", ""},
  };
  for (const Case& c : cases) {
    HeadlessReset();
    PictureId picture = -1;
    std::string error;
    if (!ReturnsWithoutWaitingOn(folder.fifos, [&] { picture = PictureLoad(folder.path + c.name, &error); })) {
      ADD_FAILURE() << c.name << " waited on a FIFO";
      continue;
    }
    if (*c.reason == 0) {
      ASSERT_NE(picture, 0) << c.name << ": " << error;
      EXPECT_EQ(PictureWidth(picture), 3) << c.name;
    } else {
      EXPECT_EQ(picture, 0) << c.name;
      EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
      EXPECT_NE(error.find(folder.path + c.name), std::string::npos) << "the reason names the file: " << error;
    }
  }
}

// Names that differ only in case, none of them the name asked for: the first by name is taken, whatever
// order the folder lists them in. Several sets of names, so that no listing order can pass for the order
// by name in all of them.
TEST(PictureLoad, OfNamesInSeveralCasesTheFirstByNameWins) {
  const std::string folder = FreshFolder("twins");
  // Each set's names first by name first; each picture as wide as its place in that order, plus one.
  const std::vector<std::vector<std::string>> sets = {
      {"TWIN", "TWIn", "Twin", "tWIN"},
      {"PAIR", "PaIR", "pAIR", "paiR"},
      {"ECHO", "ECho", "EchO", "echO"},
      {"COPY", "CoPY", "cOPY", "copY"},
  };
  for (const auto& names : sets)
    for (size_t i = names.size(); i-- > 0;)  // made from the last by name to the first
      WriteFile(folder + "/" + names[i] + ".bmp", Bmp24(int(i) + 1, 1, std::vector<uint32_t>(i + 1, 0x00FF0000)));
  for (const auto& names : sets) {
    std::string lower = names[0];
    for (char& c : lower) c = char(std::tolower(c));
    struct Case {
      std::string asked;
      int width;  // of the picture loaded: which file it came from
    } cases[] = {
        {lower, 1},
        {lower + "X", 0},  // no such name at all
        {names[2], 3},     // a name that exists is taken as it is
    };
    for (const Case& c : cases) {
      HeadlessReset();
      std::string error;
      const PictureId picture = PictureLoad(folder + "/" + c.asked + ".bmp", &error);
      if (c.width == 0) {
        EXPECT_EQ(picture, 0) << c.asked;
        continue;
      }
      ASSERT_NE(picture, 0) << c.asked << ": " << error;
      EXPECT_EQ(PictureWidth(picture), c.width) << c.asked;
    }
  }
}

// A sound played to its end holds the fake clock for its length; one that is refused, for the default
// sound's. Both backends read the file through WavLengthUs's checks (the real one with a device through
// OpenSoundFile), so its reason is what the real program prints. The headers out of reason are
// wav_headers_test.cpp's.
TEST(SoundPlay, RefusesSpecialFilesForTheDefaultSound) {
  const OddFolder folder = MakeOddFolder("sounds", WavBytes(8000, 2400), ".wav");  // 300 ms
  struct Case {
    const char* name;
    int64_t holdsUs;
    const char* reason;  // empty: the sound plays
  } cases[] = {
      {"/good.wav", 300'000, ""},
      {"/good-link.wav", 300'000, ""},
      {"/Good.WAV", 300'000, ""},
      {"/upper.wav", 300'000, ""},
      {"/fifo.wav", DEFAULT_SOUND_US, "a FIFO"},
      {"/fifo-link.wav", DEFAULT_SOUND_US, "a FIFO"},
      {"/folder.wav", DEFAULT_SOUND_US, "a folder"},
      {"/null.wav", DEFAULT_SOUND_US, "a character device"},
      {"/missing.wav", DEFAULT_SOUND_US, "No such file"},
  };
  HeadlessReset();
  for (const Case& c : cases) {
    const std::string path = folder.path + c.name;
    const int64_t before = HeadlessNow();
    if (!ReturnsWithoutWaitingOn(folder.fifos, [&] { SoundPlay(path, SND_SYNC); })) {
      ADD_FAILURE() << c.name << " waited on a FIFO";
      continue;
    }
    EXPECT_EQ(HeadlessNow() - before, c.holdsUs) << c.name;
    ExpectWavLength(path, c.holdsUs, c.reason, c.name);
  }
}

}  // namespace
