// What the Windows tests ask of Windows itself, kept out of their own files: windows.h defines macros
// (SRCCOPY, VK_ESCAPE) that the platform boundary names too.
#pragma once

#include <string>

namespace platform_test {

// A file held open by "another program" until the object goes: without sharing (as an editor saving it
// does) or shared but with every byte locked (as a database does). ok tells whether the hold was taken.
class HeldFile {
 public:
  HeldFile(const std::string& path, bool byteLock);
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  bool ok() const { return ok_; }

 private:
  void* handle_;
  bool ok_ = false;
};

// The folder of the test program's file as Windows names it (GetModuleFileNameW), in UTF-8.
std::string ModuleFolder();

}  // namespace platform_test
