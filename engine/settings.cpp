/*
 * Looks a setting up in the environment first and then in a JSON file that is read on first need
 * and kept until Reload. Get takes the lock and FileSettings fills the cache under it.
 */
#include "engine/settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/corrupt_file.h"
#include "engine/json_text.h"
#include "engine/log.h"

namespace engine {
namespace {

std::mutex gMutex;
// Empty means not read yet; an empty object means read, with nothing usable found.
std::optional<nlohmann::json> gFile;

// Call with gMutex held; the reference is good until the cache is reset.
const nlohmann::json& FileSettings() {
  if (!gFile) {
    // Stored before reading, so a missing or bad file is not tried again on each Get.
    gFile = nlohmann::json::object();
    const auto path = Application::ConfigPath() / "settings.json";
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      in.close();
      if (JsonText::TooDeep(text.str())) {
        Log::Error("Settings: " + path.string() + " nests arrays and objects deeper than " +
                   std::to_string(JsonText::kMaxDepth) + " levels; ignoring it");
        CorruptFile::SetAside(path, "Settings");
        return *gFile;
      }
      // With exceptions off, a syntax error yields a discarded value, which is_object() rejects.
      auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
      if (parsed.is_object()) {
        gFile = std::move(parsed);
      } else {
        Log::Error("Settings: " + path.string() + " is not a JSON object; ignoring it");
      }
    }
  }
  return *gFile;
}

}  // namespace

std::optional<std::string> Settings::Get(const std::string& name) {
  std::string variable = "PLUMVALE_";
  for (char c : name) variable += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A variable set to "" counts as unset.
  if (const char* value = std::getenv(variable.c_str()); value && *value) return std::string(value);
  std::lock_guard lock(gMutex);
  const auto& file = FileSettings();
  if (auto it = file.find(name); it != file.end() && it->is_string()) return it->get<std::string>();
  return std::nullopt;
}

void Settings::Reload() {
  std::lock_guard lock(gMutex);
  gFile.reset();
}

}  // namespace engine
