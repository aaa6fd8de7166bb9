// The in-process tests' main: GoogleTest's, its temporary folders removed, ended by exit() with the tests'
// result. In the page's build the game's waits go through asyncify, and a main that has waited returns to no
// one: under Node the process would then end with 0 whatever the tests found.
#include <gtest/gtest.h>

#include "tests/game/driver.h"
#include "tests/game/host.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  game_driver::Tidy();
  game_driver::HostExit(result);
}
