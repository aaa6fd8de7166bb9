// The Linux half's files: POSIX opening that refuses what is no regular file before waiting on it (a pipe
// without a name handed over excepted), and the program's own path from /proc. The rest is POSIX's alike
// (platform/posix/files.cpp).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/common/system.h"
#include "platform/posix/files.h"

namespace platform {

namespace {

// A pipe without a name: what the kernel says the descriptor is ("pipe:[inode]"), not a FIFO of some folder.
bool UnnamedPipe(int fd) {
  char link[64];
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = readlink(self.c_str(), link, sizeof link - 1);
  return n > 5 && std::memcmp(link, "pipe:", 5) == 0;
}

}  // namespace

std::FILE* OpenRegularFile(const std::string& path, std::string* reason, bool orPipe) {
  // Looked at before it is opened: opening a FIFO waits for a writer, and opening a device may do anything.
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    *reason = std::strerror(errno);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode) && !(orPipe && S_ISFIFO(st.st_mode))) {
    *reason = KindOfFile(st.st_mode) + ", not a regular file";
    return nullptr;
  }
  // Should it have become a FIFO meanwhile, the open still returns at once, and what was opened is checked.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *reason = std::strerror(errno);
    return nullptr;
  }
  const bool wasFifo = S_ISFIFO(st.st_mode);
  if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || (orPipe && S_ISFIFO(st.st_mode) && UnnamedPipe(fd)))) {
    *reason = wasFifo && S_ISFIFO(st.st_mode)
                  ? "a FIFO, not a regular file"
                  : "it changed into something that is not a regular file while it was opened";
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    *reason = std::strerror(errno);
    close(fd);
  }
  return file;
}

std::string ExecutableFolder() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, size_t(n));
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";  // a program in the root folder: the root is its own folder
  return path.substr(0, slash);
}

// An install puts them in the data folder of its prefix; a build folder has them beside the program.
std::string GameFilesWords() {
  return "  The pictures (*.bmp) and sounds (*.wav) are read beside the program when they are there (a build\n"
         "  folder), else from the data folder of its install prefix, share/zampo (found from the program's own\n"
         "  folder, so a moved prefix still works).\n";
}

}  // namespace platform

// Linux hands a program its arguments in the locale's encoding, UTF-8 on every desktop, and a program
// always has the standard output and error it was started with.
void ProgramStart(int*, char***) {}
