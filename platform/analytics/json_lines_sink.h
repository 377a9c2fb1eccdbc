#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// A size-capped file of JSON lines behind a memory buffer. Write only appends to the buffer, so
// the calling thread (often the main thread, once per analytics event) never touches the disk; a
// writer thread of its own writes the buffer when asked (RequestFlush, each frame), when it has
// grown large, on Flush (focus loss, quit) and when the sink goes. A file that would pass the cap
// is renamed to "<file>.1" (replacing the older one) and started afresh. Any thread.
class JsonLinesSink {
 public:
  static constexpr std::size_t kDefaultMaxFileBytes = 4 * 1024 * 1024;
  // The writer wakes by itself once this much waits, so no pump is needed to bound the buffer.
  static constexpr std::size_t kWakeBytes = 64 * 1024;

  // Lines are appended to what earlier runs left. The buffer holds at most `maxFileBytes`; lines
  // beyond that (a disk that stalls) are dropped and counted in a line of their own.
  explicit JsonLinesSink(std::filesystem::path file, std::size_t maxFileBytes = kDefaultMaxFileBytes);
  // Writes what is buffered, then stops the writer.
  ~JsonLinesSink();
  JsonLinesSink(const JsonLinesSink&) = delete;
  JsonLinesSink& operator=(const JsonLinesSink&) = delete;

  void Write(const nlohmann::ordered_json& line);
  // `line` is one JSON text without a line break.
  void WriteLine(std::string line);

  // Wakes the writer and returns at once.
  void RequestFlush();
  // Returns once every line written before the call is in the file (or was given up).
  void Flush();
  // Returns once the writer has nothing asked of it under way; asks nothing itself.
  void WaitUntilIdle();

  const std::filesystem::path& File() const { return file_; }
  std::filesystem::path RotatedFile() const;
  std::size_t MaxFileBytes() const { return maxFileBytes_; }
  // Lines dropped because the buffer was full, since the start.
  std::size_t DroppedLines() const;

 private:
  void Run();
  void WriteBatch(const std::vector<std::string>& lines, std::size_t dropped);
  bool WriteToFile(const std::string& line);
  bool OpenFile();
  void Rotate();
  void CloseFile();

  const std::filesystem::path file_;
  const std::size_t maxFileBytes_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_;
  std::vector<std::string> pending_;
  std::size_t pendingBytes_ = 0;
  std::size_t droppedSinceWrite_ = 0;
  std::size_t droppedTotal_ = 0;
  std::uint64_t accepted_ = 0;  // lines handed to Write, dropped ones included
  std::uint64_t done_ = 0;      // of those, the ones the writer has dealt with
  bool flushRequested_ = false;
  bool writing_ = false;
  bool stopping_ = false;

  // The writer thread's own.
  std::FILE* out_ = nullptr;
  std::size_t fileBytes_ = 0;
  bool failing_ = false;  // the last attempt to write failed; told once per streak

  std::thread writer_;
};

}  // namespace platform
