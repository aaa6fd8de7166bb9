// The bonus fruits of levels 1..8. The arcade theme keeps the classic fruit stall; ours has fruits of its
// own, outlined and more richly shaded, so a player sees at a glance which theme a level belongs to.
#include <cmath>

#include "tools/assetgen/sprite.h"

namespace {

constexpr float PI = 3.14159265358979f;

constexpr Ramp RED{Rgb(100, 0, 10), Rgb(190, 10, 25), Rgb(240, 30, 35), Rgb(255, 110, 100), Rgb(255, 230, 220)};
constexpr Ramp DEEP_RED{Rgb(80, 0, 20), Rgb(150, 10, 40), Rgb(200, 25, 55), Rgb(240, 90, 110), Rgb(255, 215, 220)};
constexpr Ramp LEAF{Rgb(20, 70, 10), Rgb(40, 130, 20), Rgb(70, 185, 40), Rgb(140, 225, 80), Rgb(210, 255, 170)};
constexpr Ramp STEM{Rgb(60, 30, 10), Rgb(110, 60, 20), Rgb(150, 90, 40), Rgb(190, 130, 70), Rgb(220, 170, 110)};
constexpr Ramp ORANGE{Rgb(120, 50, 0), Rgb(220, 110, 0), Rgb(255, 150, 20), Rgb(255, 200, 90), Rgb(255, 240, 200)};
constexpr Ramp MELON{Rgb(20, 70, 20), Rgb(60, 150, 40), Rgb(110, 200, 60), Rgb(170, 235, 110), Rgb(230, 255, 200)};
constexpr Ramp GRAPE{Rgb(40, 10, 60), Rgb(90, 30, 130), Rgb(140, 60, 190), Rgb(190, 130, 235), Rgb(240, 220, 255)};
constexpr Ramp BANANA{Rgb(120, 90, 0), Rgb(220, 180, 20), Rgb(255, 225, 60), Rgb(255, 245, 150), Rgb(255, 255, 220)};
constexpr Ramp PEAR{Rgb(80, 100, 10), Rgb(160, 180, 30), Rgb(205, 220, 60), Rgb(235, 245, 140), Rgb(255, 255, 220)};
constexpr Ramp LEMON{Rgb(130, 110, 0), Rgb(225, 200, 0), Rgb(255, 240, 40), Rgb(255, 250, 150), Rgb(255, 255, 230)};
constexpr Ramp PLUM{Rgb(40, 0, 50), Rgb(90, 20, 110), Rgb(130, 40, 160), Rgb(180, 100, 210), Rgb(230, 200, 250)};
constexpr Ramp PEACH{Rgb(130, 50, 20), Rgb(230, 120, 70), Rgb(255, 170, 110), Rgb(255, 210, 160), Rgb(255, 245, 225)};
constexpr Ramp BLUSH{Rgb(130, 20, 30), Rgb(210, 60, 60), Rgb(240, 100, 90), Rgb(255, 150, 130), Rgb(255, 220, 210)};
constexpr Ramp RIND{Rgb(10, 60, 20), Rgb(30, 120, 40), Rgb(60, 170, 60), Rgb(120, 210, 100), Rgb(200, 245, 180)};
constexpr Ramp FLESH{Rgb(150, 10, 40), Rgb(220, 40, 60), Rgb(255, 80, 90), Rgb(255, 140, 140), Rgb(255, 210, 210)};
constexpr Ramp PINEAPPLE{Rgb(110, 60, 0), Rgb(200, 130, 10), Rgb(240, 180, 30), Rgb(255, 220, 100), Rgb(255, 245, 200)};
constexpr Ramp KIWI_SKIN{Rgb(60, 35, 10), Rgb(110, 70, 30), Rgb(140, 95, 45), Rgb(170, 125, 70), Rgb(200, 160, 100)};
constexpr Ramp KIWI{Rgb(40, 100, 10), Rgb(110, 180, 30), Rgb(150, 215, 50), Rgb(190, 240, 100), Rgb(235, 255, 190)};
constexpr Ramp STAR{Rgb(130, 100, 0), Rgb(230, 180, 0), Rgb(255, 220, 40), Rgb(255, 245, 140), Rgb(255, 255, 235)};

constexpr uint32_t SEED_DARK = Rgb(30, 20, 20), SEED_LIGHT = Rgb(255, 240, 120), CREAM = Rgb(240, 250, 200);

using Recipe = void (*)(Sprite&, const Finish&);

// Repaints the part of a fruit inside 'area' in another material, keeping its light and shade.
void Tint(Sprite& s, const Shape& area, const Ramp& from, const Ramp& to) {
  for (int y = 0; y < s.size; ++y)
    for (int x = 0; x < s.size; ++x) {
      if (!Covers(s, x, y) || !area(x, y)) continue;
      uint32_t& c = s.colour[size_t(y) * s.size + x];
      if (c == from.shadow) c = to.shadow;
      else if (c == from.base) c = to.base;
      else if (c == from.light) c = to.light;
    }
}

void Cherry(Sprite& s, const Finish& f) {
  PaintShape(s, Segment(11, 17, 18, 4.5f, 0.9f), STEM, f);
  PaintShape(s, Segment(21.5f, 15, 18, 4.5f, 0.9f), STEM, f);
  PaintShape(s, Ellipse(22, 7, 4, 1.8f, -25), LEAF, f);
  PaintShape(s, Ellipse(21.5f, 20.5f, 5.7f, 5.7f), RED, f);
  PaintShape(s, Ellipse(10.5f, 22.5f, 5.7f, 5.7f), RED, f);
}

void Strawberry(Sprite& s, const Finish& f) {
  Shape berry = Union(Ellipse(16, 14.5f, 10.5f, 6.5f), Ellipse(16, 18.5f, 8, 9.5f));
  PaintShape(s, berry, RED, f);
  for (int y = 11; y < 28; y += 3)
    for (int x = 7 + (y / 3) % 2 * 2; x < 26; x += 4)
      if (berry(x - 1, y) && berry(x + 1, y) && berry(x, y + 1) && berry(x, y - 1)) Plot(s, x, y, SEED_LIGHT);
  PaintShape(s, Ellipse(11.5f, 9, 4.5f, 1.8f, 20), LEAF, f);
  PaintShape(s, Ellipse(20.5f, 9, 4.5f, 1.8f, -20), LEAF, f);
  PaintShape(s, Ellipse(16, 9, 2, 3), LEAF, f);
  PaintShape(s, Segment(16, 7, 16.5f, 3, 1), STEM, f);
}

void Orange(Sprite& s, const Finish& f) {
  PaintShape(s, Ellipse(16, 18, 11, 10.5f), ORANGE, f);
  PaintShape(s, Segment(16, 9, 16.5f, 5, 1), STEM, f);
  PaintShape(s, Ellipse(21, 6.5f, 4.5f, 2, -25), LEAF, f);
}

void Apple(Sprite& s, const Finish& f) {
  PaintShape(s, Union(Ellipse(12, 18.5f, 8.5f, 9.5f), Ellipse(20, 18.5f, 8.5f, 9.5f)), RED, f);
  PaintShape(s, Segment(15.5f, 10, 17.5f, 4, 1), STEM, f);
  PaintShape(s, Ellipse(22, 6.5f, 4.5f, 2, -30), LEAF, f);
}

// A round melon with dark stripes running from stalk to base.
void Melon(Sprite& s, const Finish& f) {
  const float cx = 16, cy = 17.5f, rx = 11.5f, ry = 10.5f;
  PaintShape(s, Ellipse(cx, cy, rx, ry), MELON, f);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      float u = (x + 0.5f - cx) / rx, v = (y + 0.5f - cy) / ry;
      if (u * u + v * v >= 0.8f) continue;
      float across = u / std::sqrt(1.0f - v * v);  // -1..1 across the melon at this height
      float stripe = std::abs(std::fmod(across * 2.0f + 2.25f, 1.0f) - 0.5f);
      if (stripe < 0.12f) Plot(s, x, y, MELON.outline);
    }
  PaintShape(s, Segment(16, 8, 17, 4, 1), STEM, f);
}

