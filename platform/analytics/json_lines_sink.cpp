#include "platform/analytics/json_lines_sink.h"

#include <system_error>
#include <utility>

#include "engine/log.h"

namespace platform {

JsonLinesSink::JsonLinesSink(std::filesystem::path file, std::size_t maxFileBytes)
    : file_(std::move(file)), maxFileBytes_(maxFileBytes) {
  writer_ = std::thread([this] { Run(); });
}

JsonLinesSink::~JsonLinesSink() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
  CloseFile();
}

std::filesystem::path JsonLinesSink::RotatedFile() const {
  auto rotated = file_;
  rotated += ".1";
  return rotated;
}

void JsonLinesSink::Write(const nlohmann::ordered_json& line) {
  // A text that is not UTF-8 is written with replacement characters rather than thrown at the
  // caller, which may be a log hook.
  WriteLine(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void JsonLinesSink::WriteLine(std::string line) {
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    ++accepted_;
    if (pendingBytes_ + line.size() > maxFileBytes_) {
      ++droppedSinceWrite_;
      ++droppedTotal_;
      // Counted as dealt with, so a Flush does not wait for a line that will never be written.
      wake = true;
    } else {
      const bool wasBelow = pendingBytes_ < kWakeBytes;
      pendingBytes_ += line.size() + 1;
      pending_.push_back(std::move(line));
      wake = wasBelow && pendingBytes_ >= kWakeBytes;
    }
    if (wake) flushRequested_ = true;
  }
  if (wake) wake_.notify_one();
}

void JsonLinesSink::RequestFlush() {
  {
    const std::lock_guard lock(mutex_);
    if (pending_.empty() && droppedSinceWrite_ == 0) return;
    flushRequested_ = true;
  }
  wake_.notify_one();
}

void JsonLinesSink::Flush() {
  // A log hook running on the writer itself must not wait for itself.
  if (std::this_thread::get_id() == writer_.get_id()) return;
  std::unique_lock lock(mutex_);
  const std::uint64_t target = accepted_;
  if (done_ >= target) return;
  flushRequested_ = true;
  wake_.notify_one();
  written_.wait(lock, [&] { return done_ >= target; });
}

void JsonLinesSink::WaitUntilIdle() {
  if (std::this_thread::get_id() == writer_.get_id()) return;
  std::unique_lock lock(mutex_);
  written_.wait(lock, [&] { return !flushRequested_ && !writing_; });
}

std::size_t JsonLinesSink::DroppedLines() const {
  const std::lock_guard lock(mutex_);
  return droppedTotal_;
}

void JsonLinesSink::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || flushRequested_; });
    std::vector<std::string> lines;
    lines.swap(pending_);
    const std::size_t dropped = std::exchange(droppedSinceWrite_, 0);
    const std::uint64_t dealtWith = accepted_;
    pendingBytes_ = 0;
    flushRequested_ = false;
    writing_ = true;
    lock.unlock();
    WriteBatch(lines, dropped);
    lock.lock();
    writing_ = false;
    done_ = dealtWith;
    written_.notify_all();
    if (stopping_ && pending_.empty() && droppedSinceWrite_ == 0) return;
  }
}

void JsonLinesSink::WriteBatch(const std::vector<std::string>& lines, std::size_t dropped) {
  if (lines.empty() && dropped == 0) return;
  bool ok = true;
  for (const auto& line : lines) ok = WriteToFile(line) && ok;
  if (dropped > 0) {
    ok = WriteToFile(nlohmann::ordered_json{{"call", "LinesDropped"}, {"count", dropped}}.dump()) && ok;
  }
  if (out_ && std::fflush(out_) != 0) ok = false;
  if (ok) {
    failing_ = false;
  } else if (!failing_) {
    failing_ = true;
    // A warning, once per streak: an error would reach the crash-report log, whose own sink may be
    // the one failing, and feed it a line per flush.
    engine::Log::Warning("platform: cannot write " + file_.string() + "; lines are lost until it can be written");
  }
}

bool JsonLinesSink::WriteToFile(const std::string& line) {
  if (!out_ && !OpenFile()) return false;
  if (fileBytes_ > 0 && fileBytes_ + line.size() + 1 > maxFileBytes_) {
    Rotate();
    if (!out_ && !OpenFile()) return false;
  }
  if (std::fwrite(line.data(), 1, line.size(), out_) != line.size() || std::fputc('\n', out_) == EOF) {
    CloseFile();
    return false;
  }
  fileBytes_ += line.size() + 1;
  return true;
}

bool JsonLinesSink::OpenFile() {
  std::error_code error;
  std::filesystem::create_directories(file_.parent_path(), error);
  out_ = std::fopen(file_.c_str(), "ab");
  if (!out_) return false;
  const auto size = std::filesystem::file_size(file_, error);
  fileBytes_ = error ? 0 : static_cast<std::size_t>(size);
  return true;
}

void JsonLinesSink::Rotate() {
  CloseFile();
  std::error_code error;
  std::filesystem::rename(file_, RotatedFile(), error);
  // When the rename fails the file is started afresh rather than grown past its cap.
  if (error) std::filesystem::remove(file_, error);
}

void JsonLinesSink::CloseFile() {
  if (out_) std::fclose(out_);
  out_ = nullptr;
  fileBytes_ = 0;
}

}  // namespace platform
