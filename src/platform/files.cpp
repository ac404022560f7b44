#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

namespace platform {

namespace {

constexpr int kMostLinks = 40;  // as the kernel's own limit for a path's links

// The file that `path` names at the end of its chain of links, which need not exist.
bool link_target(const std::string& path, std::string& target, int& error) {
  target = path;
  for (int links = 0; links < kMostLinks; ++links) {
    struct stat entry {};
    if (::lstat(target.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) return true;
    std::string next(PATH_MAX, '\0');
    const ssize_t length = ::readlink(target.c_str(), next.data(), next.size());
    if (length < 0) {
      error = errno;
      return false;
    }
    next.resize(static_cast<std::size_t>(length));
    if (next.front() != '/') {
      const auto slash = target.rfind('/');
      if (slash != std::string::npos) next = target.substr(0, slash + 1) + next;
    }
    target = next;
  }
  error = ELOOP;
  return false;
}

// Writes, syncs and closes `fd`; answers 0 or the errno of the first failure.
int finish_file(int fd, std::string_view text, mode_t mode, bool set_mode) {
  int error = 0;
  if (!write_all(fd, text) || (set_mode && ::fchmod(fd, mode) != 0) || ::fsync(fd) != 0) {
    error = errno;
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// The usual safe-save fallback where no file can be made beside the old one.
int rewrite_in_place(const std::string& target, std::string_view text) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return errno;
  return finish_file(fd, text, 0, false);
}

}  // namespace

bool write_all(int fd, std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

bool file_exists(const std::string& path) {
  struct stat entry {};
  return ::stat(path.c_str(), &entry) == 0 && !S_ISDIR(entry.st_mode);
}

int replace_file(const std::string& path, std::string_view text) {
  std::string target;
  int error = 0;
  if (!link_target(path, target, error)) return error;

  struct stat old_file {};
  const bool exists = ::stat(target.c_str(), &old_file) == 0;
  if (exists && S_ISDIR(old_file.st_mode)) return EISDIR;
  if (exists && ::access(target.c_str(), W_OK) != 0) return errno;
  const mode_t mode = exists ? old_file.st_mode & 07777 : 0644;

  std::string temporary = target + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    error = errno;
    if (exists && (error == EACCES || error == EPERM)) return rewrite_in_place(target, text);
    return error;
  }
  error = finish_file(fd, text, mode, true);
  if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) std::remove(temporary.c_str());
  return error;
}

}  // namespace platform
