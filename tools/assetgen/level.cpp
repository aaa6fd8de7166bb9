// The maze picture of each theme, drawn from the layout table: walls only, on the 16-pixel tile grid, and
// nothing coloured in a tile that is not a wall (the game wipes an eaten dot by copying its tile from here).
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "shared/maze_layout.h"
#include "tools/assetgen/assetgen.h"

namespace {

constexpr int WIDTH = TILE * MAZE_COLS, HEIGHT = TILE * MAZE_ROWS;

// Regions reach this far past the picture, so that walls at its edges erode as if they went on.
constexpr int MARGIN = 16;

enum class TileKind { Corridor, Outside, HouseInside, Wall };

// What every tile is, found from the layout alone: corridors are the open tiles the player can reach from
// its start, the outside pockets are the other open tiles that touch the picture's edge, the ghost house
// is what stays enclosed. Walls are split into connected blocks; the outer wall is made of the blocks that
// reach the picture's edge (the tunnel cuts it in two).
struct MazeMap {
  std::array<std::array<TileKind, MAZE_COLS>, MAZE_ROWS> kind{};
  std::array<std::array<int, MAZE_COLS>, MAZE_ROWS> block{};  // wall block number, -1 for open tiles
  std::vector<bool> outer;                              // by block number
  int houseBlock = -1;

  bool Outer(int b) const { return b >= 0 && outer[size_t(b)]; }
};

bool Inside(int r, int c) { return r >= 0 && r < MAZE_ROWS && c >= 0 && c < MAZE_COLS; }

constexpr int STEP_R[4] = {-1, 1, 0, 0};
constexpr int STEP_C[4] = {0, 0, -1, 1};

// Marks every tile reachable from (r, c) through tiles that 'joins' accepts.
template <typename Joins, typename Mark>
void Flood(int r, int c, Joins joins, Mark mark) {
  std::vector<std::pair<int, int>> todo{{r, c}};
  while (!todo.empty()) {
    auto [tr, tc] = todo.back();
    todo.pop_back();
    if (!Inside(tr, tc) || !joins(tr, tc)) continue;
    mark(tr, tc);
    for (int d = 0; d < 4; ++d) todo.push_back({tr + STEP_R[d], tc + STEP_C[d]});
  }
}

MazeMap AnalyseMaze() {
  MazeMap map;
  std::array<std::array<bool, MAZE_COLS>, MAZE_ROWS> known{};
  auto wall = [](int r, int c) { return MazeRows[r][c] == 'W'; };

  constexpr int START_ROW = 23, START_COLUMN = 13;  // the player's start tile
  Flood(START_ROW, START_COLUMN, [&](int r, int c) { return !wall(r, c) && !known[r][c]; },
        [&](int r, int c) { map.kind[r][c] = TileKind::Corridor; known[r][c] = true; });
  for (int r = 0; r < MAZE_ROWS; ++r)
    for (int c = 0; c < MAZE_COLS; ++c)
      if (r == 0 || c == 0 || r == MAZE_ROWS - 1 || c == MAZE_COLS - 1)
        Flood(r, c, [&](int tr, int tc) { return !wall(tr, tc) && !known[tr][tc]; },
              [&](int tr, int tc) { map.kind[tr][tc] = TileKind::Outside; known[tr][tc] = true; });

  int blocks = 0;
  for (int r = 0; r < MAZE_ROWS; ++r)
    for (int c = 0; c < MAZE_COLS; ++c) {
      map.block[r][c] = -1;
      if (wall(r, c)) map.kind[r][c] = TileKind::Wall;
      else if (!known[r][c]) map.kind[r][c] = TileKind::HouseInside;
    }
  for (int r = 0; r < MAZE_ROWS; ++r)
    for (int c = 0; c < MAZE_COLS; ++c)
      if (wall(r, c) && map.block[r][c] < 0) {
        Flood(r, c, [&](int tr, int tc) { return wall(tr, tc) && map.block[tr][tc] < 0; },
              [&](int tr, int tc) { map.block[tr][tc] = blocks; });
        ++blocks;
      }
  map.outer.assign(size_t(blocks), false);
  for (int r = 0; r < MAZE_ROWS; ++r)
    for (int c = 0; c < MAZE_COLS; ++c)
      if (map.block[r][c] >= 0 && (r == 0 || c == 0 || r == MAZE_ROWS - 1 || c == MAZE_COLS - 1))
        map.outer[size_t(map.block[r][c])] = true;
  for (int r = 0; r < MAZE_ROWS; ++r)
    for (int c = 0; c < MAZE_COLS; ++c)
      if (map.kind[r][c] == TileKind::HouseInside)
        for (int d = 0; d < 4; ++d)
          if (Inside(r + STEP_R[d], c + STEP_C[d]) && map.block[r + STEP_R[d]][c + STEP_C[d]] >= 0)
            map.houseBlock = map.block[r + STEP_R[d]][c + STEP_C[d]];
  return map;
}

// What lies beyond the left or right edge beside row r. The tunnel's corridor and the walls on both sides
// of it run on past the edge, so their lines end open there; everything else beyond the edge is outside.
TileKind BeyondEdge(const MazeMap& map, int r, int column) {
  auto corridor = [&](int tr) { return tr >= 0 && tr < MAZE_ROWS && map.kind[tr][column] == TileKind::Corridor; };
  if (corridor(r)) return TileKind::Corridor;
  if (map.kind[r][column] == TileKind::Wall && (corridor(r - 1) || corridor(r + 1))) return TileKind::Wall;
  return TileKind::Outside;
}

// A set of pixels over the picture and its margin.
struct Region {
  static constexpr int W = WIDTH + 2 * MARGIN, H = HEIGHT + 2 * MARGIN;
  std::vector<uint8_t> in = std::vector<uint8_t>(size_t(W) * H, 0);

