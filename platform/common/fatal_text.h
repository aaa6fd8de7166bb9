// The text of the message box that PlatformFatal shows beside its stderr line.
#pragma once

#include <string>

namespace platform {

// The line as the box shows it. A path in it (from a word that starts with '/' up to ": ", " is " or the
// end) becomes its file name, and its folder, shortened in the middle to at most maxFolder bytes, goes on
// a line of its own: the box is as wide as its longest line, and a deep folder would push the file name
// off the screen. A line without a path is shown as it is.
std::string FatalBoxText(const std::string& line, size_t maxFolder = 48);

}  // namespace platform
