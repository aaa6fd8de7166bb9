// The end of a run of the real backend: every part of SDL goes down in its order, but the audio device is
// left open for the end of the process to take. Closing it would wait on SDL's audio thread, which sleeps
// for the sound to drain (46 to 70 ms with the dummy driver, more through a sound server) of a quit that
// may take 100 in all.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/platform.h"

namespace {

TEST(SdlQuit, TheRunEndsWithEverythingClosedButTheAudioDevice) {
  WindowShow(448, 553, Rgb{0, 0, 0}, nullptr, 0);
  ASSERT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "the dummy audio device did not open";
  WindowUnload();
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK), 0u);
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the quit closed the audio device, and waited for its drain";
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // No display is needed: SDL's dummy drivers stand for the screen and the sound card.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  return RUN_ALL_TESTS();
}