  bool Has(int x, int y) const {  // picture coordinates; beyond the margin nothing is in
    x += MARGIN;
    y += MARGIN;
    return x >= 0 && y >= 0 && x < W && y < H && in[size_t(y) * W + x];
  }
  void Set(int x, int y, bool on) { in[size_t(y + MARGIN) * W + (x + MARGIN)] = on; }
};

// The pixels whose tile (or, beyond the picture, whose continuation of a tile) passes the test.
template <typename Test>
Region TilePixels(const MazeMap& map, Test test) {
  Region region;
  for (int y = -MARGIN; y < HEIGHT + MARGIN; ++y)
    for (int x = -MARGIN; x < WIDTH + MARGIN; ++x) {
      int r = y / TILE, c = x >= 0 ? x / TILE : -1;
      bool on;
      if (y < 0 || y >= HEIGHT) on = test(TileKind::Outside, -1);
      else if (x < 0) on = test(BeyondEdge(map, r, 0), map.block[r][0]);
      else if (x >= WIDTH) on = test(BeyondEdge(map, r, MAZE_COLS - 1), map.block[r][MAZE_COLS - 1]);
      else on = test(map.kind[r][c], map.block[r][c]);
      region.Set(x, y, on);
    }
  return region;
}

Region Invert(const Region& a) {
  Region out;
  for (size_t i = 0; i < a.in.size(); ++i) out.in[i] = !a.in[i];
  return out;
}

Region Intersect(const Region& a, const Region& b) {
  Region out;
  for (size_t i = 0; i < a.in.size(); ++i) out.in[i] = a.in[i] && b.in[i];
  return out;
}

// Keeps the pixels whose whole square of radius k lies in the region: every edge moves k pixels inward.
Region ErodeSquare(const Region& a, int k) {
  Region across, out;
  for (int y = -MARGIN; y < HEIGHT + MARGIN; ++y)
    for (int x = -MARGIN; x < WIDTH + MARGIN; ++x) {
      bool all = true;
      for (int d = -k; d <= k && all; ++d) all = a.Has(x + d, y);
      across.Set(x, y, all);
    }
  for (int y = -MARGIN; y < HEIGHT + MARGIN; ++y)
    for (int x = -MARGIN; x < WIDTH + MARGIN; ++x) {
      bool all = true;
      for (int d = -k; d <= k && all; ++d) all = across.Has(x, y + d);
      out.Set(x, y, all);
    }
  return out;
}

// Disc erosion and dilation; together they round the corners of a region.
std::vector<std::pair<int, int>> Disc(int radius) {
  std::vector<std::pair<int, int>> offsets;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= radius * radius + radius) offsets.push_back({dx, dy});
  return offsets;
}

Region ErodeDisc(const Region& a, int radius) {
  Region out;
  auto disc = Disc(radius);
  for (int y = -MARGIN; y < HEIGHT + MARGIN; ++y)
    for (int x = -MARGIN; x < WIDTH + MARGIN; ++x) {
      if (!a.Has(x, y)) continue;
      bool all = true;
      for (auto [dx, dy] : disc)
        if (!a.Has(x + dx, y + dy)) { all = false; break; }
      out.Set(x, y, all);
    }
  return out;
}

Region DilateDisc(const Region& a, int radius) { return Invert(ErodeDisc(Invert(a), radius)); }

// Opening rounds the convex corners, closing the concave ones, both with the same radius.
Region Round(const Region& a, int radius) {
  Region opened = DilateDisc(ErodeDisc(a, radius), radius);
  return ErodeDisc(DilateDisc(opened, radius), radius);
}

