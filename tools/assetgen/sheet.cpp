// The sprite sheet of each theme. Cells and masks stand where the game's drawing code reads them:
// ghosts and their shared body masks in the top band, the Zampo's four directions and mouth frames below,
// then the eight bonus fruits, then the dot and the power dot.
#include <array>
#include <cmath>
#include <cstdlib>

#include "shared/maze_layout.h"
#include "shared/sheet_layout.h"
#include "tools/assetgen/sprite.h"

namespace {

// Directions as the game numbers them: 0 up, 1 down, 2 left, 3 right.
constexpr int DIR_X[4] = {0, 0, -1, 1};
constexpr int DIR_Y[4] = {-1, 1, 0, 0};

// How a theme draws a ghost's eyes: two whites side by side, a pupil in each that sits at the side of the
// white it looks to, and the whites themselves leaning the same way.
struct EyeStyle {
  int width, height;        // of one white
  int leftX, rightX, top;   // top-left corners of the whites when looking straight out
  int lean;                 // how far the whites move towards where the ghost goes
  int pupilWidth, pupilHeight;
  bool oval;                // oval whites; else rectangles with their corners cut
  uint32_t white, whiteShade, pupil, glint;  // glint: a highlight in the pupil, or 0 for none
};

// The frightened ghost's face: two small eyes and a wavering mouth, nudged towards where it goes.
struct FrightFace {
  int eyeSize, eyeLeftX, eyeRightX, eyeTop;
  int mouthLeft, mouthRight, mouthTop;
  uint32_t colour;
};

struct Look {
  Finish finish;
  bool (*ghostBody)(int x, int y);
  std::array<Ramp, 4> ghosts;  // ghosts 1..4
  Ramp frightened;
  FrightFace frightFace;
  EyeStyle eyes;
  Ramp zampo;
  float zampoRadius;
  std::array<float, 4> mouthDegrees;  // half the mouth's opening for frames 0..3
  bool zampoEye;
  Ramp dot, powerDot;
  bool arcadeDots;  // a square dot and a round power dot; else a diamond and a smaller orb
};

// The arcade ghost: a dome over straight sides and a skirt of four pointed feet.
bool ArcadeGhost(int x, int y) {
  float fx = x + 0.5f - 16.0f, fy = y + 0.5f;
  if (fy < 16.0f) return fx * fx + (fy - 16.0f) * (fy - 16.0f) < 14.0f * 14.0f;
  if (std::abs(fx) >= 14.0f) return false;
  static constexpr int FOOT_BOTTOM[7] = {26, 27, 28, 29, 28, 27, 26};
  return y <= FOOT_BOTTOM[(x - 2) % 7];
}

// Our own ghost: a rounder head on sides that flare a little, and three round lobes below.
bool JellyGhost(int x, int y) {
  float fx = x + 0.5f - 16.0f, fy = y + 0.5f;
  constexpr float HEAD_Y = 14.5f, HEAD = 12.0f;
  if (fy < HEAD_Y) return fx * fx + (fy - HEAD_Y) * (fy - HEAD_Y) < HEAD * HEAD;
  float half = HEAD + (fy - HEAD_Y) * 0.17f;
  if (std::abs(fx) >= half) return false;
  constexpr float LOBE = 14.0f / 3.0f, LOBE_TOP = 24.5f;
  if (fy < LOBE_TOP) return true;
  float centre = std::round((fx + 14.0f - LOBE) / (2 * LOBE)) * (2 * LOBE) - 14.0f + LOBE;
  float dx = fx - centre, dy = fy - LOBE_TOP;
  return dx * dx + dy * dy < LOBE * LOBE;
}

constexpr Look ORIGINAL_LOOK{
    Finish{false, 5.0f, 0.30f, 0.93f, 2.0f},
    ArcadeGhost,
    {{Ramp{Rgb(120, 0, 0), Rgb(200, 0, 0), Rgb(255, 0, 0), Rgb(255, 96, 96), Rgb(255, 96, 96)},
      Ramp{Rgb(130, 60, 100), Rgb(230, 140, 190), Rgb(255, 184, 255), Rgb(255, 224, 255), Rgb(255, 224, 255)},
      Ramp{Rgb(0, 90, 110), Rgb(0, 190, 210), Rgb(0, 255, 255), Rgb(170, 255, 255), Rgb(170, 255, 255)},
      Ramp{Rgb(130, 70, 0), Rgb(220, 140, 50), Rgb(255, 184, 82), Rgb(255, 220, 160), Rgb(255, 220, 160)}}},
    Ramp{Rgb(0, 0, 120), Rgb(20, 20, 190), Rgb(33, 33, 255), Rgb(110, 110, 255), Rgb(110, 110, 255)},
    FrightFace{4, 10, 18, 11, 6, 25, 19, Rgb(255, 184, 174)},
    EyeStyle{8, 10, 7, 17, 7, 2, 4, 4, false, Rgb(255, 255, 255), Rgb(222, 222, 255), Rgb(33, 33, 255), 0},
    Ramp{Rgb(200, 170, 0), Rgb(230, 210, 0), Rgb(255, 255, 0), Rgb(255, 255, 150), Rgb(255, 255, 150)},
    13.0f,
    {0.0f, 20.0f, 36.0f, 50.0f},
    false,
    Ramp{Rgb(255, 184, 174), Rgb(255, 184, 174), Rgb(255, 184, 174), Rgb(255, 184, 174), Rgb(255, 184, 174)},
    Ramp{Rgb(200, 130, 120), Rgb(230, 160, 150), Rgb(255, 184, 174), Rgb(255, 220, 212), Rgb(255, 220, 212)},
    true};

constexpr Look MODIFIED_LOOK{
    Finish{true, 0.0f, 0.40f, 0.84f, 0.965f},
    JellyGhost,
    {{Ramp{Rgb(90, 0, 30), Rgb(180, 10, 50), Rgb(235, 40, 80), Rgb(255, 120, 140), Rgb(255, 210, 220)},
      Ramp{Rgb(60, 20, 110), Rgb(120, 60, 210), Rgb(170, 100, 255), Rgb(210, 170, 255), Rgb(240, 225, 255)},
      Ramp{Rgb(20, 80, 10), Rgb(60, 160, 30), Rgb(120, 225, 50), Rgb(190, 255, 120), Rgb(235, 255, 210)},
      Ramp{Rgb(110, 50, 0), Rgb(210, 110, 0), Rgb(255, 160, 20), Rgb(255, 205, 100), Rgb(255, 240, 200)}}},
    Ramp{Rgb(70, 80, 150), Rgb(150, 160, 220), Rgb(205, 212, 250), Rgb(235, 240, 255), Rgb(255, 255, 255)},
    FrightFace{3, 11, 18, 11, 7, 24, 19, Rgb(40, 40, 140)},
    EyeStyle{9, 10, 6, 17, 8, 2, 4, 5, true, Rgb(255, 255, 255), Rgb(200, 210, 230), Rgb(16, 16, 40), Rgb(170, 200, 255)},
    Ramp{Rgb(150, 70, 0), Rgb(235, 150, 0), Rgb(255, 205, 20), Rgb(255, 240, 110), Rgb(255, 255, 225)},
    13.0f,
    {0.0f, 20.0f, 36.0f, 52.0f},
    true,
    Ramp{Rgb(140, 90, 0), Rgb(220, 160, 30), Rgb(255, 215, 80), Rgb(255, 245, 190), Rgb(255, 255, 255)},
    Ramp{Rgb(120, 0, 60), Rgb(210, 30, 110), Rgb(255, 70, 150), Rgb(255, 160, 200), Rgb(255, 240, 248)},
    false};

const Look& LookOf(Theme theme) { return theme == Theme::Original ? ORIGINAL_LOOK : MODIFIED_LOOK; }

Sprite BodyOutline(const Look& look) {
  Sprite outline = MakeSprite(CELL);
  for (int y = 0; y < CELL; ++y)
    for (int x = 0; x < CELL; ++x)
      if (look.ghostBody(x, y)) Plot(outline, x, y, WHITE_RGB);
  return outline;
}

// Eyes are kept inside the body's outline even when they lean to its edge: the body mask is all that the
// game draws them through.
void PaintEyes(Sprite& sprite, const Look& look, int dir) {
  const EyeStyle& e = look.eyes;
  for (int leftX : {e.leftX, e.rightX}) {
    int wx = leftX + DIR_X[dir] * e.lean, wy = e.top + DIR_Y[dir] * e.lean;
    Shape white;
    if (e.oval) {
      white = Ellipse(wx + e.width * 0.5f, wy + e.height * 0.5f, e.width * 0.5f, e.height * 0.5f);
    } else {
      white = [=](int x, int y) {
        bool inX = x >= wx && x < wx + e.width, inY = y >= wy && y < wy + e.height;
        bool corner = (x == wx || x == wx + e.width - 1) && (y == wy || y == wy + e.height - 1);
        return inX && inY && !corner;
      };
    }
    white = [white, body = look.ghostBody](int x, int y) { return white(x, y) && body(x, y); };
    // The white is shaded along its lower edge, away from the light.
    for (int y = 0; y < CELL; ++y)
      for (int x = 0; x < CELL; ++x)
        if (white(x, y)) Plot(sprite, x, y, white(x, y + 1) ? e.white : e.whiteShade);

    int px = wx + (e.width - e.pupilWidth) / 2 + DIR_X[dir] * ((e.width - e.pupilWidth + 1) / 2);
    int py = wy + (e.height - e.pupilHeight) / 2 + DIR_Y[dir] * ((e.height - e.pupilHeight + 1) / 2);
    bool glinted = !e.glint;  // the glint takes the pupil's first pixel, its top left
    for (int y = py; y < py + e.pupilHeight; ++y)
      for (int x = px; x < px + e.pupilWidth; ++x)
        if (white(x, y)) {
          Plot(sprite, x, y, glinted ? e.pupil : e.glint);
          glinted = true;
        }
  }
}

Sprite DrawGhost(const Look& look, const Ramp& ramp, int dir) {
  Sprite ghost = MakeSprite(CELL);
  PaintShape(ghost, look.ghostBody, ramp, look.finish);
  PaintEyes(ghost, look, dir);
  return ghost;
}

Sprite DrawFrightened(const Look& look, int dir) {
  Sprite ghost = MakeSprite(CELL);
  PaintShape(ghost, look.ghostBody, look.frightened, look.finish);
  const FrightFace& f = look.frightFace;
  int dx = DIR_X[dir], dy = DIR_Y[dir];
  for (int eyeX : {f.eyeLeftX, f.eyeRightX})
    for (int y = 0; y < f.eyeSize; ++y)
      for (int x = 0; x < f.eyeSize; ++x) Plot(ghost, eyeX + x + dx, f.eyeTop + y + dy, f.colour);
  // A zigzag mouth, two pixels thick, its teeth three pixels apart.
  for (int x = f.mouthLeft; x <= f.mouthRight; ++x) {
    int phase = (x - f.mouthLeft) % 6;
    int y = f.mouthTop + (phase < 3 ? phase : 6 - phase) - 1;
    Plot(ghost, x + dx, y + dy, f.colour);
    Plot(ghost, x + dx, y + dy + 1, f.colour);
  }
  return ghost;
}

Sprite DrawEyesOnly(const Look& look, int dir) {
  Sprite eyes = MakeSprite(CELL);
  PaintEyes(eyes, look, dir);
  return eyes;
}

// The Zampo is drawn facing right and turned for the other directions; the eye stays on top for left and
// right and on the left for up and down, so that it never lands in the mouth.
Sprite DrawZampo(const Look& look, int dir, int frame) {
  // A pair of our own: std::pair's passing changed between GCC versions on arm64, which g++ notes there at
  // every function that returns one.
  struct Along {
    float u, v;
  };
  auto toFacingRight = [dir](float u, float v) -> Along {
    switch (dir) {
      case 0: return {-v, u};   // up
      case 1: return {v, u};    // down
      case 2: return {-u, v};   // left
      default: return {u, v};   // right
    }
  };
  const float radius = look.zampoRadius, half = look.mouthDegrees[frame] * 3.14159265f / 180.0f;
  // The ball is lit whole, so the mouth reads as a bite out of it.
  Shape mouthless = [=](int x, int y) {
    auto [u, v] = toFacingRight(x + 0.5f - 16.0f, y + 0.5f - 16.0f);
    return half <= 0 || u <= 0 || std::atan2(std::abs(v), u) > half;
  };
  Sprite zampo = MakeSprite(CELL);
  PaintShape(zampo, Ellipse(16.0f, 16.0f, radius, radius), look.zampo, look.finish, mouthless);
  if (look.zampoEye) {
    // The eye's place turns with the Zampo, but the eye itself stays upright, lit from the top left.
    // Facing up or down the eye sits a little further back, clear of the mouth's edge.
    constexpr float EYE_ALONG = 1.5f, EYE_BACK = -1.0f, EYE_ABOVE = -8.0f;  // from the middle
    float cx = EYE_ALONG, cy = EYE_ABOVE;
    if (dir == 0) cx = EYE_ABOVE, cy = -EYE_BACK;
    if (dir == 1) cx = EYE_ABOVE, cy = EYE_BACK;
    if (dir == 2) cx = -EYE_ALONG;
    int left = int(std::lround(16.0f + cx - 1.5f)), top = int(std::lround(16.0f + cy - 2.0f));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 3; ++x) {
        bool cutCorner = y == 3 && x != 1;
        if (!cutCorner) Plot(zampo, left + x, top + y, x == 0 && y == 0 ? WHITE_RGB : Rgb(24, 12, 0));
      }
  }
  return zampo;
}

