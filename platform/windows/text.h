// The Windows half's one conversion: UTF-8, the encoding of every path and text of the program, to and
// from the UTF-16 of Windows' wide functions.
#pragma once

#include <string>

namespace platform {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);
// Windows' words for an error code (GetLastError), in UTF-8, without the line end.
std::string SystemMessage(unsigned long code);

}  // namespace platform
