#pragma once

#include <map>
#include <string>

namespace KorvixGames::Firebase {

// The default remote values that ship with the game: every top-level member of every text asset
// in the resource folder "RemoteConfig" is one key. Its text: an object or array as indented
// JSON, a number with a point as decimal separator, a boolean as "true"/"false", a string
// without quotes. A key seen again keeps its first value, with one log line per repetition.
class ConfigDefaults {
 public:
  // Built on the first call and kept; an asset that is not a JSON object throws, naming it.
  static const std::map<std::string, std::string>& GetDefaultValues();
  // The map of the assets of one folder, built afresh.
  static std::map<std::string, std::string> Build(const std::string& folder);
  static void ResetForTests();
};

}  // namespace KorvixGames::Firebase