Sprite DrawDot(const Look& look, bool power) {
  Sprite dot = MakeSprite(TILE);
  if (power) {
    PaintShape(dot, Ellipse(8.0f, 8.0f, look.arcadeDots ? 7.3f : 6.3f, look.arcadeDots ? 7.3f : 6.3f), look.powerDot,
               look.finish);
  } else if (look.arcadeDots) {
    FillShape(dot, [](int x, int y) { return x >= 6 && x <= 9 && y >= 6 && y <= 9; }, look.dot.base);
  } else {
    PaintShape(dot, [](int x, int y) { return std::abs(x - 7.5f) + std::abs(y - 7.5f) < 3.6f; }, look.dot,
               Finish{false, 0.0f, 0.35f, 0.75f, 0.95f});
  }
  return dot;
}

}  // namespace

Picture DrawSpriteSheet(Theme theme) {
  const Look& look = LookOf(theme);
  Picture sheet = MakePicture(SHEET_WIDTH, SHEET_HEIGHT);

  // Ghost band: the four ghosts, the frightened ghost and the eyes, one row per direction, and the two
  // masks of that row. All five bodies of a row share the row's body mask, so they share one outline.
  Sprite outline = BodyOutline(look);
  for (int dir = 0; dir < 4; ++dir) {
    const int y = DirCellY(dir);
    for (int n = 1; n <= 4; ++n) PutPicture(sheet, GhostCellX(n), y, DrawGhost(look, look.ghosts[n - 1], dir));
    PutPicture(sheet, FRIGHT_X, y, DrawFrightened(look, dir));
    Sprite eyes = DrawEyesOnly(look, dir);
    PutPicture(sheet, EYES_X, y, eyes);
    PutMask(sheet, BODY_MASK_X, y, outline);
    PutMask(sheet, EYES_MASK_X, y, eyes);
  }

  // The Zampo: column = direction, row = mouth frame.
  for (int dir = 0; dir < 4; ++dir)
    for (int frame = 0; frame < 4; ++frame) {
      Sprite zampo = DrawZampo(look, dir, frame);
      PutPicture(sheet, ZampoCellX(dir), ZampoCellY(frame), zampo);
      PutMask(sheet, ZampoCellX(dir) + MASK_OFFSET, ZampoCellY(frame), zampo);
    }

  for (int level = 1; level <= 8; ++level) {
    Sprite fruit = DrawFruit(theme, level);
    PutPicture(sheet, FruitCellX(level), FruitCellY(level), fruit);
    PutMask(sheet, FruitCellX(level) + MASK_OFFSET, FruitCellY(level), fruit);
  }

  for (bool power : {false, true}) {
    Sprite dot = DrawDot(look, power);
    const int x = power ? POWER_X : DOT_X;
    PutPicture(sheet, x, DOT_Y, dot);
    PutMask(sheet, x, DOT_MASK_Y, dot);
  }
  return sheet;
}
