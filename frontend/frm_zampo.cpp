#include "frontend/frm_zampo.h"

#include "frontend/key_table.h"

#include <cmath>
#include <iterator>
#include <string>

#include "game/game_flow.h"
#include "game/game_tick.h"
#include "core/records.h"
#include "graphics/assets.h"
#include "shared/colours.h"
#include "shared/icon.h"

namespace {

constexpr int WINDOW_WIDTH = 448;
constexpr int WINDOW_HEIGHT = 553;
constexpr int OFF_WINDOW = 460;  // the never-shown surfaces lie beyond the window's right edge

constexpr double BIG = 18.0;     // points: the attract screen and the ready labels
constexpr double SCORE = 15.75;  // the score line
constexpr double SMALL = 6.75;   // the key help line

constexpr const char* KEYS_TEXT =
    "(I) Insérer un Euro   (1) 1 Joueur   (2) 2 Joueurs   (P) Choix du Zampo   (V) Vitesse   (Esc) Quitter";

// The window's timers in the order of their creation when recordings named none: the first version of the
// recordings numbers them so, and its recordings replay as long as these names stand for those numbers.
constexpr const char* FIRST_VERSION_TIMERS[] = {"tmrReady", "tmrQuibo", "tmrFlash", "tmrKeyBoard"};

LabelStyle Style(double points, Rgb colour, Align align, bool opaque = true) {
  return LabelStyle{"Tahoma", points, colour, opaque, align};
}

// The window and every control, in the window's order: an earlier control lies on top of a later one.
void CreateControls() {
  FrmZampo& f = frmZampo;
  f.tmrReady = TimerCreate(500, tmrReady_Timer, "tmrReady");
  f.tmrQuibo = TimerCreate(100, tmrQuibo_Timer, "tmrQuibo");
  f.tmrFlash = TimerCreate(500, tmrFlash_Timer, "tmrFlash");
  f.pctBack = SurfaceCreate(OFF_WINDOW, 0, 32, 192, Rgb{128, 64, 64}, false);
  f.tmrKeyBoard = TimerCreate(10, tmrKeyBoard_Timer, "tmrKeyBoard");
  f.pctTiles = SurfaceCreate(OFF_WINDOW, 0, 256, 352, BLACK, false);
  f.pctpicture = SurfaceCreate(OFF_WINDOW, 0, 448, 495, Rgb{0, 0, 128}, false);
  f.pctStats = SurfaceCreate(0, 520, 448, 32, BLACK, true);
  f.lblKeys = LabelCreate(f.pctStats, 0, 16, 441, 13, KEYS_TEXT, Style(SMALL, GREY, Align::Centre));
  f.pctScreen = SurfaceCreate(0, 28, 448, 495, Rgb{128, 0, 128}, false);
  f.lblPlayer = LabelCreate(f.pctScreen, 140, 312, 169, 33, "", Style(BIG, YELLOW, Align::Centre, false));
  f.lblReady = LabelCreate(f.pctScreen, 140, 264, 169, 33, "", Style(BIG, YELLOW, Align::Centre, false));
  f.lblSpeed = LabelCreate(WINDOW_ID, 4, 152, 441, 29, "VITESSE NORMALE", Style(BIG, BLUE, Align::Centre));
  f.lblPlayers = LabelCreate(WINDOW_ID, 4, 328, 441, 29, "", Style(BIG, WHITE, Align::Centre));
  f.lblCoins = LabelCreate(WINDOW_ID, 4, 468, 441, 25, "0 EURO", Style(BIG, WHITE, Align::Centre));
  f.lblQuibo = LabelCreate(WINDOW_ID, 4, 248, 441, 29, "Par VORNEK", Style(BIG, WHITE, Align::Centre));
  f.lblTitle = LabelCreate(WINDOW_ID, 4, 68, 441, 29, "ZAMPO MODIFIE", Style(BIG, YELLOW, Align::Centre));
  f.lblInsert = LabelCreate(WINDOW_ID, 4, 404, 441, 29, "INSERER DES EUROS", Style(BIG, WHITE, Align::Centre));
  f.Label3 = LabelCreate(WINDOW_ID, 0, 0, 73, 25, "SCORE", Style(SCORE, GREEN, Align::Right));
  f.lblHiscore = LabelCreate(WINDOW_ID, 176, 0, 97, 25, "0", Style(SCORE, RED, Align::Right));
  f.lblScore = LabelCreate(WINDOW_ID, 80, 0, 97, 25, "0", Style(SCORE, GREEN, Align::Left));
  f.Label1 = LabelCreate(WINDOW_ID, 252, 0, 193, 25, "MEILLEUR SCORE", Style(SCORE, RED, Align::Right));
  // In the middle of the play field, in the look of the ready label; it covers nothing of the board for
  // good: hidden, the field shows again as it was.
  f.lblPause = LabelCreate(f.pctScreen, 140, 231, 169, 33, "PAUSE", Style(BIG, YELLOW, Align::Centre, false), false);

  // The attract screen's effects run from the start.
  TimerEnable(f.tmrQuibo, true);
  TimerEnable(f.tmrFlash, true);
}

// ---- The key commands --------------------------------------------------------------------------------

bool Always() { return true; }
bool BetweenGames() { return !Game.Playing; }
bool RoomForCoin() { return Game.Coins < 99; }
bool CanStartOne() { return Game.Coins > 0 && !Game.Playing; }
bool CanStartTwo() { return Game.Coins > 1 && !Game.Playing; }
bool DuringGame() { return Game.Playing; }

void SwitchTheme() {
  Game.Modified = !Game.Modified;
  LabelSetText(frmZampo.lblTitle, Game.Modified ? "ZAMPO MODIFIE" : "ZAMPO ORIGINAL");
}

struct SpeedName {
  int16_t speed;
  const char* text;
};
constexpr SpeedName SPEED_NAMES[] = {{1, "VITESSE NORMALE"}, {2, "VITESSE TURBO!"}, {4, "VITESSE FOLLE!!"}};

void SwitchSpeed() {
  Game.Speed = static_cast<int16_t>(Game.Speed * 2);
  if (Game.Speed == 8) Game.Speed = 1;
  for (const SpeedName& name : SPEED_NAMES)
    if (name.speed == Game.Speed) LabelSetText(frmZampo.lblSpeed, name.text);
}

void InsertCoin() {
  Game.Coins += 1;
  PlaySound(SOUND_POWER_DOT, SND_ASYNC);
  ShowCoins();
}

void StartOnePlayer() {
  Game.Coins -= 1;
  Game.NumPlayers = 1;
  ShowCoins();
  StartGame();
  Game.Playing = true;
}

void StartTwoPlayers() {
  Game.Coins -= 2;
  Game.NumPlayers = 2;
  Game.CurPlayer = 0;
  Players[1].Lives = 3;
  Players[1].FreshStart = true;
  ShowCoins();
  StartGame();
  Game.Playing = true;
}

// The platform keeps whether the sound is off: a run starts with it as the player left it.
void SwitchSound() { SoundSwitchMuted(); }

// A game held for one reason or the other stops its timers; it goes on, each timer one whole interval from
// now (no catch-up of the time held), once neither reason holds it any more. "PAUSE" shows all the while.
void HoldGame(Flag& reason, bool holds) {
  FrmZampo& f = frmZampo;
  reason = holds;
  const bool held = Away.ByFocus || Away.ByKey;
  if (held == bool(Away.Holding)) return;
  Away.Holding = held;
  if (held) {
    Away.Tick = TimerEnabled(f.tmrKeyBoard);
    Away.Ready = TimerEnabled(f.tmrReady);
    TimerEnable(f.tmrKeyBoard, false);
    TimerEnable(f.tmrReady, false);
  } else {
    if (Away.Tick) TimerEnable(f.tmrKeyBoard, true);
    if (Away.Ready) TimerEnable(f.tmrReady, true);
  }
  LabelShow(f.lblPause, held);
}

// The pause key lets go only of its own hold: a game held by the window away as well stays held until the
// window is back.
void SwitchPause() { HoldGame(Away.ByKey, !Away.ByKey); }

constexpr KeyCommand KEY_COMMANDS[] = {
    {"I", "Back / Select", "insert a coin (up to 99), also during a game", {'I'}, RoomForCoin, InsertCoin},
    {"1, keypad 1", "Start", "start a one-player game (one coin)", {'1', VK_NUMPAD1}, CanStartOne, StartOnePlayer},
    {"2, keypad 2", "west button (X on most pads)", "start a two-player game (two coins)", {'2', VK_NUMPAD2},
     CanStartTwo, StartTwoPlayers},
    {"P", "left shoulder",
     "between games: switch the theme, \"ZAMPO MODIFIE\" (default) or \"ZAMPO ORIGINAL\"", {'P'}, BetweenGames,
     SwitchTheme},
    {"V", "right shoulder", "between games: switch the speed, normal, turbo, mad", {'V'}, BetweenGames, SwitchSpeed},
    {"arrow keys, keypad arrows (NumLock off)", "d-pad, left stick", "steer the Zampo", {}, nullptr, nullptr},
    {"Pause, Space", "Guide", "during a game: hold it (\"PAUSE\" shows), the same key again lets it go on",
     {VK_PAUSE, VK_SPACE}, DuringGame, SwitchPause},
    {"M", "", "sound off and on again, at any moment (the game keeps its pace)", {'M'}, Always, SwitchSound},
    {"Esc", "", "quit, at any moment (no button quits)", {VK_ESCAPE}, Always, QuitGame},
    // The window's own keys: the platform takes them before the game could see them.
    {"F11, Alt+Enter", "", "full screen and back (the window returns at its place and scale)", {}, nullptr, nullptr},
    {"F10", "", "full screen filled or pixel-perfect: at once in full screen, else for the next full screen", {},
     nullptr, nullptr},
    {"Ctrl+Plus, Ctrl+Minus", "",
     "the window one whole scale larger or smaller, up to the largest that fits (the keypad's too; not in full "
     "screen)",
     {}, nullptr, nullptr},
    {"Ctrl+0", "", "the window at the desktop's scale again (not in full screen)", {}, nullptr, nullptr},
};

}  // namespace

