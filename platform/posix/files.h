// What the halves over POSIX files (Linux, and the page's Emscripten files) share beyond system.h.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

// What a stat's mode says a path is, for the refusal's words ("a folder, not a regular file").
std::string KindOfFile(mode_t mode);

}  // namespace platform
