#include "tests/platform/windows_test_util.h"

#include <windows.h>

#include <filesystem>

namespace platform_test {

namespace {

std::wstring Wide(const std::string& utf8) { return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring(); }

}  // namespace

HeldFile::HeldFile(const std::string& path) {
  const HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  handle_ = h;
  ok_ = h != INVALID_HANDLE_VALUE;
}

HeldFile::~HeldFile() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

std::string ModuleFolder() {
  wchar_t exe[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH * 4);
  const std::u8string folder = std::filesystem::path(std::wstring(exe, n)).parent_path().u8string();
  return std::string(folder.begin(), folder.end());
}

}  // namespace platform_test
