// The key commands: one table that the window's key handler reads, and from which the usage text prints
// the keys. The manual page's KEYS section and the README's keys table are held against it by a test.
#pragma once

#include <cstdint>
#include <span>

struct KeyCommand {
  const char* keys;     // the keys as the help names them
  const char* pad;      // the gamepad's buttons that stand for them, "" for none
  const char* help;     // what they do, lower case, without a full stop
  int16_t codes[2];     // the virtual-key codes the game acts on (0: none). None at all for the steering,
                        // which the tick polls, and for the window's own keys, which the platform takes
  bool (*allowed)();    // when the command acts; null with no codes
  void (*action)();
};

// Every key, in the order of the help. Defined beside the window's key handler.
std::span<const KeyCommand> KeyCommands();
