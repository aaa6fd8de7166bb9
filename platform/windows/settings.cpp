// The Windows half's settings store: %APPDATA%\Zampo\settings.ini, where a Windows program keeps what
// roams with its user. A new text goes to a file beside it first, then takes the old one's place in one
// move (MoveFileExW), so that a crash or a full disk never leaves half a file.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "platform/common/settings_store.h"
#include "platform/windows/text.h"

namespace platform {

namespace {

// %APPDATA% as the environment names it (which lets a test point it elsewhere), else as the shell knows it.
std::wstring AppData() {
  wchar_t value[MAX_PATH * 2];
  const DWORD n = GetEnvironmentVariableW(L"APPDATA", value, MAX_PATH * 2);
  if (n > 0 && n < MAX_PATH * 2) return std::wstring(value, n);
  PWSTR known = nullptr;
  std::wstring folder;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known) == S_OK) folder = known;
  CoTaskMemFree(known);
  return folder;
}

std::wstring Folder() {
  const std::wstring appData = AppData();
  return appData.empty() ? std::wstring() : appData + L"\\Zampo";
}

std::wstring File() {
  const std::wstring folder = Folder();
  return folder.empty() ? std::wstring() : folder + L"\\settings.ini";
}

}  // namespace

std::string SettingsPlace() { return Utf8(File()); }

bool SettingsRead(std::string* text, bool* missing, std::string* error) {
  *missing = false;
  const std::wstring file = File();
  if (file.empty()) {
    *missing = true;
    return false;
  }
  HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
      *missing = true;
      return false;
    }
    *error = "cannot read " + Utf8(file) + ": " + SystemMessage(code);
    return false;
  }
  LARGE_INTEGER size{};
  // Settings are a few lines: a file of more than a megabyte is none of ours.
  if (!GetFileSizeEx(h, &size) || size.QuadPart > (1 << 20)) {
    CloseHandle(h);
    *error = "cannot read " + Utf8(file) + ": larger than any settings file";
    return false;
  }
  std::string bytes(size_t(size.QuadPart), '\0');
  DWORD got = 0;
  const bool ok = bytes.empty() || (ReadFile(h, bytes.data(), DWORD(bytes.size()), &got, nullptr) && got == bytes.size());
  const DWORD code = GetLastError();
  CloseHandle(h);
  if (!ok) {
    *error = "cannot read " + Utf8(file) + ": " + SystemMessage(code);
    return false;
  }
  *text = bytes;
  return true;
}

bool SettingsWrite(const std::string& text, std::string* error) {
  const std::wstring folder = Folder(), file = File();
  if (file.empty()) {
    *error = "there is no folder for the settings (%APPDATA% is not set)";
    return false;
  }
  // With every folder above it that is missing, as %APPDATA% pointed at a new place may be.
  const int made = SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
  if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS && made != ERROR_FILE_EXISTS) {
    *error = "cannot make the folder " + Utf8(folder) + ": " + SystemMessage(DWORD(made));
    return false;
  }
  const std::wstring fresh = file + L".new";
  HANDLE h = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    *error = "cannot write " + Utf8(fresh) + ": " + SystemMessage(GetLastError());
    return false;
  }
  DWORD put = 0;
  // On the disk before it takes the old file's place: a crash then leaves the old text or the new one.
  const bool written = (text.empty() || (WriteFile(h, text.data(), DWORD(text.size()), &put, nullptr) &&
                                         put == text.size())) &&
                       FlushFileBuffers(h);
  const DWORD code = GetLastError();
  CloseHandle(h);
  if (!written) {
    DeleteFileW(fresh.c_str());
    *error = "cannot write " + Utf8(fresh) + ": " + SystemMessage(code);
    return false;
  }
  if (!MoveFileExW(fresh.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD moveCode = GetLastError();
    DeleteFileW(fresh.c_str());
    *error = "cannot replace " + Utf8(file) + ": " + SystemMessage(moveCode);
    return false;
  }
  return true;
}

bool SettingsRemove(std::string* error) {
  const std::wstring file = File();
  if (file.empty()) return true;
  if (!DeleteFileW(file.c_str())) {
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) {
      *error = "cannot remove " + Utf8(file) + ": " + SystemMessage(code);
      return false;
    }
  }
  RemoveDirectoryW(Folder().c_str());  // only if nothing else is in it
  return true;
}

}  // namespace platform