// Rounds the convex corners alone. The maze's outline is drawn just inside it, and a closing would round the
// pockets' corners by reaching into the pockets, which must stay black.
Region OpenOnly(const Region& a, int radius) { return DilateDisc(ErodeDisc(a, radius), radius); }

// The pixels of the region within 'width' pixels of its edge: an outline drawn inside it.
Region Band(const Region& a, int width) {
  Region inner = ErodeSquare(a, width);
  Region out;
  for (size_t i = 0; i < a.in.size(); ++i) out.in[i] = a.in[i] && !inner.in[i];
  return out;
}

// Distance from (x, y) to the region's edge in the direction (dx, dy), at most 'limit'.
int EdgeDistance(const Region& a, int x, int y, int dx, int dy, int limit) {
  for (int k = 1; k <= limit; ++k)
    if (!a.Has(x + dx * k, y + dy * k)) return k;
  return limit + 1;
}

void Paint(Picture& picture, const Region& region, uint32_t rgb) {
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x)
      if (region.Has(x, y)) picture.pixels[size_t(y) * WIDTH + x] = rgb;
}

void PaintRect(Picture& picture, int x0, int y0, int x1, int y1, uint32_t rgb) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) picture.pixels[size_t(y) * WIDTH + x] = rgb;
}

// Pixel bounds of a set of tiles.
struct Box {
  int x0 = WIDTH, y0 = HEIGHT, x1 = -1, y1 = -1;
};

template <typename Test>
Box TileBox(const MazeMap& map, Test test) {
  Box box;
  for (int r = 0; r < MAZE_ROWS; ++r)
    for (int c = 0; c < MAZE_COLS; ++c)
      if (test(map.kind[r][c], map.block[r][c])) {
        box.x0 = std::min(box.x0, TILE * c);
        box.y0 = std::min(box.y0, TILE * r);
        box.x1 = std::max(box.x1, TILE * c + TILE - 1);
        box.y1 = std::max(box.y1, TILE * r + TILE - 1);
      }
  return box;
}

// The walls keep this distance from every corridor, so that a 32-pixel sprite centred in a 16-pixel
// corridor never covers a wall line.
constexpr int WALL_INSET = 8;

// The shapes both themes draw, found once from the layout.
struct WallShapes {
  Region blocks;      // the free-standing wall blocks, each pulled back from the corridors
  Region outerCore;   // the outer wall with the outside, pulled back from the corridors
  Region maze;        // everything but the outside, its convex corners rounded
  Box house;          // the ghost house walls
  Box houseInside;    // its empty inside
  int doorX0 = 0, doorX1 = 0;  // the door: the middle two tiles of the house's top wall
};

WallShapes FindWallShapes(const MazeMap& map, int inset, int radius) {
  WallShapes shapes;
  int house = map.houseBlock;
  Region blocks =
      TilePixels(map, [&](TileKind k, int b) { return k == TileKind::Wall && !map.Outer(b) && b != house; });
  shapes.blocks = Round(ErodeSquare(blocks, inset), radius);
  Region outerWall = TilePixels(map, [&](TileKind k, int b) {
    return k == TileKind::Outside || (k == TileKind::Wall && map.Outer(b));
  });
  shapes.outerCore = Round(ErodeSquare(outerWall, inset), radius);
  shapes.maze = OpenOnly(TilePixels(map, [](TileKind k, int) { return k != TileKind::Outside; }), radius);
  shapes.house = TileBox(map, [&](TileKind k, int b) { return k == TileKind::Wall && b == house; });
  shapes.houseInside = TileBox(map, [](TileKind k, int) { return k == TileKind::HouseInside; });
  int middle = (shapes.house.x0 + shapes.house.x1 + 1) / 2;
  shapes.doorX0 = middle - TILE;
  shapes.doorX1 = middle + TILE - 1;
  return shapes;
}

