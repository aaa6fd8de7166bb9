// libFuzzer target of the replay path: arbitrary bytes as a recording, read, and when the reader takes them,
// replayed through the game on the headless backend to their end.
//
// A reader that refuses the bytes has done its work; a replay that ends otherwise than recorded (exit 1) is
// an expected outcome too. A crash, a read outside the bytes, undefined behaviour or a hang is a finding. A
// recording may hold billions of firings (a tick repeated for days): those are read but not replayed, as
// their replay would only take long, not go anywhere new.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "frontend/frm_zampo.h"
#include "platform/common/replay.h"
#include "platform/headless/headless.h"
#include "tools/harness/fresh.h"

namespace {

constexpr uint64_t MOST_FIRINGS = 20000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  platform::ReplayData parsed;
  std::string error;
  if (!platform::ParseReplay(bytes, "fuzz", &parsed, &error)) return 0;
  uint64_t firings = 0;
  for (const platform::ReplayEvent& e : parsed.events) firings += e.times;
  if (firings > MOST_FIRINGS) return 0;

  static const std::string path = "/tmp/zampo-replay-fuzz-" + std::to_string(getpid()) + ".zrp";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  StartFresh();
  if (!ReplayFrom(path, &error)) __builtin_trap();  // read once already: the file must read the same
  try {
    Form_Load();
    RunMessageLoop();
  } catch (const PlatformFatalError&) {
  }
  StartFresh();
  std::remove(path.c_str());
  return 0;
}
