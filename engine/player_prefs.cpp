#include "engine/player_prefs.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/atomic_file.h"
#include "engine/log.h"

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

struct State {
  std::mutex mutex;
  bool loaded = false;
  bool dirty = false;  // the last write failed
  std::filesystem::path file;
  Json values = Json::object();
};

State& S() {
  static State state;
  return state;
}

// Moves an unreadable file out of the way under a name no earlier one has taken.
void SetAside(const std::filesystem::path& file) {
  std::filesystem::path target = file.string() + ".corrupt";
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(target, ec); ++n) target = file.string() + ".corrupt." + std::to_string(n);
  std::filesystem::rename(file, target, ec);
  if (ec) {
    Log::Error("PlayerPrefs: cannot move " + file.string() + " aside: " + ec.message());
  } else {
    Log::Error("PlayerPrefs: kept the unreadable file as " + target.string());
  }
}

void LoadLocked(State& s) {
  if (s.loaded) return;
  s.loaded = true;
  s.dirty = false;
  s.values = Json::object();
  s.file = Application::ConfigPath() / "prefs.json";

  std::error_code ec;
  if (!std::filesystem::exists(s.file, ec) && !ec) return;
  std::ifstream in(s.file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in || ec) {
    Log::Error("PlayerPrefs: cannot read " + s.file.string() + "; starting empty");
    SetAside(s.file);
    return;
  }
  Json parsed = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) {
    Log::Error("PlayerPrefs: " + s.file.string() + " is not a JSON object; starting empty");
    SetAside(s.file);
    return;
  }
  s.values = std::move(parsed);
}

void WriteLocked(State& s) {
  s.dirty = !AtomicFile::Write(s.file, s.values.dump(2) + "\n");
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
  // Compared as text: JSON equality holds between 1 and 1.0, and between 0.0 and -0.0.
  if (it != s.values.end() && it->dump() == text && !s.dirty) return;
  s.values[key] = std::move(value);
  WriteLocked(s);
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
  if (s.values.erase(key) == 0 && !s.dirty) return;
  WriteLocked(s);
}

void PlayerPrefs::DeleteAll() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  LoadLocked(s);
  s.values = Json::object();
  WriteLocked(s);
}

void PlayerPrefs::Save() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  LoadLocked(s);
  if (s.dirty) WriteLocked(s);
}

void PlayerPrefs::ResetForTests() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.loaded = false;
  s.dirty = false;
  s.values = Json::object();
  s.file.clear();
}

}  // namespace engine