// The arcade look: thin blue outlines with rounded corners, a double outer boundary, a double-lined
// house with square corners and a pink door.
void DrawOriginalWalls(Picture& picture, const WallShapes& shapes) {
  constexpr uint32_t BLUE = Rgb(0, 0, 255), PINK = Rgb(255, 147, 199);
  constexpr int LINE = 2;
  Paint(picture, Band(shapes.blocks, LINE), BLUE);
  Paint(picture, Band(shapes.outerCore, LINE), BLUE);
  Paint(picture, Band(shapes.maze, LINE), BLUE);

  // House: the outer rectangle keeps the walls' distance from the ring around it, the inner one hugs the
  // empty inside; the door leaves a gap in both, closed at its ends, with the bar between the two lines.
  const Box& h = shapes.house;
  const Box& in = shapes.houseInside;
  Box outerLine{h.x0 + WALL_INSET, h.y0 + WALL_INSET, h.x1 - WALL_INSET, h.y1 - WALL_INSET};
  Box innerLine{in.x0 - LINE, in.y0 - LINE, in.x1 + LINE, in.y1 + LINE};
  for (const Box& b : {outerLine, innerLine}) {
    PaintRect(picture, b.x0, b.y0, b.x1, b.y0 + LINE - 1, BLUE);
    PaintRect(picture, b.x0, b.y1 - LINE + 1, b.x1, b.y1, BLUE);
    PaintRect(picture, b.x0, b.y0, b.x0 + LINE - 1, b.y1, BLUE);
    PaintRect(picture, b.x1 - LINE + 1, b.y0, b.x1, b.y1, BLUE);
  }
  PaintRect(picture, shapes.doorX0, outerLine.y0, shapes.doorX1, innerLine.y0 + LINE - 1, BLACK_RGB);
  PaintRect(picture, shapes.doorX0 - LINE, outerLine.y0, shapes.doorX0 - 1, innerLine.y0 + LINE - 1, BLUE);
  PaintRect(picture, shapes.doorX1 + 1, outerLine.y0, shapes.doorX1 + LINE, innerLine.y0 + LINE - 1, BLUE);
  PaintRect(picture, shapes.doorX0, outerLine.y0 + LINE, shapes.doorX1, innerLine.y0 - 1, PINK);
}

// Our own look: solid walls with a bevel, lit from the top left, and a dim weave inside.
struct BevelColours {
  uint32_t rimLight, light, fill, weave, shadow, rimDark;
};

void PaintBevelled(Picture& picture, const Region& region, const BevelColours& c) {
  constexpr int BEVEL = 2;
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      if (!region.Has(x, y)) continue;
      int up = EdgeDistance(region, x, y, 0, -1, BEVEL), left = EdgeDistance(region, x, y, -1, 0, BEVEL);
      int down = EdgeDistance(region, x, y, 0, 1, BEVEL), right = EdgeDistance(region, x, y, 1, 0, BEVEL);
      int lit = std::min(up, left), dark = std::min(down, right);
      uint32_t rgb = ((x + y) % 6 == 0 || (x - y + 6000) % 6 == 0) ? c.weave : c.fill;
      if (dark <= BEVEL && dark <= lit) rgb = dark == 1 ? c.rimDark : c.shadow;
      else if (lit <= BEVEL) rgb = lit == 1 ? c.rimLight : c.light;
      picture.pixels[size_t(y) * WIDTH + x] = rgb;
    }
}

void DrawModifiedWalls(Picture& picture, const WallShapes& shapes) {
  constexpr BevelColours WALL{Rgb(150, 255, 230), Rgb(40, 190, 180), Rgb(0, 92, 104),
                              Rgb(0, 110, 122), Rgb(0, 56, 72), Rgb(0, 32, 44)};
  constexpr uint32_t DOOR_LIGHT = Rgb(255, 214, 90), DOOR = Rgb(240, 150, 20);

  PaintBevelled(picture, shapes.blocks, WALL);
  PaintBevelled(picture, Intersect(shapes.outerCore, shapes.maze), WALL);

  // House: one solid frame from the arcade outline's place on the ring side to the inside, cut by an
  // amber door where the arcade theme has its pink one.
  const Box& h = shapes.house;
  const Box& in = shapes.houseInside;
  Region frame;
  for (int y = h.y0 + WALL_INSET; y <= h.y1 - WALL_INSET; ++y)
    for (int x = h.x0 + WALL_INSET; x <= h.x1 - WALL_INSET; ++x)
      frame.Set(x, y, x < in.x0 || x > in.x1 || y < in.y0 || y > in.y1);
  PaintBevelled(picture, frame, WALL);
  PaintRect(picture, shapes.doorX0, h.y0 + WALL_INSET, shapes.doorX1, in.y0 - 1, BLACK_RGB);
  PaintRect(picture, shapes.doorX0, h.y0 + WALL_INSET + 2, shapes.doorX1, in.y0 - 3, DOOR);
  PaintRect(picture, shapes.doorX0, h.y0 + WALL_INSET + 2, shapes.doorX1, h.y0 + WALL_INSET + 2, DOOR_LIGHT);
}

}  // namespace

Picture DrawLevelPicture(Theme theme) {
  Picture picture = MakePicture(WIDTH, HEIGHT);
  MazeMap map = AnalyseMaze();
  if (theme == Theme::Original) DrawOriginalWalls(picture, FindWallShapes(map, WALL_INSET, 4));
  else DrawModifiedWalls(picture, FindWallShapes(map, 5, 6));  // solid walls, a little nearer the corridors
  return picture;
}
