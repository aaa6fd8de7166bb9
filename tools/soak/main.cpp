// zampo_soak: long headless play through the real timers, with every invariant checked after every tick.
//
//   zampo_soak [ticks [seed [trace-every]]]
//
// ticks          game ticks to play (default 1000000)
// seed           the run's random choices (default 1); the same seed replays the same run exactly
// trace-every    check the play field for sprite traces on every Nth tick (default 1); the other checks run
//                after every tick whatever N is
//
// The games are played in turn by a bot and by random keys, at the three speeds, with one and two players and
// both themes; a new game is bought with coins as soon as one ends. One bot game in four starts at level 7 or 8,
// which the bot rarely reaches from level 1, so the shortest fright times and the last level are soaked too. On a violation the soak prints the tick,
// the seed and the state, and exits with 1.
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/records.h"
#include "frontend/frm_zampo.h"
#include "platform/headless/headless.h"
#include "tools/harness/fresh.h"
#include "tools/soak/soak.h"

namespace {

constexpr int64_t STEP_US = 10'000;             // the clock moves as the game tick's period
constexpr int64_t PROGRESS_EVERY = 10'000'000;  // ticks between two lines on stderr in a long run

enum class Kind { Bot, Masher };

// How the next game is played; the plans run through every combination.
struct GamePlan {
  Kind kind;
  int16_t speed;
  int16_t players;
  bool modified;
  int16_t startLevel;  // the level the first player's first board is played at
};

GamePlan PlanOf(int64_t game) {
  constexpr int16_t SPEEDS[3] = {1, 2, 4};
  const Kind kind = game % 2 == 0 ? Kind::Bot : Kind::Masher;
  // Every fourth bot game, through every speed (4 and 3 share no factor): levels 7 and 8 in turn.
  const int16_t startLevel = kind == Kind::Bot && (game / 2) % 4 == 3 ? static_cast<int16_t>(7 + (game / 8) % 2) : 1;
  return {kind, SPEEDS[(game / 2) % 3], static_cast<int16_t>(1 + (game / 6) % 2), (game / 12) % 2 == 0, startLevel};
}

const char* KindName(Kind k) { return k == Kind::Bot ? "bot" : "random keys"; }

struct Options {
  int64_t ticks = 1'000'000;
  uint64_t seed = 1;
  int64_t traceEvery = 1;
};

struct Figures {
  int64_t ticks = 0;  // game ticks played
  int64_t steps = 0;  // 10 ms steps of the clock, ready sequences and attract screen included
  int64_t games = 0;
  int64_t levels = 0;  // boards cleared
  int64_t ghosts = 0;  // ghosts eaten
  int64_t fruits = 0;
  int64_t livesLost = 0;
  int64_t extraLives = 0;
  int64_t traceChecks = 0;
  int16_t highestLevel = 0;
  int32_t bestScore = 0;
  int64_t startedHigh = 0;       // games whose first board was played at level 7 or 8
  int64_t ticksAt[9] = {};       // game ticks played at each level
  int64_t frightAt[9] = {};      // of them, ticks with a frightened ghost
  int64_t clearedAt[9] = {};     // boards cleared at each level
};

// What the run is doing, for the report of a violation.
struct RunState {
  Options options;
  Figures figures;
  GamePlan plan{};
  bool skipPending = false;  // the next cleared board is the one that takes a game to its start level
  std::chrono::steady_clock::time_point start;
};
RunState run;

double SecondsSoFar() { return std::chrono::duration<double>(std::chrono::steady_clock::now() - run.start).count(); }

[[noreturn]] void Violation(const std::string& what) {
  std::printf("VIOLATION at tick %lld (step %lld, game %lld, %s, speed %d, %d player(s)), seed %llu:\n%s",
              static_cast<long long>(run.figures.ticks), static_cast<long long>(run.figures.steps),
              static_cast<long long>(run.figures.games), KindName(run.plan.kind), run.plan.speed, run.plan.players,
              static_cast<unsigned long long>(run.options.seed), what.c_str());
  std::printf("%s", DescribeState().c_str());
  std::printf("replay: zampo_soak %lld %llu 1\n", static_cast<long long>(run.figures.ticks),
              static_cast<unsigned long long>(run.options.seed));
  if (const char* file = std::getenv("ZAMPO_SOAK_RECORD"); file != nullptr && *file != '\0' && HeadlessEndRun() == 0)
    std::printf("replay in the window: zampo --replay %s\n", file);
  std::fflush(stdout);
  std::exit(1);
}

bool EndsWith(const std::string& s, const char* tail) { return s.ends_with(tail); }

// The sounds of the last step tell what happened in it. File names are compared with their case: the fruit
// plays "Fruiteat", a power dot and a coin "fruiteat".
struct StepEvents {
  int ghosts = 0, fruits = 0, caught = 0, extraLives = 0;
};
StepEvents EventsOfStep() {
  StepEvents e;
  for (const SoundCall& s : HeadlessSounds()) {
    e.ghosts += EndsWith(s.path, "/ghosteat.wav");
    e.fruits += EndsWith(s.path, "/Fruiteat.wav");
    e.caught += EndsWith(s.path, "/killed.wav");
    e.extraLives += EndsWith(s.path, "/extralife.wav");
  }
  return e;
}

// Buys and starts the planned game with the keys a player would press.
void StartPlannedGame() {
  const GamePlan& plan = run.plan;
  for (int guard = 0; Game.Speed != plan.speed && guard < 3; ++guard) HeadlessKeyDown('V');
  if ((Game.Modified != 0) != plan.modified) HeadlessKeyDown('P');
  while (Game.Coins < plan.players) HeadlessKeyDown('I');
  HeadlessKeyDown(plan.players == 1 ? '1' : '2');
  if (!Game.Playing || Game.Speed != plan.speed || Game.NumPlayers != plan.players)
    Violation("the keys V, P, I and " + std::to_string(plan.players) + " did not start the planned game\n");
  // A higher start: during the ready sequence the board is made to count as cleared one level below, so the
  // first tick takes the game's own way to the planned level (a new board, its fruit, its fright time, the
  // status bar), as a player clearing the level below would.
  // A recorded run starts every game at level 1: its record holds keys only, and a replay must play the same.
  const char* recording = std::getenv("ZAMPO_SOAK_RECORD");
  if (plan.startLevel > 1 && (recording == nullptr || *recording == '\0')) {
    Player.Level = static_cast<int16_t>(plan.startLevel - 1);
    Player.DotsLeft = 0;
    run.skipPending = true;
  }
}

// Between games: random-key games first press keys on the attract screen for a while, and a game they start
// themselves is played as it comes; otherwise the planned game is bought and started.
void NextGame(SoakRandom& rng) {
  ReleaseArrows();
  run.plan = PlanOf(run.figures.games);
  if (run.plan.kind == Kind::Masher) {
    for (int step = Pick(rng, 300); step > 0 && !Game.Playing; --step) {
      MasherKeys(rng);
      HeadlessAdvance(STEP_US);
      ++run.figures.steps;
    }
  }
  if (Game.Playing) {
    run.plan.speed = Game.Speed;
    run.plan.players = Game.NumPlayers;
    run.plan.modified = Game.Modified != 0;
  } else {
    StartPlannedGame();
  }
  ++run.figures.games;
}

// A board was cleared on this tick, at levelBefore: the next level, and never past the last.
void BoardCleared(int16_t levelBefore) {
  Figures& f = run.figures;
  const int16_t expected = static_cast<int16_t>(levelBefore < 8 ? levelBefore + 1 : 8);
  if (Player.Level != expected)
    Violation("a board cleared at level " + std::to_string(levelBefore) + " led to level " +
              std::to_string(Player.Level) + ", not " + std::to_string(expected) + "\n");
  if (run.skipPending) {
    run.skipPending = false;
    ++f.startedHigh;
    return;
  }
  ++f.levels;
  ++f.clearedAt[levelBefore];
}

// One 10 ms step: keys, the clock, then the checks.
void Step(SoakRandom& rng) {
  Figures& f = run.figures;
  if (run.plan.kind == Kind::Bot)
    BotKeys(rng);
  else
    MasherKeys(rng);

  // An enabled tick is due within the next 10 ms and fires once in it: its period is the step.
  const bool tickDue = TimerEnabled(frmZampo.tmrKeyBoard);
  const int16_t player = Game.CurPlayer;
  const int32_t ticksBefore = Player.Ticks;
  const int16_t levelBefore = Player.Level;
  const bool skipping = run.skipPending;
  HeadlessAdvance(STEP_US);
  ++f.steps;
  if (HeadlessWindowUnloaded()) Violation("the window was unloaded, though Esc was never pressed\n");

  const StepEvents e = EventsOfStep();
  HeadlessClearSounds();
  f.ghosts += e.ghosts;
  f.fruits += e.fruits;
  f.livesLost += e.caught;
  f.extraLives += e.extraLives;
  if (!tickDue) {
    if (e.caught + e.ghosts + e.fruits > 0) Violation("play went on while the game tick was stopped\n");
    return;
  }
  ++f.ticks;
  if (f.ticks % PROGRESS_EVERY == 0)
    std::fprintf(stderr, "%lld ticks, %lld games, %lld levels cleared, %.0f s\n", static_cast<long long>(f.ticks),
                 static_cast<long long>(f.games), static_cast<long long>(f.levels), SecondsSoFar());

  // The tick counts itself once; only a cleared board (back to 0) or a lost life (which may pass the turn)
  // changes that.
  if (e.caught == 0) {
    if (Game.CurPlayer != player) Violation("the turn passed without a lost life\n");
    if (Player.Ticks == 0)
      BoardCleared(levelBefore);
    else if (Player.Ticks != ticksBefore + 1)
      Violation("Ticks went from " + std::to_string(ticksBefore) + " to " + std::to_string(Player.Ticks) +
                " in one tick\n");
  }
  // The tick that only takes a game to its start level is played at no level of its own.
  if (!(skipping && !run.skipPending) && levelBefore >= 1 && levelBefore <= 8) {
    ++f.ticksAt[levelBefore];
    for (int i = 1; i <= 4; ++i) {
      if (Ghosts[i].Scared > 0) {
        ++f.frightAt[levelBefore];
        break;
      }
    }
  }
  if (Player.Level > f.highestLevel) f.highestLevel = Player.Level;
  if (Player.Score > f.bestScore) f.bestScore = Player.Score;

  if (!Game.Playing) return;
  const bool traceDue = f.ticks % run.options.traceEvery == 0;
  f.traceChecks += traceDue && SurfaceVisible(frmZampo.pctScreen);
  if (const std::string failed = CheckInvariants(traceDue); !failed.empty()) Violation(failed);
}

bool ParseCount(const char* text, int64_t min, int64_t* out) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || v < min) return false;
  *out = v;
  return true;
}

