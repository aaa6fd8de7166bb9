#include "frontend/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

const OptionRow kOptions[] = {
    {"--help", nullptr, "print this help and exit",
     [](const char*, std::string*) { return Options.help = true; }},
    {"--version", nullptr, "print the version and exit",
     [](const char*, std::string*) { return Options.version = true; }},
    {"--scale", "N", "show every pixel as N x N pixels, N from 1 to 8 (default: the desktop's scale)",
     TakeScale},
    {"--fullscreen", nullptr, "start in full screen (F11 or Alt+Enter switches)",
     [](const char*, std::string*) { return Options.fullscreen = true; }},
};

}  // namespace

std::string UsageText() {
  std::string text = "Usage: zampo [OPTION]...\n\nOptions:\n";
  for (const OptionRow& o : kOptions) {
    std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
    if (left.size() < 24) left.resize(24, ' ');
    text += left + o.help + "\n";
  }
  return text;
}

int ParseOptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const OptionRow* row = nullptr;
    for (const OptionRow& o : kOptions)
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
    std::puts("zampo");
    return 0;
  }
  return -1;
}
