#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// An exclusive lock on a file, held while the object lives: flock on an open file of its own, so
// it shuts out every other holder (another process, or another open of the same file in this
// one), and the kernel lets go of it when the process ends, however it ends.
class InstanceLock {
 public:
  // Takes the lock on `path`, creating the file when missing; its contents are never touched.
  // nullopt when someone else holds it. Throws std::system_error when the file cannot be opened
  // or locked for another reason.
  static std::optional<InstanceLock> TryAcquire(const std::filesystem::path& path);

  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  const std::filesystem::path& Path() const { return path_; }

 private:
  InstanceLock(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
  void Release() noexcept;

  int fd_ = -1;
  std::filesystem::path path_;
};

}  // namespace engine
