// The settings store, one function set per half of the platform (platform/<system>/).
#pragma once

#include <string>

namespace platform {
// Where the settings are kept, for messages: a file's path, or "le stockage local du navigateur"-like
// words in the page. Empty when there is nowhere to keep them.
std::string SettingsPlace();
// The whole stored text. False when there is none (*missing = true) or it cannot be read (*error says
// why, naming the place).
bool SettingsRead(std::string* text, bool* missing, std::string* error);
// Replaces the stored text whole and atomically (a new file renamed over the old): a crash or a full
// disk never leaves half a file. False with *error.
bool SettingsWrite(const std::string& text, std::string* error);
// Removes the stored settings; true when there are none afterwards.
bool SettingsRemove(std::string* error);
}
