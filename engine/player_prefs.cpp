#include "engine/player_prefs.h"

#include <cmath>
#include <condition_variable>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/atomic_file.h"
#include "engine/corrupt_file.h"
#include "engine/json_text.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// JSON has no NaN or infinity, so those floats are kept as {"float": "NaN"} and the like.
constexpr const char* kNonFiniteMember = "float";

Json EncodeFloat(float value) {
  if (std::isnan(value)) return Json{{kNonFiniteMember, "NaN"}};
  if (std::isinf(value)) return Json{{kNonFiniteMember, value > 0 ? "Infinity" : "-Infinity"}};
  return Json(static_cast<double>(value));
}

std::optional<float> DecodeFloat(const Json& value) {
  if (value.is_number_float()) return static_cast<float>(value.get<double>());
  if (!value.is_object() || value.size() != 1 || !value.contains(kNonFiniteMember)) return std::nullopt;
  const Json& text = value.at(kNonFiniteMember);
  if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
  if (text == "Infinity") return std::numeric_limits<float>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
  return std::nullopt;
}

// The whole file as it should be; only the newest one handed over is ever written.
struct Snapshot {
  std::filesystem::path file;
  std::string text;
  std::uint64_t generation = 0;
};

struct State {
  State() {
    // The writer may log while this is destroyed at exit, so the log must outlive it: its state
    // is made first, hence destroyed last.
    Log::RemoveHook(0);
  }
  ~State() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    if (writer.joinable()) writer.join();
  }

  std::mutex mutex;
  bool loaded = false;
  std::filesystem::path file;
  Json values = Json::object();
  bool changed = false;  // values differ from the last snapshot handed over
  bool failed = false;   // the newest snapshot written could not be written

  // A frame-end hook is registered on the current runtime while this lives.
  std::weak_ptr<void> frameHook;

  // The writer thread and what it shares with the callers.
  std::thread writer;
  std::condition_variable wake;  // a snapshot is queued, or stopping
  std::condition_variable done;  // a write finished
  std::optional<Snapshot> queued;
  std::uint64_t handedOver = 0;  // generation of the newest snapshot handed over
  std::uint64_t finished = 0;    // generation of the newest snapshot written or failed
  std::uint64_t writes = 0;
  bool stopping = false;
};

State& S() {
  static State state;
  return state;
}

void WriterLoop(State& s) {
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.wake.wait(lock, [&] { return s.queued.has_value() || s.stopping; });
    // What was handed over is written even when stopping.
    if (!s.queued) return;
    Snapshot snapshot = std::move(*s.queued);
    s.queued.reset();
    lock.unlock();
    const bool written = AtomicFile::Write(snapshot.file, snapshot.text);
    lock.lock();
    if (written) ++s.writes;
    s.finished = snapshot.generation;
    // A newer snapshot, already queued, holds these changes too.
    if (snapshot.generation == s.handedOver) s.failed = !written;
    s.done.notify_all();
  }
}

// A failed write is retried only when asked (`retry`), not at every frame end: a full disk would
// log an error per frame.
void HandOverLocked(State& s, bool retry) {
  if (!s.changed && !(retry && s.failed)) return;
  s.changed = false;
  s.failed = false;
  s.queued = Snapshot{s.file, s.values.dump(2) + "\n", ++s.handedOver};
  if (!s.writer.joinable()) s.writer = std::thread(WriterLoop, std::ref(s));
  s.wake.notify_one();
}

void WaitLocked(State& s, std::unique_lock<std::mutex>& lock) {
  s.done.wait(lock, [&] { return s.finished == s.handedOver; });
}

void EndOfFrame() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  HandOverLocked(s, false);
}

// A change on the main thread waits for the end of the frame, folded with the frame's others;
// any other is handed over at once.
void ScheduleLocked(State& s) {
  s.changed = true;
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr || !Scheduler::Main().IsMainThread()) {
    HandOverLocked(s, true);
    return;
  }
  // The token dies with the runtime's hooks, so a later runtime gets a hook of its own.
  if (s.frameHook.expired()) {
    auto token = std::make_shared<int>(0);
    s.frameHook = token;
    runtime->AddPhaseHook(Runtime::Phase::Render, [token] { EndOfFrame(); });
  }
}

