#pragma once

#include <string>

namespace engine {

// Small per-machine settings by key, as the original engine's preferences. Kept as JSON in
// <Application::ConfigPath()>/prefs.json, read on first use. Every change is written through to
// disk atomically before the call returns, so a kill never loses a value that was set; Save()
// only retries a write that failed. Values keep their type: reading a key as another type gives
// the default. A file that cannot be read is logged, moved aside as prefs.json.corrupt (never
// overwritten: later ones get .1, .2, ...), and the preferences start empty. Keys and strings
// must be UTF-8; others are refused with an error. Safe from any thread.
class PlayerPrefs {
 public:
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes what a failed write left unsaved; does nothing when all is on disk.
  static void Save();

  // Forgets what was loaded; the next call reads the file in the then current ConfigPath().
  static void ResetForTests();
};

}  // namespace engine
