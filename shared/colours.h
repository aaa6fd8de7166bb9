// The window's named colours: the labels, the window's background and the blinking prompt. The game's
// window and its flow use these; the tests compare against the same.
#pragma once

#include "platform/platform.h"

constexpr Rgb BLACK{0, 0, 0};
constexpr Rgb WHITE{255, 255, 255};
constexpr Rgb YELLOW{255, 255, 0};
constexpr Rgb GREEN{0, 255, 0};
constexpr Rgb RED{255, 0, 0};
constexpr Rgb BLUE{0, 0, 255};
constexpr Rgb GREY{192, 192, 192};