// Each grape is outlined even in the arcade style, or the bunch would melt into one blob.
void Grapes(Sprite& s, const Finish& f) {
  constexpr float BUNCH[][2] = {{9.5f, 11}, {16, 10}, {22.5f, 11}, {12.5f, 16}, {19.5f, 16}, {6.5f, 16.5f},
                                {25.5f, 16.5f}, {9.5f, 21.5f}, {16, 21}, {22.5f, 21.5f}, {12.5f, 26}, {19.5f, 26}};
  PaintShape(s, Segment(16, 8, 15, 3, 1), STEM, f);
  PaintShape(s, Ellipse(20, 5, 4, 1.8f, -20), LEAF, f);
  Finish outlined = f;
  outlined.outline = true;
  for (auto [x, y] : BUNCH) PaintShape(s, Ellipse(x, y, 3.9f, 3.9f), GRAPE, outlined);
}

// A curved banana: a band along an arc, thickest in its middle, a stalk at one end and a tip at the other.
void Banana(Sprite& s, const Finish& f) {
  constexpr float CX = 15.5f, CY = 6.0f, R = 14.0f, FROM = -1.1f, TO = 0.85f;
  Shape fruit = [=](int x, int y) {
    float dx = x + 0.5f - CX, dy = y + 0.5f - CY;
    float a = std::atan2(dx, dy);
    if (a < FROM || a > TO) return false;
    float half = 1.0f + 3.8f * std::sin(PI * (a - FROM) / (TO - FROM));
    return std::abs(std::hypot(dx, dy) - R) < half;
  };
  PaintShape(s, fruit, BANANA, f);
  float ex = CX + R * std::sin(TO), ey = CY + R * std::cos(TO);
  PaintShape(s, Segment(ex - 0.5f, ey + 0.5f, ex + 0.66f * 4, ey - 0.75f * 4, 1.3f), STEM, f);
  PaintShape(s, Ellipse(CX + R * std::sin(FROM) + 0.5f, CY + R * std::cos(FROM), 1.4f, 1.4f), STEM, f);
}