std::span<const KeyCommand> KeyCommands() { return KEY_COMMANDS; }

void Form_Load() {
  // The window with every control: the attract screen.
  // The icon large enough for a taskbar and Alt+Tab, which would blur up a small one.
  constexpr int ICON_SIZE = 64;
  static uint32_t icon[ICON_SIZE * ICON_SIZE];
  DrawZampoIcon(ICON_SIZE, icon);
  WindowShow(WINDOW_WIDTH, WINDOW_HEIGHT, BLACK, icon, ICON_SIZE);
  CreateControls();
  SetKeyDownHandler(Form_KeyDown);
  SetPresenceHandler(Form_Presence);
  SetStateSummary(GameSummary);
  SetFirstVersionTimers(FIRST_VERSION_TIMERS, int(std::size(FIRST_VERSION_TIMERS)));

  // Let it paint before start-up goes on.
  DoEvents();

  // The defaults.
  Game.Speed = 1;
  Game.Modified = true;
  Game.Playing = false;
  Game.HiScore = 10000;
}

void Form_KeyDown(int16_t keyCode, int16_t /*shift*/) {
  // A key belongs to one command at most; after QuitGame nothing else may run.
  for (const KeyCommand& command : KEY_COMMANDS)
    for (int16_t code : command.codes)
      if (code != 0 && code == keyCode) {
        if (command.allowed()) command.action();
        return;
      }
}

