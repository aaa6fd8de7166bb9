// The Windows half's files: every path goes through the wide functions, as the narrow ones take the ANSI
// code page and a folder such as "Jeux\Zampo été" would not be found; only files on a disk are opened.
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/common/system.h"
#include "platform/windows/text.h"

namespace platform {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring out(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
  return out;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::string SystemMessage(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, DWORD(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words = n > 0 && text != nullptr ? std::wstring(text, n) : std::wstring();
  if (text != nullptr) LocalFree(text);
  while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L'.' ||
                            words.back() == L' '))
    words.pop_back();
  if (words.empty()) return "error " + std::to_string(code);
  std::string out = Utf8(words);
  if (!out.empty() && out[0] >= 'A' && out[0] <= 'Z') out[0] = char(out[0] - 'A' + 'a');
  return out;
}

namespace {

// The names Windows keeps for its devices in every folder, whatever the extension after them ("nul.wav"
// is the null device too) and whatever their case: opening one opens the device, never a file.
bool ReservedName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  while (!name.empty() && (name.back() == ' ' || name.back() == ':')) name.pop_back();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  static const char* const DEVICES[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
  for (const char* d : DEVICES)
    if (name == d) return true;
  return name.size() == 4 && (name.compare(0, 3, "COM") == 0 || name.compare(0, 3, "LPT") == 0) &&
         name[3] >= '0' && name[3] <= '9';
}

// A device path ("\\.\pipe\x", "\\.\COM1"), which names no file of a folder.
bool DevicePath(const std::string& path) {
  return path.size() >= 4 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/') &&
         path[2] == '.' && (path[3] == '\\' || path[3] == '/');
}

bool Exists(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

// Windows' folders find a name whatever its case, so the name asked for is the file's name.
std::string FindFileAnyCase(const std::string& path) { return Exists(path) ? path : std::string(); }

std::FILE* OpenRegularFile(const std::string& path, std::string* reason, bool orPipe) {
  // Looked at before it is opened: a device may do anything once opened, a console waits for a key.
  if (ReservedName(path)) {
    *reason = "a name Windows keeps for a device, not a regular file";
    return nullptr;
  }
  const bool pipe = orPipe && DevicePath(path) && path.size() > 9 && _strnicmp(path.c_str() + 4, "pipe", 4) == 0;
  if (DevicePath(path) && !pipe) {
    *reason = "a device, not a regular file";
    return nullptr;
  }
  const std::wstring wide = Wide(path);
  if (!pipe) {
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD error = GetLastError();
      // The C library's words, as on Linux, for the commonest reason of all.
      *reason = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? std::strerror(ENOENT)
                                                                               : SystemMessage(error);
      return nullptr;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      *reason = "a folder, not a regular file";
      return nullptr;
    }
  }
  // Others may read and even replace it meanwhile, as on Linux; a program that holds it without letting
  // anyone read (an editor saving it, a virus scanner) has it locked.
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    *reason = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION
                  ? "another program holds it locked"
                  : SystemMessage(error);
    return nullptr;
  }
  const DWORD type = GetFileType(h);
  BY_HANDLE_FILE_INFORMATION info{};
  const bool disk = type == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
                    (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  if (!disk && !(pipe && type == FILE_TYPE_PIPE)) {
    *reason = "it changed into something that is not a regular file while it was opened";
    CloseHandle(h);
    return nullptr;
  }
  // A byte-range lock of another program lets the file open but not be read: its first byte tells.
  if (disk && (info.nFileSizeHigh != 0 || info.nFileSizeLow != 0)) {
    char first = 0;
    DWORD got = 0;
    if (!ReadFile(h, &first, 1, &got, nullptr)) {
      const DWORD error = GetLastError();
      *reason = error == ERROR_LOCK_VIOLATION ? "another program holds it locked" : SystemMessage(error);
      CloseHandle(h);
      return nullptr;
    }
    SetFilePointer(h, 0, nullptr, FILE_BEGIN);
  }
  const int fd = _open_osfhandle(intptr_t(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    *reason = std::strerror(errno);
    CloseHandle(h);
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, "rb");
  if (file == nullptr) {
    *reason = std::strerror(errno);
    _close(fd);
  }
  return file;
}

int64_t OpenFileBytes(std::FILE* file) {
  const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  LARGE_INTEGER size{};
  if (h == INVALID_HANDLE_VALUE || GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size)) return -1;
  return int64_t(size.QuadPart);
}

bool SeekOpenFile(std::FILE* file, int64_t at) { return _fseeki64(file, at, SEEK_SET) == 0; }

bool RegularFileStamp(const std::string& path, int64_t* bytes, int64_t* modifiedNs) {
  if (ReservedName(path) || DevicePath(path)) return false;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
    return false;
  *bytes = int64_t(uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
  // Hundreds of nanoseconds since 1601.
  *modifiedNs = int64_t(uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime) * 100;
  return true;
}

std::FILE* CreateFileForWriting(const std::string& path, std::string* reason) {
  if (ReservedName(path)) {
    *reason = "a name Windows keeps for a device";
    return nullptr;
  }
  std::FILE* f = _wfopen(Wide(path).c_str(), L"wb");
  if (f == nullptr) *reason = std::strerror(errno);
  return f;
}

std::string ExecutableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (n == 0) return ".";
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);  // a long path (\\?\...): try again with room for it
  }
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return ".";
  return Utf8(path.substr(0, slash));
}

// A Windows game keeps its files in its own folder: the zip unpacks them there, the installer puts them
// there.
std::string GameFilesWords() {
  return "  The pictures (*.bmp) and sounds (*.wav) are read from the program's own folder, beside zampo.exe,\n"
         "  where the zip and the installer put them.\n";
}

}  // namespace platform
