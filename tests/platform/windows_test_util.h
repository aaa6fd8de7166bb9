// What the Windows tests ask of Windows itself, kept out of their own files: windows.h defines macros
// (SRCCOPY, VK_ESCAPE) that the platform boundary names too.
#pragma once

#include <string>

namespace platform_test {

// A file held open by "another program" until the object goes, without sharing, as an editor saving it
// does. ok tells whether the hold was taken. (Wine does not hold other handles to a byte-range lock, so the
// loader's check of one is not tried here.)
class HeldFile {
 public:
  explicit HeldFile(const std::string& path);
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
