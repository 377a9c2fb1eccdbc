#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Small per-machine settings by key, as the original engine's preferences. Kept as JSON in
// <Application::ConfigPath()>/prefs.json, read on first use. Values keep their type: reading a
// key as another type gives the default. Keys and strings must be UTF-8; others are refused with
// an error. Safe from any thread.
//
// Writes are behind the game, never on its main thread: the changes a frame makes on the main
// thread are folded into one write at the end of that frame (a change from another thread, or
// with no runtime, is handed over at once), and a writer thread replaces the file atomically.
// Focus loss, quit and Save() hand over what is left and wait until it is on disk. So a kill
// loses at most the changes of the last frame. A failed write is logged and the old file stays;
// the changes are written again with the next change, focus loss, quit or Save().
//
// A file that cannot be read, is not an object or nests deeper than JsonText::kMaxDepth is
// logged, moved aside as prefs.json.corrupt (never overwritten: later ones get .1, .2, ...), and
// the preferences start empty.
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
  // Hands every change over to the writer and waits until it is written (or the write failed).
  static void Save();

  // Waits until what the writer was handed is written, without handing over the changes of the
  // frame under way. Tests use it to see what a kill at this moment would leave on disk.
  static void WaitForWritesForTests();
  // Files written so far by this process.
  static std::uint64_t WritesForTests();
  // As a kill and a relaunch: waits for the writer, forgets what was loaded and the changes not
  // yet handed over; the next call reads the file in the then current ConfigPath().
  static void ResetForTests();
};

}  // namespace engine
