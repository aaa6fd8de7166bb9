// The Windows half's fonts: a face as Windows lists it among its installed fonts (the system's and the
// user's own), else the face the program brings beside itself. Every Windows has Tahoma; Wine has its own
// metric-compatible one that it keeps out of the Fonts folder, so the program ships that face (Debian's
// fonts-wine) in fonts/ beside it.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cwctype>

#include "platform/common/system.h"
#include "platform/windows/text.h"

namespace platform {

namespace {

constexpr const wchar_t* FONTS_KEY = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

std::wstring Lower(std::wstring s) {
  std::transform(s.begin(), s.end(), s.begin(), [](wchar_t c) { return wchar_t(std::towlower(c)); });
  return s;
}

bool IsFile(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring FontsFolder() {
  wchar_t windows[MAX_PATH];
  const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
  return (n > 0 && n < MAX_PATH ? std::wstring(windows, n) : std::wstring(L"C:\\Windows")) + L"\\Fonts";
}

// The file of the regular face of the family among the fonts listed under one root of the registry:
// values named "Tahoma (TrueType)" (or "Tahoma & Tahoma Bold (TrueType)" for a collection), whose data is
// a file of the Fonts folder or, for a user's own fonts, a full path.
std::wstring ListedFace(HKEY root, const std::wstring& family) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, FONTS_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  const std::wstring wanted = Lower(family) + L" (";
  std::wstring found;
  for (DWORD i = 0; found.empty(); ++i) {
    wchar_t name[512], data[MAX_PATH * 2];
    DWORD nameLength = 512, dataBytes = sizeof data - sizeof(wchar_t), type = 0;
    const LONG r = RegEnumValueW(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataBytes);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) continue;
    data[dataBytes / sizeof(wchar_t)] = L'\0';
    if (Lower(std::wstring(name, nameLength)).rfind(wanted, 0) != 0) continue;
    std::wstring file = data;
    if (file.find(L'\\') == std::wstring::npos) file = FontsFolder() + L"\\" + file;
    if (IsFile(file)) found = file;
  }
  RegCloseKey(key);
  return found;
}

}  // namespace

std::string FontFileOfFace(const std::string& face, bool* exact) {
  const std::wstring family = Wide(face);
  *exact = true;
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
    if (std::wstring file = ListedFace(root, family); !file.empty()) return Utf8(file);
  // The shipped face, under the family's own name in lower case ("tahoma.ttf").
  const std::string shipped = ExecutableFolder() + "\\fonts\\" + Utf8(Lower(family)) + ".ttf";
  if (IsFile(Wide(shipped))) return shipped;
  // Else the system's own stand-in: Tahoma, which every Windows has, or the face shipped for it.
  *exact = false;
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
    if (std::wstring file = ListedFace(root, L"Tahoma"); !file.empty()) return Utf8(file);
  const std::string tahoma = ExecutableFolder() + "\\fonts\\tahoma.ttf";
  return IsFile(Wide(tahoma)) ? tahoma : std::string();
}

}  // namespace platform
