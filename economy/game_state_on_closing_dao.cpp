/*
 * Converts the session-end record to and from a JSON object, leaving ResumeTime out in both
 * directions. The two functions must agree on each key, and a newly added member has to stay
 * optional on reading for older records to load.
 */
#include "economy/game_state_on_closing_dao.h"

#include <stdexcept>
#include <string>

namespace Plumvale2::OffGameTimer {

void to_json(nlohmann::json& json, const GameStateOnClosingDAO& record) {
  json = nlohmann::json::object();
  json["QuitTime"] = record.QuitTime;
  json["HighestTimeSeen"] = record.HighestTimeSeen;
  json["PowerRainActiveWhenQuitting"] = record.PowerRainActiveWhenQuitting;
  json["PowerRainEndTime"] = record.PowerRainEndTime;
  json["PowerRainMultiplier"] = record.PowerRainMultiplier;
}

void from_json(const nlohmann::json& json, GameStateOnClosingDAO& record) {
  if (!json.is_object()) throw std::invalid_argument(std::string("expected an object, found ") + json.type_name());
  // Without its quit time a record would claim the game was closed since year 1.
  if (!json.contains("QuitTime")) throw std::invalid_argument("the member QuitTime is missing");
  // Filling a fresh local gives missing members their defaults instead of leftovers from the
  // caller's record, and a throw midway leaves that record unchanged.
  GameStateOnClosingDAO read;
  json.at("QuitTime").get_to(read.QuitTime);
  if (const auto it = json.find("HighestTimeSeen"); it != json.end()) it->get_to(read.HighestTimeSeen);
  if (const auto it = json.find("PowerRainActiveWhenQuitting"); it != json.end()) {
    if (!it->is_boolean()) throw std::invalid_argument("PowerRainActiveWhenQuitting is not a boolean");
    read.PowerRainActiveWhenQuitting = it->get<bool>();
  }
  if (const auto it = json.find("PowerRainEndTime"); it != json.end()) it->get_to(read.PowerRainEndTime);
  if (const auto it = json.find("PowerRainMultiplier"); it != json.end()) {
    // A plain get<int>() would cut 4.7 to 4; the store's own int serializer decides what is
    // accepted.
    read.PowerRainMultiplier = KorvixGames::PersistentDataSerializer<int>::FromJson(*it);
  }
  record = read;
}

}  // namespace Plumvale2::OffGameTimer
