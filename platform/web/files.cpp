// The browser half's files. In the page they are Emscripten's files in memory: the pictures, sounds and
// face unpacked from the data file; under Node (the tests) the real disk through Node's own calls. Both
// answer POSIX's stat, open and readdir, so the checks are the desktop's: a file is looked at before it is
// opened, and what is no regular file is refused unread. The page has no pipes to hand over. The rest is
// POSIX's alike (platform/posix/files.cpp).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/common/system.h"
#include "platform/posix/files.h"

namespace platform {

std::FILE* OpenRegularFile(const std::string& path, std::string* reason, bool) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    *reason = std::strerror(errno);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    *reason = KindOfFile(st.st_mode) + ", not a regular file";
    return nullptr;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) {
    *reason = std::strerror(errno);
    return nullptr;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *reason = "it changed into something that is not a regular file while it was opened";
    close(fd);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    *reason = std::strerror(errno);
    close(fd);
  }
  return file;
}

// The page brings the pictures in its data file, unpacked into its files in memory before the program
// starts, and makes the sounds with the generator as it starts.
std::string GameFilesWords() {
  return "  The pictures (*.bmp) come with the page, in its data file; the sounds (*.wav) are made as the\n"
         "  program starts.\n";
}

}  // namespace platform
