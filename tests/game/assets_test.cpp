// Spoiled picture and sound files that must not end the program, in-process on the real SDL backend: a
// picture of the wrong size is drawn clipped, a file named in upper case is found, and a sound that cannot
// be loaded is said once on stderr while the default sound plays in its place, holding the game only for
// its own length. This program lives in a folder of its own (the game reads its files beside the program):
// each case copies the build's files there and spoils one. The sanitizer stage's robust_bad_assets plays
// every file with every spoiling, the ones that end the program among them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/records.h"
#include "shared/asset_names.h"
#include "tests/game/driver.h"

namespace gd = game_driver;
namespace fs = std::filesystem;

namespace {

// The colour of the part of a large picture beyond its expected size: it must never show.
constexpr uint32_t BEYOND = 0x13F7A5;

enum class Want { Clipped, Drawn, Fallback, Plays };

struct SpoilCase {
  const char* file;      // as the game names it, with its extension
  const char* spoiling;
  Want want;
  bool noAudio = false;  // run without an audio device
};

const SpoilCase CASES[] = {
    {"level1.bmp", "small", Want::Clipped},
    {"level1.bmp", "large", Want::Clipped},
    {"levelold.bmp", "tiny", Want::Clipped},
    {"zampopics.bmp", "tiny", Want::Clipped},
    {"zampopicsold.bmp", "large", Want::Clipped},
    {"level1.bmp", "upper-case", Want::Drawn},
    {"zampopicsold.bmp", "upper-case", Want::Drawn},
    {"killed.wav", "intact", Want::Plays},
    {"killed.wav", "cut-data", Want::Plays},
    {"killed.wav", "missing", Want::Fallback},
    {"killed.wav", "empty", Want::Fallback},
    {"killed.wav", "cut-header", Want::Fallback},
    {"killed.wav", "garbage", Want::Fallback},
    {"killed.wav", "1hz", Want::Fallback},
    {"killed.wav", "1hz", Want::Fallback, true},
    {"startMusic.wav", "over-60s", Want::Fallback},
    {"startMusic.wav", "over-16mb", Want::Fallback},
    {"fruiteat.wav", "missing", Want::Fallback},
    {"eatpill.wav", "garbage", Want::Fallback},
};

std::string Name(const SpoilCase& c) {
  std::string n = std::string(c.file) + "_" + c.spoiling + (c.noAudio ? "_no_audio" : "");
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

// How ctest and a failure name a case.
void PrintTo(const SpoilCase& c, std::ostream* out) { *out << Name(c); }

// The build's own files, beside the game's program.
fs::path Intact(const std::string& name) { return fs::path(gd::GameFile(name)).parent_path().parent_path() / "bin" / name; }

void PutLe(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// A PCM WAV file of silence that declares rate, channels, bits and its data's length.
void DeclaredWav(const fs::path& file, uint32_t rate, uint16_t channels, uint16_t bits, uint32_t dataBytes) {
  const uint16_t block = uint16_t(channels * bits / 8);
  std::string h = "RIFF";
  PutLe(h, 36 + dataBytes, 4);
  h += "WAVEfmt ";
  PutLe(h, 16, 4);
  PutLe(h, 1, 2);
  PutLe(h, channels, 2);
  PutLe(h, rate, 4);
  PutLe(h, rate * block, 4);
  PutLe(h, block, 2);
  PutLe(h, bits, 2);
  h += "data";
  PutLe(h, dataBytes, 4);
  std::ofstream out(file, std::ios::binary);
  out << h << std::string(dataBytes, '\0');
}

// The picture cut to w x h from its top-left corner, or laid on a larger one of the colour never shown.
bool Resized(const fs::path& file, int w, int h) {
  SDL_Surface* picture = SDL_LoadBMP(file.string().c_str());
  if (picture == nullptr) return false;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_BGR24);
  SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, BEYOND >> 16, (BEYOND >> 8) & 0xFF, BEYOND & 0xFF));
  SDL_Rect from{0, 0, std::min(w, picture->w), std::min(h, picture->h)};
  SDL_BlitSurface(picture, &from, out, nullptr);
  const bool saved = SDL_SaveBMP(out, file.string().c_str()) == 0;
  SDL_FreeSurface(out);
  SDL_FreeSurface(picture);
  return saved;
}

