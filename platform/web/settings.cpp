// The browser half's settings store: one entry of the page's localStorage, which the browser keeps per
// site and writes whole, so a text is never left half written. A page that may not keep anything (storage
// switched off, a sandboxed frame) and Node (the tests) have nowhere to keep them.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>

#include "platform/common/settings_store.h"

namespace {

constexpr const char* KEY = "zampo.settings";

// 1 when the page has a localStorage it may use, else 0.
EM_JS(int, StorageUsable, (), {
  try {
    return typeof localStorage == 'object' && localStorage != null ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// The stored text (malloc'd, *length its bytes), or null when there is none; *failed = 1 with the reason as
// the text when it cannot be read. The length is handed over as the text may hold a NUL, which a C string
// would end at: the lines after it would go unread, and a spoiled store pass for the good lines before it.
EM_JS(char*, StorageGet, (const char* key, int* failed, int* length), {
  var text;
  HEAP32[failed >> 2] = 0;
  try {
    text = localStorage.getItem(UTF8ToString(key));
    if (text === null) return 0;
  } catch (e) {
    HEAP32[failed >> 2] = 1;
    text = String(e && e.message || e);
  }
  var bytes = lengthBytesUTF8(text) + 1;
  var out = _malloc(bytes);
  stringToUTF8(text, out, bytes);
  HEAP32[length >> 2] = bytes - 1;
  return out;
});

// Null when done, else the reason (malloc'd).
EM_JS(char*, StorageSet, (const char* key, const char* text), {
  try {
    if (text)
      localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    else
      localStorage.removeItem(UTF8ToString(key));
    return 0;
  } catch (e) {
    var why = String(e && e.message || e);
    var bytes = lengthBytesUTF8(why) + 1;
    var out = _malloc(bytes);
    stringToUTF8(why, out, bytes);
    return out;
  }
});

std::string Taken(char* text, size_t length) {
  std::string s(text, length);
  std::free(text);
  return s;
}

}  // namespace

namespace platform {

std::string SettingsPlace() {
  return StorageUsable() ? std::string("le stockage local du navigateur (") + KEY + ")" : std::string();
}

bool SettingsRead(std::string* text, bool* missing, std::string* error) {
  *missing = false;
  if (!StorageUsable()) {
    *missing = true;
    return false;
  }
  int failed = 0, length = 0;
  char* got = StorageGet(KEY, &failed, &length);
  if (got == nullptr) {
    *missing = true;
    return false;
  }
  if (failed) {
    *error = "cannot read " + SettingsPlace() + ": " + Taken(got, size_t(length));
    return false;
  }
  *text = Taken(got, size_t(length));
  return true;
}

bool SettingsWrite(const std::string& text, std::string* error) {
  if (!StorageUsable()) {
    *error = "the page has nowhere to keep the settings";
    return false;
  }
  if (char* why = StorageSet(KEY, text.c_str())) {
    *error = "cannot write " + SettingsPlace() + ": " + Taken(why, std::strlen(why));
    return false;
  }
  return true;
}

bool SettingsRemove(std::string* error) {
  if (!StorageUsable()) return true;
  if (char* why = StorageSet(KEY, nullptr)) {
    *error = "cannot remove " + SettingsPlace() + ": " + Taken(why, std::strlen(why));
    return false;
  }
  return true;
}

}  // namespace platform