void Pear(Sprite& s, const Finish& f) {
  PaintShape(s, Union(Ellipse(16, 21, 9, 8), Ellipse(16, 13, 5.5f, 7)), PEAR, f);
  PaintShape(s, Segment(16, 7, 17, 3, 1), STEM, f);
  PaintShape(s, Ellipse(20.5f, 5, 3.5f, 1.6f, -25), LEAF, f);
}

void Lemon(Sprite& s, const Finish& f) {
  Shape lemon = Union(Ellipse(16, 17, 10.5f, 8, -25), Ellipse(16, 17, 14, 3, -25));
  PaintShape(s, lemon, LEMON, f);
  PaintShape(s, Ellipse(20, 7, 4.5f, 2, -40), LEAF, f);
}

void Plum(Sprite& s, const Finish& f) {
  PaintShape(s, Ellipse(16, 18, 10, 10.5f), PLUM, f);
  for (int y = 10; y < 26; ++y) {
    float x = 17 - 2.5f * std::sin((y - 10) / 16.0f * PI);
    Plot(s, int(x), y, PLUM.shadow);
  }
  PaintShape(s, Segment(16, 9, 15, 4, 1), STEM, f);
}

void Peach(Sprite& s, const Finish& f) {
  Shape peach = Union(Ellipse(12.5f, 18.5f, 9, 9.5f), Ellipse(19.5f, 18.5f, 9, 9.5f));
  PaintShape(s, peach, PEACH, f);
  Tint(s, Ellipse(21.5f, 21.5f, 6.5f, 6), PEACH, BLUSH);
  PaintShape(s, Segment(16, 10, 16.5f, 5, 1), STEM, f);
  PaintShape(s, Ellipse(11, 6.5f, 4.5f, 2, 25), LEAF, f);
}