bool ParseOptions(int argc, char** argv, Options* o) {
  if (argc > 4) return false;
  int64_t seed = 1;
  if (argc > 1 && !ParseCount(argv[1], 1, &o->ticks)) return false;
  if (argc > 2 && !ParseCount(argv[2], 0, &seed)) return false;
  if (argc > 3 && !ParseCount(argv[3], 1, &o->traceEvery)) return false;
  o->seed = static_cast<uint64_t>(seed);
  return true;
}

long PeakMemoryKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void PrintFigures(double seconds) {
  const Figures& f = run.figures;
  std::printf("seed %llu, trace checked every %lld tick(s)\n", static_cast<unsigned long long>(run.options.seed),
              static_cast<long long>(run.options.traceEvery));
  std::printf("ticks          %lld\n", static_cast<long long>(f.ticks));
  std::printf("steps (10 ms)  %lld\n", static_cast<long long>(f.steps));
  std::printf("games          %lld\n", static_cast<long long>(f.games));
  std::printf("levels cleared %lld (highest level reached %d)\n", static_cast<long long>(f.levels), f.highestLevel);
  std::printf("started high   %lld games (at level 7 or 8)\n", static_cast<long long>(f.startedHigh));
  for (int level = 1; level <= 8; ++level)
    std::printf("  level %d      %lld ticks, %lld of them with a frightened ghost, %lld boards cleared%s\n", level,
                static_cast<long long>(f.ticksAt[level]), static_cast<long long>(f.frightAt[level]),
                static_cast<long long>(f.clearedAt[level]), level == 8 ? " (each one staying at level 8)" : "");
  std::printf("ghosts eaten   %lld\n", static_cast<long long>(f.ghosts));
  std::printf("fruits eaten   %lld\n", static_cast<long long>(f.fruits));
  std::printf("lives lost     %lld (extra lives %lld)\n", static_cast<long long>(f.livesLost),
              static_cast<long long>(f.extraLives));
  std::printf("best score     %d\n", f.bestScore);
  std::printf("trace checks   %lld\n", static_cast<long long>(f.traceChecks));
  std::printf("peak memory    %ld kB\n", PeakMemoryKb());
  std::printf("seconds        %.1f\n", seconds);
  std::printf("ticks/second   %.0f\n", seconds > 0 ? static_cast<double>(f.ticks) / seconds : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (!ParseOptions(argc, argv, &run.options)) {
    std::fprintf(stderr, "usage: zampo_soak [ticks [seed [trace-every]]]\n");
    return 2;
  }
  SoakRandom rng(run.options.seed);
  run.start = std::chrono::steady_clock::now();

  // ZAMPO_SOAK_RECORD=FILE: the run is recorded to FILE, which a violation leaves as a whole replay.
  StartFresh();
  if (const char* file = std::getenv("ZAMPO_SOAK_RECORD"); file != nullptr && *file != '\0') {
    std::string why;
    if (!RecordTo(file, &why)) {
      std::fprintf(stderr, "zampo_soak: %s\n", why.c_str());
      return 2;
    }
  }
  Form_Load();
  try {
    while (run.figures.ticks < run.options.ticks) {
      if (!Game.Playing) NextGame(rng);
      Step(rng);
    }
  } catch (const PlatformFatalError& e) {
    Violation(std::string("the platform gave up: ") + e.what() + "\n");
  }

  PrintFigures(SecondsSoFar());
  return HeadlessEndRun();
}
