/*
 * Holds an exclusive flock through one file descriptor that the object owns. TryAcquire opens the
 * file, asks for the lock without waiting and hands the descriptor to a new InstanceLock; a move
 * passes it on, and Release closes it. A descriptor of -1 means nothing is held, so a moved-from
 * object has nothing to release.
 */
#include "engine/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace engine {

namespace {

// Tries again when a signal interrupts the open. On failure it returns a negative value and leaves
// the reason in errno for the caller.
int OpenLockFile(const std::filesystem::path& path) {
  for (;;) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A file the process may read but not write locks just as well.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

}  // namespace

std::optional<InstanceLock> InstanceLock::TryAcquire(const std::filesystem::path& path) {
  const int fd = OpenLockFile(path);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot open the lock file " + path.string());
  int rc = 0;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return InstanceLock(fd, path);
  // Kept before the close, which may overwrite errno.
  const int error = errno;
  ::close(fd);
  if (error == EWOULDBLOCK) return std::nullopt;
  throw std::system_error(error, std::generic_category(), "cannot lock " + path.string());
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    // Closes the lock held so far; overwriting fd_ first would leak its descriptor and keep that
    // file locked.
    Release();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

InstanceLock::~InstanceLock() { Release(); }

void InstanceLock::Release() noexcept {
  // Closing the only descriptor of the open file releases the lock.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace engine