void Watermelon(Sprite& s, const Finish& f) {
  auto bowl = [](float r) { return Shape([=](int x, int y) { return y >= 11 && Ellipse(16, 10, r, r)(x, y); }); };
  PaintShape(s, bowl(14.5f), RIND, f);
  PaintShape(s, bowl(12), FLESH, f);
  for (int y = 11; y <= 12; ++y)
    for (int x = 0; x < 32; ++x)
      if (bowl(12)(x, y) && !bowl(11)(x, y + 2)) Plot(s, x, y, FLESH.light);
  constexpr int SEEDS[][2] = {{10, 14}, {16, 15}, {22, 14}, {13, 18}, {19, 18}, {16, 21}};
  for (auto [x, y] : SEEDS) {
    Plot(s, x, y, SEED_DARK);
    Plot(s, x, y + 1, SEED_DARK);
  }
}

void Pineapple(Sprite& s, const Finish& f) {
  constexpr float CROWN[][3] = {{16, 4, 0}, {11.5f, 6, -35}, {20.5f, 6, 35}, {13.5f, 4.5f, -15}, {18.5f, 4.5f, 15}};
  for (auto [x, y, a] : CROWN) PaintShape(s, Ellipse(x, y + 3, 1.8f, 5.5f, a), LEAF, f);
  Shape body = Ellipse(16, 20.5f, 8.5f, 9.5f);
  PaintShape(s, body, PINEAPPLE, f);
  for (int y = 12; y < 31; ++y)
    for (int x = 8; x < 25; ++x)
      if (((x + y) % 5 == 0 || (x - y + 40) % 5 == 0) && body(x - 1, y) && body(x + 1, y) && body(x, y + 1))
        Plot(s, x, y, PINEAPPLE.shadow);
}

void Kiwi(Sprite& s, const Finish& f) {
  PaintShape(s, Ellipse(16, 16.5f, 12, 11), KIWI_SKIN, f);
  PaintShape(s, Ellipse(16, 16.5f, 9.5f, 8.5f), KIWI, Finish{false, f.roundness, 0.2f, 0.9f, 2.0f});
  FillShape(s, Ellipse(16, 16.5f, 3, 2.5f), CREAM);
  for (int k = 0; k < 10; ++k) {
    float a = k * 2 * PI / 10;
    Plot(s, int(16 + 5.5f * std::cos(a)), int(16.5f + 5 * std::sin(a)), SEED_DARK);
  }
}

void Pomegranate(Sprite& s, const Finish& f) {
  PaintShape(s, Ellipse(16, 19, 10.5f, 10), DEEP_RED, f);
  Shape crown = [](int x, int y) {
    if (y < 4 || y > 9 || x < 13 || x > 18) return false;
    return y >= 7 || x == 13 || x == 18 || x == 15 || x == 16;
  };
  PaintShape(s, crown, DEEP_RED, f);
}

void StarFruit(Sprite& s, const Finish& f) {
  Shape star = [](int x, int y) {
    float dx = x + 0.5f - 16, dy = y + 0.5f - 17;
    float a = std::atan2(dy, dx) + PI / 2 + 2 * PI;  // 0 points straight up
    float fromValley = std::abs(std::fmod(a, 2 * PI / 5) - PI / 5) / (PI / 5);  // 0 between points, 1 at one
    return std::hypot(dx, dy) < 6.0f + 8.0f * std::pow(fromValley, 1.6f);
  };
  PaintShape(s, star, STAR, f);
}

constexpr Recipe ARCADE_FRUITS[8] = {Cherry, Strawberry, Orange, Apple, Melon, Grapes, Banana, Pear};
constexpr Recipe OUR_FRUITS[8] = {Lemon, Plum, Peach, Watermelon, Pineapple, Kiwi, Pomegranate, StarFruit};

}  // namespace

Sprite DrawFruit(Theme theme, int level) {
  Sprite fruit = MakeSprite(32);
  if (theme == Theme::Original) ARCADE_FRUITS[level - 1](fruit, Finish{false, 0.0f, 0.30f, 0.88f, 0.97f});
  else OUR_FRUITS[level - 1](fruit, Finish{true, 0.0f, 0.38f, 0.84f, 0.96f});
  return fruit;
}
