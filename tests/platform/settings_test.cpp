// The player's settings kept between runs in the Linux store, $XDG_CONFIG_HOME/zampo/settings.ini: each one
// back after a restart, a spoiled file giving one line and the defaults, a folder that cannot be written
// said once, --reset-settings, and a write that fails leaving the old file whole. A restart is what a new
// run starts with: nothing of this run's settings but what the store holds.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/common/settings.h"
#include "platform/common/settings_store.h"
#include "platform/headless/headless.h"
#include "tests/platform/platform_test_util.h"

namespace platform {
void PrintTo(const PlayerSettings& s, std::ostream* out) {
  *out << "{scale " << s.scale << (s.fullScreen ? ", full screen" : "") << (s.pixelPerfect ? ", pixel-perfect" : "")
       << (s.muted ? ", muted" : "") << "}";
}
}  // namespace platform

using namespace platform;
using platform_test::FreshFolder;

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A new run of the program: what it starts with, and what it said on stderr.
struct Started {
  PlayerSettings kept;
  std::vector<std::string> said;
};
Started Restart(bool removeFirst = false) {
  ResetKeptSettings();
  testing::internal::CaptureStderr();
  const PlayerSettings kept = StartKeepingSettings(removeFirst);
  return {kept, Lines(testing::internal::GetCapturedStderr())};
}

// What changes said on stderr.
std::vector<std::string> SaidBy(const std::function<void()>& changes) {
  testing::internal::CaptureStderr();
  changes();
  return Lines(testing::internal::GetCapturedStderr());
}

