// The Linux half's files: POSIX opening that refuses what is no regular file before waiting on it, names
// found whatever their case, and the program's own path from /proc.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/common/system.h"

namespace platform {

std::string FindFileAnyCase(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) return path;
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return {};
  std::string found;
  while (dirent* entry = readdir(dir))
    if (strcasecmp(entry->d_name, name.c_str()) == 0 && (found.empty() || found > entry->d_name)) found = entry->d_name;
  closedir(dir);
  if (found.empty()) return {};
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + found;
}

namespace {

std::string KindOfFile(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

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

int64_t OpenFileBytes(std::FILE* file) {
  struct stat st;
  if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return int64_t(st.st_size);
}

bool SeekOpenFile(std::FILE* file, int64_t at) { return fseeko(file, off_t(at), SEEK_SET) == 0; }

bool RegularFileStamp(const std::string& path, int64_t* bytes, int64_t* modifiedNs) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *bytes = int64_t(st.st_size);
  *modifiedNs = int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return true;
}

std::FILE* CreateFileForWriting(const std::string& path, std::string* reason) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) *reason = std::strerror(errno);
  return f;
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
