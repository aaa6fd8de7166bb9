// What the replay tests share: a recording of a short game, spoiled copies of it, and main's steps run
// over a file, on the headless backend.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/records.h"
#include "frontend/frm_zampo.h"
#include "frontend/options.h"
#include "platform/common/replay.h"
#include "platform/headless/headless.h"
#include "tools/harness/fresh.h"

namespace replay_test {

namespace fs = std::filesystem;

namespace fs = std::filesystem;

inline std::string Folder() {
  static const std::string folder = [] {
    const std::string f = ::testing::TempDir() + "zampo-replay-" + std::to_string(std::random_device()());
    fs::remove_all(f);
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string WriteFile(const std::string& name, const std::string& bytes) {
  const std::string path = Folder() + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

// A one-player game of some seconds: a coin and the start, an arrow held along
// the corridors (runs of equal ticks), a coin in the middle of a run, then Esc as the last event.
struct Recorded {
  std::string bytes;
  std::string summary;
  int64_t lastEventMs = 0;  // Esc, from the first timer turn, by the recording's own clock
};

inline const Recorded& Game() {
  static const Recorded game = [] {
    Recorded r;
    const std::string path = Folder() + "/game.zrp";
    StartFresh();
    std::string error;
    EXPECT_TRUE(RecordTo(path, &error)) << error;
    Form_Load();
    const int64_t originUs = HeadlessNow();  // the first timer turn: Form_Load's DoEvents
    HeadlessKeyDown('I');
    HeadlessKeyDown('1');
    HeadlessSetKey(VK_LEFT, true);
    HeadlessAdvance(6'003'000);
    HeadlessKeyDown('I');
    HeadlessSetKey(VK_LEFT, false);
    HeadlessSetKey(VK_UP, true);
    HeadlessAdvance(2'507'000);
    r.lastEventMs = (HeadlessNow() - originUs) / 1000;
    HeadlessKeyDown(VK_ESCAPE);
    r.summary = GameSummary();
    EXPECT_EQ(RunMessageLoop(), 0);
    r.bytes = ReadAll(path);
    return r;
  }();
  return game;
}

// Where each record of a recording begins, read apart from the reader under test, for the spoils to find
// their places.
struct Record {
  uint8_t tag;
  size_t at, size;
};

inline std::vector<Record> Records(const std::string& b) {
  std::vector<Record> records;
  size_t i = 9;
  auto number = [&] {
    uint64_t v = 0;
    int shift = 0;
    for (; uint8_t(b.at(i)) & 0x80; shift += 7) v |= uint64_t(uint8_t(b[i++]) & 0x7F) << shift;
    return v | uint64_t(uint8_t(b[i++])) << shift;
  };
  while (i < b.size()) {
    const size_t at = i;
    const uint8_t tag = uint8_t(b[i++]);
    if (tag <= 0x3F || tag == 0x45) number();
    if (tag == 0x40) number(), number(), ++i;
    if (tag == 0x41 || tag == 0x43 || tag == 0x44) ++i;
    if (tag == 0x47) ++i, i += number();
    if (tag == 0x42) i += number();
    records.push_back({tag, at, i - at});
  }
  return records;
}

// The first record with the tag.
inline Record Find(const std::string& b, uint8_t tag) {
  for (const Record& r : Records(b))
    if (r.tag == tag) return r;
  ADD_FAILURE() << "no record " << int(tag);
  return {0, 0, 0};
}

// The recorded time of the event whose record holds the byte at, by a count of the events before it.
inline int64_t TimeOfEventAt(const std::string& b, size_t at) {
  platform::ReplayData data;
  std::string error;
  EXPECT_TRUE(platform::ParseReplay(b, "game", &data, &error)) << error;
  size_t events = 0;
  for (const Record& r : Records(b))
    if (r.at <= at && (r.tag <= 0x41)) ++events;
  return events == 0 ? -1 : data.events.at(events - 1).atMs;
}

inline std::string Varint(uint64_t v) {
  std::string out;
  for (; v >= 0x80; v >>= 7) out += char(uint8_t(v) | 0x80);
  return out + char(uint8_t(v));
}

inline std::string Insert(std::string b, size_t at, const std::string& what) { return b.insert(at, what); }

// What the program did: main's steps with the recording on its command line.
struct Ran {
  int exitCode = 0;
  std::string err;
  int64_t endMs = -1;  // the clock when the loop ended, from its first turn (the replay's origin)
};

inline Ran RunProgram(const std::string& path) {
  StartFresh();
  Options = ProgramOptions{};
  std::string args[] = {"zampo", "--replay", path};
  char* argv[] = {args[0].data(), args[1].data(), args[2].data()};
  Ran ran;
  testing::internal::CaptureStderr();
  ran.exitCode = ParseOptions(3, argv);
  if (ran.exitCode < 0) {
    Form_Load();
    const int64_t startUs = HeadlessNow();
    ran.exitCode = RunMessageLoop();
    ran.endMs = (HeadlessNow() - startUs) / 1000;
  }
  ran.err = testing::internal::GetCapturedStderr();
  return ran;
}

}  // namespace replay_test
