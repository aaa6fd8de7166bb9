// A press and drag moves the window on X11 by following the pointer, in-process on the real SDL backend
// under a private X server (drag.sh): the pointer is put in its places on the X screen, and SDL's mouse
// events come as SDL queues them. SDL leaves out a motion whose place in the window equals the last one it
// reported, and a window that follows the pointer brings the pointer back to that place, so a step of a
// drag, the last one among them, can go unreported: the release must put the window where the pointer
// ended all the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/driver.h"

namespace gd = game_driver;

namespace {

SDL_Window* Window() {
  for (Uint32 id = 1; id < 1000; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

// The motions this test sends carry this mouse id; SDL's own, which the X server's pointer moves bring
// at moments of their own, are kept out, so that a step is reported exactly when the case says so.
constexpr Uint32 TEST_MOUSE = 77;

int OnlyTheTestsMotions(void*, SDL_Event* e) { return e->type != SDL_MOUSEMOTION || e->motion.which == TEST_MOUSE; }

void PushMouse(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = TEST_MOUSE;
    e.motion.windowID = SDL_GetWindowID(Window());
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.windowID = SDL_GetWindowID(Window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
  }
  SDL_PushEvent(&e);
}

struct Point {
  int x, y;
};

struct DragCase {
  const char* name;
  std::vector<Point> steps;      // where the pointer goes after the press, from the press's place
  std::vector<bool> reported;    // whether SDL reports the step as a motion
  Point moved;                   // where the window must end, from where it was
};

TEST(Drag, TheWindowEndsWhereThePointerEndedWhateverMotionsSdlLeftOut) {
  gd::Launch launch;
  launch.video = "x11";
  ASSERT_TRUE(gd::Start(launch)) << gd::Said();
  SDL_SetEventFilter(OnlyTheTestsMotions, nullptr);
  const DragCase cases[] = {
      {"every step reported", {{30, 20}, {60, 40}, {90, 60}, {120, 80}}, {true, true, true, true}, {120, 80}},
      {"the last step left out", {{368, 0}, {736, 0}, {1104, 0}, {1472, 0}}, {true, true, true, false}, {1472, 0}},
      {"every step left out", {{-200, -150}}, {false}, {-200, -150}},
      {"a click: no step", {}, {}, {0, 0}},
      {"within the few pixels of a click", {{3, -2}}, {true}, {0, 0}},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    // From the middle of the screen, the pointer on the window.
    SDL_Window* w = Window();
    ASSERT_NE(w, nullptr);
    SDL_SetWindowPosition(w, 1000, 600);
    gd::TurnFor(0.1);
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(w, &wx, &wy);
    const Point press{wx + 200, wy + 300};
    SDL_WarpMouseGlobal(press.x, press.y);
    gd::TurnFor(0.1);
    PushMouse(SDL_MOUSEBUTTONDOWN);
    gd::Turn();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SDL_WarpMouseGlobal(press.x + c.steps[i].x, press.y + c.steps[i].y);
      if (c.reported[i]) {
        PushMouse(SDL_MOUSEMOTION);
        gd::Turn();
      }
    }
    PushMouse(SDL_MOUSEBUTTONUP);
    gd::Turn();
    int x = 0, y = 0;
    SDL_GetWindowPosition(w, &x, &y);
    EXPECT_EQ(x, wx + c.moved.x);
    EXPECT_EQ(y, wy + c.moved.y);
    // The pointer's motions after the release move nothing.
    PushMouse(SDL_MOUSEMOTION);
    gd::TurnFor(0.2);
    SDL_GetWindowPosition(w, &x, &y);
    EXPECT_EQ(x, wx + c.moved.x) << "after the release";
    EXPECT_EQ(y, wy + c.moved.y) << "after the release";
  }
  EXPECT_EQ(gd::End(), 0);
}

}  // namespace