void LoadLocked(State& s) {
  if (s.loaded) return;
  s.loaded = true;
  s.changed = false;
  s.failed = false;
  s.values = Json::object();
  s.file = Application::ConfigPath() / "prefs.json";

  std::error_code ec;
  if (!std::filesystem::exists(s.file, ec) && !ec) return;
  std::ifstream in(s.file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in || ec) {
    Log::Error("PlayerPrefs: cannot read " + s.file.string() + "; starting empty");
    CorruptFile::SetAside(s.file, "PlayerPrefs");
    return;
  }
  in.close();
  if (JsonText::TooDeep(text.str())) {
    Log::Error("PlayerPrefs: " + s.file.string() + " nests arrays and objects deeper than " +
               std::to_string(JsonText::kMaxDepth) + " levels; starting empty");
    CorruptFile::SetAside(s.file, "PlayerPrefs");
    return;
  }
  Json parsed = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) {
    Log::Error("PlayerPrefs: " + s.file.string() + " is not a JSON object; starting empty");
    CorruptFile::SetAside(s.file, "PlayerPrefs");
    return;
  }
  s.values = std::move(parsed);
}

void Put(const std::string& key, Json value) {
  std::string text;
  try {
    text = value.dump();
    (void)Json(key).dump();
  } catch (const Json::type_error&) {
    // Refused up front: once in the table it would make every later write fail.
    Log::Error("PlayerPrefs: refused key \"" + key + "\": key or value is not valid UTF-8");
    return;
  }
  auto& s = S();
  std::lock_guard lock(s.mutex);
  LoadLocked(s);
  auto it = s.values.find(key);
  // Compared as text: JSON equality holds between 1 and 1.0, and between 0.0 and -0.0. After a
  // failed write, setting a value again retries, as Save() does.
  if (it != s.values.end() && it->dump() == text && !s.failed) return;
  s.values[key] = std::move(value);
  ScheduleLocked(s);
}

template <typename T, typename Decode>
T Get(const std::string& key, T defaultValue, Decode decode) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  LoadLocked(s);
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  std::optional<T> value = decode(*it);
  return value ? *value : defaultValue;
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { Put(key, Json(value)); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  return Get<int>(key, defaultValue, [](const Json& v) -> std::optional<int> {
    if (v.is_number_unsigned()) {
      const auto n = v.get<std::uint64_t>();
      if (n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(n);
    } else if (v.is_number_integer()) {
      const auto n = v.get<std::int64_t>();
      if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return static_cast<int>(n);
    }
    return std::nullopt;
  });
}

void PlayerPrefs::SetFloat(const std::string& key, float value) { Put(key, EncodeFloat(value)); }

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return Get<float>(key, defaultValue, DecodeFloat);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Put(key, Json(value)); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Get<std::string>(key, defaultValue, [](const Json& v) -> std::optional<std::string> {
    if (v.is_string()) return v.get<std::string>();
    return std::nullopt;
  });
}

bool PlayerPrefs::HasKey(const std::string& key) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  LoadLocked(s);
  return s.values.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  LoadLocked(s);
  if (s.values.erase(key) == 0 && !s.failed) return;
  ScheduleLocked(s);
}

void PlayerPrefs::DeleteAll() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  LoadLocked(s);
  s.values = Json::object();
  ScheduleLocked(s);
}

void PlayerPrefs::Save() {
  auto& s = S();
  std::unique_lock lock(s.mutex);
  HandOverLocked(s, true);
  WaitLocked(s, lock);
}

void PlayerPrefs::WaitForWritesForTests() {
  auto& s = S();
  std::unique_lock lock(s.mutex);
  WaitLocked(s, lock);
}

std::uint64_t PlayerPrefs::WritesForTests() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  return s.writes;
}

void PlayerPrefs::ResetForTests() {
  auto& s = S();
  std::unique_lock lock(s.mutex);
  WaitLocked(s, lock);
  s.loaded = false;
  s.changed = false;
  s.failed = false;
  s.values = Json::object();
  s.file.clear();
}

}  // namespace engine