bool Spoil(const fs::path& file, const std::string& how) {
  const uintmax_t size = fs::file_size(file);
  if (how == "intact") return true;
  if (how == "missing") return fs::remove(file);
  if (how == "empty") return fs::resize_file(file, 0), true;
  if (how == "cut-header") return fs::resize_file(file, 20), true;
  if (how == "cut-data") return fs::resize_file(file, size / 2), true;
  if (how == "garbage") {
    // The same bytes in every run, so that a failure can be repeated.
    std::mt19937 random(uint32_t(std::hash<std::string>{}(file.filename().string())));
    std::string bytes(size, '\0');
    for (char& b : bytes) b = char(random() & 0xFF);
    std::ofstream(file, std::ios::binary) << bytes;
    return true;
  }
  if (how == "upper-case") {
    std::string upper = file.filename().string();
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
    fs::rename(file, file.parent_path() / upper);
    return true;
  }
  // 44 KB of 16-bit mono at 1 Hz: six hours.
  if (how == "1hz") return DeclaredWav(file, 1, 1, 16, 44000), true;
  if (how == "over-60s") return DeclaredWav(file, 22050, 1, 16, 61 * 22050 * 2), true;
  // 20 MB of samples, 3.4 s of them.
  if (how == "over-16mb") return DeclaredWav(file, 192000, 8, 32, 20 << 20), true;
  if (how == "small") return Resized(file, 100, 80);
  if (how == "tiny") return Resized(file, 1, 1);
  if (how == "large") return Resized(file, 1024, 1024);
  return false;
}

bool InPlay() { return Game.Playing && TimerEnabled(frmZampo.tmrKeyBoard); }

// The lines of stderr that name the file, and all of them but the one saying there is no audio device.
struct Said {
  int lines = 0, naming = 0;
  std::string text;
};
Said SaidAbout(const std::string& file) {
  Said s;
  std::istringstream in(gd::Said());
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("zampo: no audio device", 0) == 0 || line.rfind("ALSA lib ", 0) == 0) continue;
    ++s.lines;
    s.naming += line.find(file) != std::string::npos;
    s.text += line + "\n";
  }
  return s;
}

class SpoiledFile : public ::testing::TestWithParam<SpoilCase> {
 protected:
  void TearDown() override { gd::End(); }
};