void Form_Presence(bool present) {
  if (!present && !Game.Playing) return;  // the attract screen goes on while away
  HoldGame(Away.ByFocus, !present);
}

std::string GameSummary() {
  auto player = [](const PlayerInfo& p) {
    return std::to_string(p.Score) + "/" + std::to_string(p.Lives) + "/" + std::to_string(p.Level) + "/" +
           std::to_string(p.DotsLeft);
  };
  // The boards, both players', as one number: FNV-1a over every cell.
  uint32_t boards = 2166136261u;
  for (const auto& row : Maze)
    for (const MazeCell& cell : row)
      for (int16_t v : {cell.Content, cell.SavedContent}) boards = (boards ^ uint32_t(uint16_t(v))) * 16777619u;
  std::string ghosts;
  // g++ 12 at -O3 warns here of a memcpy of 2^63 bytes that may overlap (-Wrestrict): a known false alarm
  // of g++ on its own inlined string code, where a literal is put before a temporary string. Silenced for
  // g++ only (clang has no such warning), and only on this line.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
  for (int i = 1; i <= 4; ++i) ghosts += " " + std::to_string(Ghosts[i].X) + "," + std::to_string(Ghosts[i].Y);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  return "score/lives/level/dots " + player(Player) + " players " + player(Players[0]) + " " + player(Players[1]) +
         " turn " + std::to_string(Game.CurPlayer) + " of " + std::to_string(Game.NumPlayers) + " playing " +
         std::to_string(Game.Playing) + " hiscore " + std::to_string(Game.HiScore) + " coins " +
         std::to_string(Game.Coins) + " speed " + std::to_string(Game.Speed) + " theme " +
         std::to_string(Game.Modified) + " zampo " + std::to_string(Player.X) + "," + std::to_string(Player.Y) +
         " ghosts" + ghosts + " boards " + std::to_string(boards);
}

void ShowCoins() {
  LabelSetText(frmZampo.lblCoins,
               Game.Coins == 1 ? std::string("1 EURO") : std::to_string(Game.Coins) + " EUROS");
  LabelSetText(frmZampo.lblPlayers, Game.Coins == 0 ? "" : Game.Coins == 1 ? "1 JOUEUR" : "1 OU 2 JOUEURS");
}

void tmrFlash_Timer() {
  FlashOn = !FlashOn;
  LabelSetColour(frmZampo.lblInsert, FlashOn ? BLACK : WHITE);
}

void tmrQuibo_Timer() {
  // Three draws in this order: red, green, blue.
  auto component = [] { return static_cast<uint8_t>(std::nearbyint(Rnd() * 255)); };
  const uint8_t red = component();
  const uint8_t green = component();
  const uint8_t blue = component();
  LabelSetColour(frmZampo.lblQuibo, Rgb{red, green, blue});
}

void QuitGame() { WindowUnload(); }