// SaidBy through a pipe, which no file size limit holds (GoogleTest captures into a file).
std::vector<std::string> SaidThroughPipe(const std::function<void()>& changes) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {"no pipe"};
  std::fflush(stderr);
  const int saved = dup(2);
  dup2(pipeEnds[1], 2);
  changes();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(pipeEnds[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(pipeEnds[0]);
  return Lines(text);
}

class Settings : public testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"})
      if (const char* v = std::getenv(name)) saved_.emplace_back(name, v);
    config_ = FreshFolder("config");
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    file_ = config_ + "/zampo/settings.ini";
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    HeadlessReset();
  }
  std::string config_, file_;

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(Settings, EachSettingIsBackAfterARestart) {
  struct Case {
    const char* name;
    std::function<void()> changes;
    PlayerSettings want;
  } cases[] = {
      {"Ctrl+Plus to scale 3", [] { RememberScale(3); }, {3, false, false, false}},
      {"Ctrl+Minus down to 1", [] { RememberScale(2), RememberScale(1); }, {1, false, false, false}},
      {"Ctrl+0 forgets the scale chosen", [] { RememberScale(4), RememberScale(0); }, {0, false, false, false}},
      {"F11", [] { RememberFullScreen(true); }, {0, true, false, false}},
      {"F10", [] { RememberPixelPerfect(true); }, {0, false, true, false}},
      {"M", [] { RememberMuted(true); }, {0, false, false, true}},
      {"all four", [] { RememberScale(8), RememberFullScreen(true), RememberPixelPerfect(true), RememberMuted(true); },
       {8, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(config_ + "/zampo");
    const Started first = Restart();
    EXPECT_EQ(first.kept, PlayerSettings{}) << "nothing kept yet";
    EXPECT_TRUE(first.said.empty()) << "a first run has nothing to say: " << first.said[0];
    EXPECT_TRUE(SaidBy(c.changes).empty());
    const Started second = Restart();
    EXPECT_EQ(second.kept, c.want);
    EXPECT_TRUE(second.said.empty()) << second.said[0];
    // And back again: the file is the last change, not the first.
    RememberMuted(!c.want.muted);
    PlayerSettings flipped = c.want;
    flipped.muted = !c.want.muted;
    EXPECT_EQ(Restart().kept, flipped);
  }
}

TEST_F(Settings, TheCommandLineWinsOverTheKeptOnes) {
  const PlayerSettings kept{3, false, true, true};
  struct Case {
    const char* name;
    WindowSettings commandLine, want;
  } cases[] = {
      {"nothing asked", {0, false, false}, {3, false, true}},
      {"--scale 2", {2, false, false}, {2, false, true}},
      {"--fullscreen", {0, true, false}, {3, true, true}},
      {"--pixel-perfect over a file without it", {0, false, true}, {3, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowSettings got = WindowSettingsOver(c.commandLine, kept);
    EXPECT_EQ(got.scale, c.want.scale);
    EXPECT_EQ(got.fullScreen, c.want.fullScreen);
    EXPECT_EQ(got.pixelPerfect, c.want.pixelPerfect);
  }
  const WindowSettings plain = WindowSettingsOver({0, false, false}, PlayerSettings{0, false, false, false});
  EXPECT_EQ(plain.scale, 0) << "the desktop's scale";
  EXPECT_FALSE(plain.pixelPerfect);
}

// Every file that is not one the game wrote: one line naming it and why, and the run starts from the
// defaults. A file half good is refused whole, so that no run starts from a mix nobody chose.
TEST_F(Settings, ASpoiledFileIsOneLineAndTheDefaults) {
  struct Case {
    const char* name;
    std::function<void(const std::string& file)> spoil;
    const char* why;  // a part of the line
  } cases[] = {
      {"binary junk", [](const std::string& f) { Put(f, std::string("\x7f" "ELF\x02\x01\x01\0\0\0scale=2", 16)); },
       "no text"},
      {"a folder in its place", [](const std::string& f) { std::filesystem::create_directories(f); }, "folder"},
      {"a FIFO in its place",
       [](const std::string& f) {
         std::filesystem::create_directories(std::filesystem::path(f).parent_path());
         mkfifo(f.c_str(), 0600);
       },
       "no regular file"},
      {"the zampo folder a file", [](const std::string& f) { Put(std::filesystem::path(f).parent_path(), "x"); },
       "Not a directory"},
      {"a scale out of range", [](const std::string& f) { Put(f, "scale = 9\n"); }, "scale takes"},
      {"a scale of 0", [](const std::string& f) { Put(f, "scale = 0\n"); }, "scale takes"},
      {"a flag neither yes nor no", [](const std::string& f) { Put(f, "fullscreen = maybe\n"); }, "yes or no"},
      {"an unknown key", [](const std::string& f) { Put(f, "volume = 3\n"); }, "unknown setting \"volume\""},
      {"a line that is no setting", [](const std::string& f) { Put(f, "scale 3\n"); }, "key = value"},
      {"a key given twice", [](const std::string& f) { Put(f, "sound = off\nsound = on\n"); }, "twice"},
      {"a line too long", [](const std::string& f) { Put(f, "# " + std::string(300, 'x') + "\nsound = off\n"); },
       "longer than"},
      {"a huge file, every line of it a comment", [](const std::string& f) { Put(f, std::string(200000, '\n')); },
       "larger than"},
      {"half good: the good line first", [](const std::string& f) { Put(f, "scale = 3\nsound = off\nfull = yes\n"); },
       "line 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(config_ + "/zampo");
    c.spoil(file_);
    const Started run = Restart();
    EXPECT_EQ(run.kept, PlayerSettings{}) << "not the defaults";
    ASSERT_EQ(run.said.size(), 1u) << testing::PrintToString(run.said);
    EXPECT_NE(run.said[0].find(file_), std::string::npos) << run.said[0];
    EXPECT_NE(run.said[0].find(c.why), std::string::npos) << run.said[0];
  }
}

// A file that a player edited by hand, in any editor, is still read.
TEST_F(Settings, AFileEditedByHandIsRead) {
  struct Case {
    const char* name;
    std::string text;
    PlayerSettings want;
  } cases[] = {
      {"spaces, tabs, comments and blank lines", "\n# mine\n  scale=4  \n\tsound =\toff\n\n", {4, false, false, true}},
      {"CR LF line ends and no last line end", "fullscreen = yes\r\npixel-perfect = yes", {0, true, true, false}},
      {"a byte order mark", "\xEF\xBB\xBFscale = desktop\nsound = off\n", {0, false, false, true}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(file_, c.text);
    const Started run = Restart();
    EXPECT_EQ(run.kept, c.want);
    EXPECT_TRUE(run.said.empty()) << run.said[0];
  }
}

TEST_F(Settings, NoFileAndARelativeConfigHomeSayNothing) {
  EXPECT_EQ(Restart().said, std::vector<std::string>{});
  // The XDG rules ignore a relative XDG_CONFIG_HOME: the file is then under ~/.config.
  const std::string home = FreshFolder("home");
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  EXPECT_EQ(SettingsPlace(), home + "/.config/zampo/settings.ini");
  const Started run = Restart();
  EXPECT_TRUE(run.said.empty()) << run.said[0];
  RememberMuted(true);
  EXPECT_EQ(Restart().kept.muted, true);
  EXPECT_TRUE(std::filesystem::is_regular_file(home + "/.config/zampo/settings.ini"));
  EXPECT_FALSE(std::filesystem::exists("relative"));
}

// Runs the check as a user that the folder's modes hold back: root writes in any folder whatever its mode.
// Returns what failed, empty when all held.
std::string AsAnOrdinaryUser(const std::function<std::string()>& check) {
  if (geteuid() != 0) return check();
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    std::string failed = setgid(65534) == 0 && setuid(65534) == 0 ? check() : "cannot become nobody";
    if (write(out[1], failed.data(), failed.size()) < 0) _exit(2);
    _exit(0);
  }
  close(out[1]);
  std::string failed;
  char buffer[512];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) failed.append(buffer, size_t(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed += " (the check's process ended badly)";
  return failed;
}

TEST_F(Settings, AFolderThatCannotBeWrittenIsSaidOnceAndThePlayGoesOn) {
  struct Case {
    const char* name;
    std::string readOnly;  // the folder made read-only
    PlayerSettings start;  // what the run starts with
  } cases[] = {
      {"XDG_CONFIG_HOME read-only, no zampo folder in it", config_, {}},
      {"the zampo folder read-only, a good file in it", config_ + "/zampo", {2, false, false, true}},
  };
  // The ordinary user must reach the folders: the tests' own temporary folder is private to root.
  chmod(std::filesystem::path(config_).parent_path().c_str(), 0755);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chmod(config_.c_str(), 0755);
    std::filesystem::remove_all(config_ + "/zampo");
    if (c.start.scale != 0) Put(file_, FormatSettings(c.start));
    chmod(c.readOnly.c_str(), 0555);
    const std::string failed = AsAnOrdinaryUser([&] {
      const Started run = Restart();
      if (!(run.kept == c.start)) return std::string("did not start from the file");
      if (!run.said.empty()) return "said at start: " + run.said[0];
      const std::vector<std::string> said = SaidBy([] {
        RememberScale(3), RememberFullScreen(true), RememberPixelPerfect(true), RememberMuted(false);
      });
      if (said.size() != 1) return "said " + std::to_string(said.size()) + " lines: " + testing::PrintToString(said);
      if (said[0].find(c.readOnly) == std::string::npos || said[0].find("will not be kept") == std::string::npos)
        return "said: " + said[0];
      return std::string();
    });
    EXPECT_EQ(failed, "");
    chmod(c.readOnly.c_str(), 0755);
  }
}

TEST_F(Settings, ResetRemovesTheKeptSettings) {
  struct Case {
    const char* name;
    std::function<void(const std::string& file)> before;
  } cases[] = {
      {"a good file", [](const std::string& f) { Put(f, FormatSettings({5, true, true, true})); }},
      {"a spoiled file", [](const std::string& f) { Put(f, "scale = 12\n"); }},
      {"an empty folder in its place", [](const std::string& f) { std::filesystem::create_directories(f); }},
      {"no file at all", [](const std::string&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(config_ + "/zampo");
    c.before(file_);
    const Started reset = Restart(true);
    EXPECT_EQ(reset.kept, PlayerSettings{});
    EXPECT_TRUE(reset.said.empty()) << reset.said[0];
    EXPECT_FALSE(std::filesystem::exists(file_));
    const Started next = Restart();
    EXPECT_EQ(next.kept, PlayerSettings{});
    EXPECT_TRUE(next.said.empty()) << next.said[0];
  }
}

// A disk that fills while the new file is written (here a file size limit, which fails the write the same
// way): the old file stays as it was, whole, and no half-written file is left beside it.
TEST_F(Settings, AWriteThatFailsLeavesTheOldFileWhole) {
  Restart();
  RememberScale(2);
  RememberMuted(true);
  const std::string old = Slurp(file_);
  ASSERT_EQ(Restart().kept, (PlayerSettings{2, false, false, true}));

  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 40;  // less than any settings file
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::vector<std::string> said = SaidThroughPipe([] { RememberFullScreen(true), RememberScale(4); });
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, SIG_DFL);

  ASSERT_EQ(said.size(), 1u) << testing::PrintToString(said);
  EXPECT_NE(said[0].find("will not be kept"), std::string::npos) << said[0];
  EXPECT_EQ(Slurp(file_), old);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(config_ + "/zampo"))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"settings.ini"});
  EXPECT_EQ(Restart().kept, (PlayerSettings{2, false, false, true}));
}

}  // namespace
