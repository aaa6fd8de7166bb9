// The browser half's files. In the page they are Emscripten's files in memory: the pictures, sounds and
// face unpacked from the data file; under Node (the tests) the real disk through Node's own calls. Both
// answer POSIX's stat, open and readdir, so the checks are the desktop's: a file is looked at before it is
// opened, and what is no regular file is refused unread. The page has no pipes to hand over.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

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

// The page brings them in its data file, unpacked into its files in memory before the program starts.
std::string GameFilesWords() {
  return "  The pictures (*.bmp) and sounds (*.wav) come with the page, in its data file.\n";
}

}  // namespace platform
