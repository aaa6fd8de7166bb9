// The generator makes the same bytes on every run, and the build leaves exactly its output beside the
// programs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#ifdef _WIN32
#include <process.h>
#endif
#include <filesystem>
#include <string>

#include "tests/assets/read_back.h"
#include "tools/harness/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* FILES[] = {"level1.bmp",     "levelold.bmp",      "zampopics.bmp", "zampopicsold.bmp",
                                 "startMusic.wav", "startMusicold.wav", "eatpill.wav",   "fruiteat.wav",
                                 "ghosteat.wav",   "killed.wav",        "extralife.wav"};

// A fresh folder of its own, removed at the end of the test.
struct TempFolder {
  fs::path path;
  explicit TempFolder(const char* tag) {
    path = zampo_test::MakeTempFolder(fs::temp_directory_path(), std::string("zampo-assets-") + tag + "-");
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
};

// The generator beside the test program, as the build leaves it. On Windows it is started directly, not
// through cmd.exe: Wine's cmd, under load, now and then took the quoted command for no command at all.
int RunGenerator(const fs::path& folder) {
  const std::string program = AssetFolder() + ZAMPO_ASSETGEN;
#ifdef _WIN32
  const std::string quotedProgram = "\"" + program + "\"", quotedFolder = "\"" + folder.string() + "\"";
  return int(_spawnl(_P_WAIT, program.c_str(), quotedProgram.c_str(), quotedFolder.c_str(), nullptr));
#else
  return std::system(("\"" + program + "\" \"" + folder.string() + "\"").c_str());
#endif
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

// What the generator writes on x86-64, as a 64-bit FNV-1a of each file's bytes: every machine must write the
// same, or a package built on arm64 would not hold the pictures and sounds of one built here. A change of the
// generator made on purpose changes these: the failure prints the new value.
struct FileHash {
  const char* name;
  uint64_t fnv1a;
};
constexpr FileHash ON_X86_64[] = {
    {"level1.bmp", 0xe746950df9a3775d},     {"levelold.bmp", 0x0a1d20c5e598fd55},
    {"zampopics.bmp", 0xd8a2f8941cdbe7a5},  {"zampopicsold.bmp", 0xdd4732e502a565f1},
    {"startMusic.wav", 0x4ed8b49528ad01d2}, {"startMusicold.wav", 0x52dc82e20b28de93},
    {"eatpill.wav", 0x085d64fbb22b0c36},    {"fruiteat.wav", 0xd6e136f36835a683},
    {"ghosteat.wav", 0x611308caab3f7df6},   {"killed.wav", 0xcc7c83e0e8854c3b},
    {"extralife.wav", 0xb3b5ced43578ffbf},
};

uint64_t Fnv1a(const std::vector<char>& bytes) {
  uint64_t h = 0xcbf29ce484222325u;
  for (char c : bytes) h = (h ^ uint8_t(c)) * 0x100000001b3u;
  return h;
}

TEST(Generator, WritesTheSameBytesOnEveryMachine) {
  for (const FileHash& f : ON_X86_64) {
    std::vector<char> bytes = ReadBytes(AssetFolder() + f.name);
    ASSERT_FALSE(bytes.empty()) << f.name;
    EXPECT_EQ(Fnv1a(bytes), f.fnv1a) << f.name << " is not the bytes x86-64 writes: 0x" << std::hex << Fnv1a(bytes);
  }
}

TEST(Generator, FailsWhenItCannotWrite) {
  TempFolder folder("missing");
  ASSERT_FALSE(folder.path.empty());
  EXPECT_NE(RunGenerator(folder.path / "no" / "such" / "folder"), 0);
}

}  // namespace