TEST_P(SpoiledFile, TheGamePlaysOn) {
  const SpoilCase& c = GetParam();
  const fs::path here = fs::path(gd::GameFile(c.file)).parent_path();
  // An upper-case copy left by an earlier case goes first: where names match whatever their case, it is the
  // same file as the build's.
  for (const auto& e : fs::directory_iterator(here))
    if (e.path().extension() == ".BMP" || e.path().extension() == ".WAV") fs::remove(e.path());
  // The build's eleven files beside this program, then the one spoiled. Each is removed before it is copied
  // anew: the C++ library of MinGW-w64 refuses to copy over a file that is there, whatever it is told.
  const auto putBack = [&](const std::string& name) {
    fs::remove(here / name);
    fs::copy_file(Intact(name), here / name);
  };
  for (const char* picture : PICTURE_FILES) putBack(picture);
  for (const char* sound : SOUND_FILES) putBack(std::string(sound) + ".wav");
  ASSERT_TRUE(Spoil(here / c.file, c.spoiling)) << "cannot spoil " << c.file;

  gd::Launch launch;
  if (c.noAudio) launch.audio = "zampo-none";
  ASSERT_TRUE(gd::Start(launch));
  const std::string file = c.file;
  // The original theme's files are read only when it is chosen.
  if (file.find("old.") != std::string::npos) gd::Tap(SDLK_p);
  // At the mad speed an idle Zampo is caught within 2 s of play: the sound of the catch is heard soon.
  gd::Tap(SDLK_i);
  gd::Tap(SDLK_v);
  gd::Tap(SDLK_v);
  gd::KeyDown(SDLK_LEFT);
  gd::Tap(SDLK_1);
  gd::LongestTurn();
  ASSERT_TRUE(gd::WaitFor(InPlay, 20)) << "play never began";
  ASSERT_TRUE(gd::WaitFor([] { return Player.Score > 0; }, 20)) << "the Zampo never ate with Left held";
  gd::KeyUp(SDLK_LEFT);
  // This machine's pace: the longest turn of the ready sequence and of play so far, which an emulated or
  // loaded machine makes long; the catch's turn does as much work beside the sound's wait.
  const double turn = gd::LongestTurn();
  if (file == "killed.wav") {
    ASSERT_TRUE(gd::WaitFor([] { return Player.Lives == 2 && TimerEnabled(frmZampo.tmrReady); }, 30)) << "no catch";
    const double held = gd::LongestTurn();
    // The hold is the sound's length: killed's 1.6 s whole, 0.8 s cut in its samples, the default's 0.15 s.
    const double least = c.want == Want::Fallback ? 0.15 : c.spoiling == std::string("cut-data") ? 0.8 : 1.6;
    EXPECT_GE(held, least - 0.02) << "the catch held the game " << held << " s";
    EXPECT_LE(held, least + 0.5 + turn) << "the catch held the game " << held << " s; a turn takes " << turn << " s";
    ASSERT_TRUE(gd::WaitFor(InPlay, 20)) << "play did not go on after the catch";
  }
  const int32_t ticks = Player.Ticks;
  ASSERT_TRUE(gd::WaitFor([&] { return Player.Ticks > ticks + 20; }, 10)) << "the game stood still";

  const gd::Picture screen = gd::Screen();
  EXPECT_EQ(gd::Count(screen, {0, 0, screen.width, screen.height}, BEYOND), 0)
      << "the picture shows beyond its expected size";
  if (c.want == Want::Clipped && file == "level1.bmp" && c.spoiling == std::string("small")) {
    // Where the picture ends the play field shows its own background colour.
    EXPECT_GT(gd::Count(screen, {100, 108, 348, 400}, 0x800080), 20000) << "no play field background beyond the picture";
  }
  if (file == "level1.bmp" && c.spoiling != std::string("small")) {
    // The maze's top eight rows are the level picture's: no sprite reaches them (32 pixels centred on the
    // first corridor, 24 pixels down, begin at 8).
    SDL_Surface* bmp = SDL_LoadBMP(Intact(LEVEL_MODIFIED).string().c_str());
    ASSERT_NE(bmp, nullptr);
    SDL_Surface* level = SDL_ConvertSurfaceFormat(bmp, SDL_PIXELFORMAT_XRGB8888, 0);
    SDL_FreeSurface(bmp);
    int differ = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 448; ++x)
        differ += (reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(level->pixels) + y * level->pitch)[x] &
                   0xFFFFFF) != screen.At(x, 28 + y);
    SDL_FreeSurface(level);
    EXPECT_EQ(differ, 0) << "the top of the maze is not the level picture's";
  }

  EXPECT_FALSE(gd::Unloaded()) << "the program ended";
  EXPECT_EQ(gd::End(), 0);
  const Said said = SaidAbout(file);
  if (c.want == Want::Fallback) {
    EXPECT_EQ(said.lines, 1) << said.text;
    EXPECT_EQ(said.naming, 1) << said.text;
    EXPECT_NE(said.text.find("the default sound plays instead"), std::string::npos) << said.text;
  } else {
    EXPECT_EQ(said.lines, 0) << said.text;
  }
}

INSTANTIATE_TEST_SUITE_P(EachFile, SpoiledFile, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<SpoilCase>& info) { return Name(info.param); });

}  // namespace
