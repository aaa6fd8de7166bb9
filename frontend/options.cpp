#include "frontend/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/key_table.h"
#include "platform/platform.h"

// The build gives the version of the project; a build without it still says which program it is.
#ifndef ZAMPO_VERSION
#define ZAMPO_VERSION "unknown"
#endif

ProgramOptions Options;

namespace {

// One row per option. An option with a value names it in `value` ("N", "FILE") and reads it in `take`,
// which returns false for a value it refuses (the reason is then in *why); a flag has no value.
struct OptionRow {
  const char* name;
  const char* value;  // nullptr for a flag
  const char* help;
  bool (*take)(const char* value, std::string* why);
};

bool TakeScale(const char* value, std::string* why) {
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(value, &end, 10);
  if (errno != 0 || end == value || *end != '\0' || n < 1 || n > 8) {
    *why = std::string("--scale takes a whole number from 1 to 8, not \"") + value + "\"";
    return false;
  }
  Options.scale = int16_t(n);
  return true;
}

const OptionRow OPTIONS[] = {
    {"--help", nullptr, "print this help and exit",
     [](const char*, std::string*) { return Options.help = true; }},
    {"--version", nullptr, "print the version and exit",
     [](const char*, std::string*) { return Options.version = true; }},
    {"--record", "FILE", "write the game's keys and timers to FILE, to replay it",
     [](const char* v, std::string*) { return !(Options.record = v).empty(); }},
    {"--replay", "FILE", "play FILE, written by --record, back in the window",
     [](const char* v, std::string*) { return !(Options.replay = v).empty(); }},
    {"--scale", "N", "show every pixel as N x N pixels, N from 1 to 8 (default: the desktop's scale)",
     TakeScale},
    {"--fullscreen", nullptr, "start in full screen (F11 or Alt+Enter switches)",
     [](const char*, std::string*) { return Options.fullscreen = true; }},
    {"--pixel-perfect", nullptr, "full screen at the largest whole scale, not filling the screen (F10 switches)",
     [](const char*, std::string*) { return Options.pixelPerfect = true; }},
    {"--reset-settings", nullptr, "remove the kept settings (scale, full screen, sound) and start from the defaults",
     [](const char*, std::string*) { return Options.resetSettings = true; }},
};

// The keys come from the key table that the window reads; the gamepad's buttons follow each key.
std::string KeysHelp() {
  std::string text = "Keys:\n";
  for (const KeyCommand& k : KeyCommands()) {
    std::string left = std::string("  ") + k.keys;
    left += left.size() < 24 ? std::string(24 - left.size(), ' ') : "\n" + std::string(24, ' ');
    text += left + k.help + (*k.pad ? std::string(" [gamepad: ") + k.pad + "]" : "") + "\n";
  }
  return text;
}

// Where the platform keeps them: a file on the desktop.
std::string SettingsHelp() {
  const std::string place = PlayerSettingsPlace();
  return "  The settings the keys change (the scale chosen, full screen, pixel-perfect, the sound) are " +
         (place.empty() ? std::string("not kept: there is nowhere to keep them.\n") : "kept in\n  " + place + ".\n");
}

}  // namespace

std::string UsageText() {
  std::string text =
      "Usage: zampo [OPTION]...\n"
      "A maze arcade game: eat every dot, keep away from the ghosts.\n\n"
      "Options:\n";
  for (const OptionRow& o : OPTIONS) {
    std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
    if (left.size() < 24) left.resize(24, ' ');
    text += left + o.help + "\n";
  }
  return text + "\n" + KeysHelp() + "\nFiles:\n" + GameFilesHelp() + SettingsHelp();
}

int ParseOptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const OptionRow* row = nullptr;
    for (const OptionRow& o : OPTIONS)
      if (std::strcmp(arg, o.name) == 0) row = &o;
    std::string why;
    if (row == nullptr) {
      why = std::string("unknown option ") + arg;
    } else if (row->value != nullptr && i + 1 >= argc) {
      why = std::string(row->name) + " needs a value (" + row->value + ")";
    } else {
      const char* value = row->value != nullptr ? argv[++i] : nullptr;
      if (row->take(value, &why)) continue;
      if (why.empty()) why = std::string("bad value for ") + row->name + ": " + value;
    }
    std::fprintf(stderr, "zampo: %s\n\n%s", why.c_str(), UsageText().c_str());
    return 2;
  }
  if (Options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (Options.version) {
    std::puts("zampo " ZAMPO_VERSION);
    return 0;
  }
  // Both open their file now, so that a file that will not do ends the program before the window shows.
  std::string why;
  if (!Options.record.empty() && !Options.replay.empty()) {
    why = "--record and --replay do not go together: a replay writes nothing";
  } else if (Options.resetSettings && !Options.replay.empty()) {
    why = "--reset-settings and --replay do not go together: a replay reads and writes no settings";
  } else if (!Options.record.empty()) {
    RecordTo(Options.record, &why);
  } else if (!Options.replay.empty()) {
    ReplayFrom(Options.replay, &why);
  }
  if (!why.empty()) {
    std::fprintf(stderr, "zampo: %s\n", why.c_str());
    return 2;
  }
  return -1;
}
