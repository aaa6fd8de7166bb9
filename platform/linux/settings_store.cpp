// The settings store on Linux: $XDG_CONFIG_HOME/zampo/settings.ini, or ~/.config/zampo/settings.ini where
// XDG_CONFIG_HOME is not set to an absolute path (the XDG base directory rules ignore a relative one).
#include "platform/common/settings_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr off_t LARGEST_FILE = 64 * 1024;  // a settings file is a few hundred bytes

std::string ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] != '/') return "";
  return std::string(home) + "/.config";
}

std::string Folder() {
  const std::string home = ConfigHome();
  return home.empty() ? "" : home + "/zampo";
}

std::string Failed(const std::string& what, const std::string& path, int error) {
  return what + " " + path + ": " + std::strerror(error);
}

// The folder and those above it that are missing, private to the user as the XDG rules ask.
bool MakeFolders(const std::string& folder, std::string* error) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      *error = Failed("cannot make the folder", part, errno);
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

bool WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

}  // namespace

std::string SettingsPlace() {
  const std::string folder = Folder();
  return folder.empty() ? "" : folder + "/settings.ini";
}

bool SettingsRead(std::string* text, bool* missing, std::string* error) {
  const std::string path = SettingsPlace();
  *missing = false;
  if (path.empty()) return *missing = true, false;
  // Not blocking: a FIFO in its place is refused below rather than waited on.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return *missing = true, false;
    return *error = Failed("cannot read", path, errno), false;
  }
  struct stat st {};
  bool ok = fstat(fd, &st) == 0;
  if (!ok) {
    *error = Failed("cannot read", path, errno);
  } else if (S_ISDIR(st.st_mode)) {
    ok = false;
    *error = path + " is a folder, not a settings file";
  } else if (!S_ISREG(st.st_mode)) {
    ok = false;
    *error = path + " is no regular file";
  } else if (st.st_size > LARGEST_FILE) {
    ok = false;
    *error = path + " is " + std::to_string(st.st_size) + " bytes, larger than any settings file";
  }
  text->clear();
  std::vector<char> buffer(4096);
  while (ok) {
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      *error = Failed("cannot read", path, errno);
    } else if (n == 0) {
      break;
    } else {
      text->append(buffer.data(), size_t(n));
      // A file that grows while it is read is no settings file either.
      if (text->size() > size_t(LARGEST_FILE)) {
        ok = false;
        *error = path + " is larger than any settings file";
      }
    }
  }
  close(fd);
  return ok;
}

bool SettingsWrite(const std::string& text, std::string* error) {
  const std::string folder = Folder(), path = SettingsPlace();
  if (folder.empty()) return *error = "neither XDG_CONFIG_HOME nor HOME names a folder for the settings", false;
  if (!MakeFolders(folder, error)) return false;
  // A new file beside the old, on disk before it takes the old one's name: the rename is the one step
  // that changes what the file holds, so a crash or a full disk leaves the old file or the new, whole.
  std::string fresh = path + ".XXXXXX";
  const int fd = mkostemp(fresh.data(), O_CLOEXEC);
  if (fd < 0) return *error = Failed("cannot write in", folder, errno), false;
  const bool written = WriteAll(fd, text) && fsync(fd) == 0;
  const int writeError = errno;
  if (close(fd) != 0 || !written) {
    unlink(fresh.c_str());
    return *error = Failed("cannot write", path, written ? errno : writeError), false;
  }
  if (rename(fresh.c_str(), path.c_str()) != 0) {
    const int renameError = errno;
    unlink(fresh.c_str());
    return *error = Failed("cannot write", path, renameError), false;
  }
  // The rename itself on disk too.
  if (const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

bool SettingsRemove(std::string* error) {
  const std::string path = SettingsPlace();
  if (path.empty() || unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  // A folder in its place goes too, when it is empty.
  if (errno == EISDIR && rmdir(path.c_str()) == 0) return true;
  return *error = Failed("cannot remove", path, errno), false;
}

}  // namespace platform
