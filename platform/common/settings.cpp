#include "platform/common/settings.h"

#include <cstdio>
#include <string_view>

#include "platform/common/settings_store.h"

namespace platform {

namespace {

constexpr int MAX_KEPT_SCALE = 8;   // as --scale takes
constexpr size_t LONGEST_LINE = 200;  // well over any line FormatSettings writes

// One row a setting: its key in the file, and how its value is read and written.
struct SettingRow {
  const char* key;
  const char* values;  // for the message about a value refused
  bool (*read)(std::string_view value, PlayerSettings& s);
  std::string (*write)(const PlayerSettings& s);
};

bool ReadFlag(std::string_view value, const char* yes, const char* no, bool& flag) {
  if (value != yes && value != no) return false;
  flag = value == yes;
  return true;
}

const SettingRow ROWS[] = {
    {"scale", "desktop or a whole number from 1 to 8",
     [](std::string_view v, PlayerSettings& s) {
       if (v == "desktop") return (s.scale = 0) == 0;
       if (v.size() != 1 || v[0] < '1' || v[0] > '0' + MAX_KEPT_SCALE) return false;
       s.scale = int16_t(v[0] - '0');
       return true;
     },
     [](const PlayerSettings& s) { return s.scale == 0 ? std::string("desktop") : std::to_string(s.scale); }},
    {"fullscreen", "yes or no",
     [](std::string_view v, PlayerSettings& s) { return ReadFlag(v, "yes", "no", s.fullScreen); },
     [](const PlayerSettings& s) { return std::string(s.fullScreen ? "yes" : "no"); }},
    {"pixel-perfect", "yes or no",
     [](std::string_view v, PlayerSettings& s) { return ReadFlag(v, "yes", "no", s.pixelPerfect); },
     [](const PlayerSettings& s) { return std::string(s.pixelPerfect ? "yes" : "no"); }},
    {"sound", "on or off", [](std::string_view v, PlayerSettings& s) { return ReadFlag(v, "off", "on", s.muted); },
     [](const PlayerSettings& s) { return std::string(s.muted ? "off" : "on"); }},
};

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// This run's settings: what the file holds (or would, had it been written), and whether to write it.
struct KeptState {
  bool keeping = false;   // StartKeepingSettings ran and no write has failed
  PlayerSettings kept;
};
KeptState gKept;

void Complain(const std::string& line) { std::fprintf(stderr, "zampo: %s\n", line.c_str()); }

void Keep(void (*change)(PlayerSettings&, int), int value) {
  if (!gKept.keeping) return;
  PlayerSettings now = gKept.kept;
  change(now, value);
  if (now == gKept.kept) return;
  gKept.kept = now;
  std::string error;
  if (SettingsWrite(FormatSettings(now), &error)) return;
  gKept.keeping = false;
  Complain(error + "; the settings will not be kept");
}

}  // namespace

std::string FormatSettings(const PlayerSettings& settings) {
  std::string text =
      "# Zampo's settings, written by the game when they change: the window's scale (Ctrl+Plus, Ctrl+Minus;\n"
      "# desktop after Ctrl+0), full screen (F11), pixel-perfect full screen (F10), the sound (M).\n";
  for (const SettingRow& row : ROWS) text += std::string(row.key) + " = " + row.write(settings) + "\n";
  return text;
}

bool ParseSettings(const std::string& text, PlayerSettings* settings, std::string* why) {
  PlayerSettings read;
  bool seen[std::size(ROWS)] = {};
  size_t number = 0;
  // An editor may begin the file with a byte order mark.
  for (size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view raw(text.data() + at, end - at);
    at = end + 1;
    const std::string where = "line " + std::to_string(++number);
    const auto refuse = [&](const std::string& how) {
      *why = where + how;
      return false;
    };
    if (raw.size() > LONGEST_LINE) return refuse(" is longer than " + std::to_string(LONGEST_LINE) + " characters");
    for (const char c : raw)
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r') || c == 0x7f)
        return refuse(" holds bytes that are no text");
    const std::string_view line = Trimmed(raw);
    if (line.empty() || line.front() == '#') continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return refuse(" is no \"key = value\"");
    const std::string_view key = Trimmed(line.substr(0, equals)), value = Trimmed(line.substr(equals + 1));
    size_t row = 0;
    while (row < std::size(ROWS) && key != ROWS[row].key) ++row;
    if (row == std::size(ROWS)) return refuse(": unknown setting \"" + std::string(key) + "\"");
    if (seen[row]) return refuse(std::string(": ") + ROWS[row].key + " given twice");
    seen[row] = true;
    if (!ROWS[row].read(value, read))
      return refuse(std::string(": ") + ROWS[row].key + " takes " + ROWS[row].values + ", not \"" + std::string(value) +
                    "\"");
  }
  *settings = read;
  return true;
}

WindowSettings WindowSettingsOver(const WindowSettings& commandLine, const PlayerSettings& kept) {
  return {commandLine.scale > 0 ? commandLine.scale : kept.scale, commandLine.fullScreen || kept.fullScreen,
          commandLine.pixelPerfect || kept.pixelPerfect};
}

PlayerSettings StartKeepingSettings(bool removeFirst) {
  gKept = {};
  gKept.keeping = true;
  std::string text, error;
  bool missing = false;
  if (removeFirst) {
    if (!SettingsRemove(&error)) Complain(error + "; starting from the default settings");
    return gKept.kept;
  }
  if (!SettingsRead(&text, &missing, &error)) {
    if (!missing) Complain(error + "; starting from the default settings");
    return gKept.kept;
  }
  if (!ParseSettings(text, &gKept.kept, &error))
    Complain(SettingsPlace() + ", " + error + ": starting from the default settings");
  return gKept.kept;
}

void RememberScale(int16_t scale) { Keep([](PlayerSettings& s, int v) { s.scale = int16_t(v); }, scale); }
void RememberFullScreen(bool on) { Keep([](PlayerSettings& s, int v) { s.fullScreen = v != 0; }, on); }
void RememberPixelPerfect(bool on) { Keep([](PlayerSettings& s, int v) { s.pixelPerfect = v != 0; }, on); }
void RememberMuted(bool on) { Keep([](PlayerSettings& s, int v) { s.muted = v != 0; }, on); }

PlayerSettings KeptSettings() { return gKept.kept; }
void ResetKeptSettings() { gKept = {}; }

}  // namespace platform

std::string PlayerSettingsPlace() { return platform::SettingsPlace(); }
