#pragma once

#include <nlohmann/json.hpp>

#include "engine/date_time.h"
#include "storage/persistent_data_serializer.h"

namespace Plumvale2::OffGameTimer {

// How the last session ended, as kept in the key-value store under "GameStateOnClosing":
// {"HighestTimeSeen":"2026-01-01T12:00:00Z","PowerRainActiveWhenQuitting":true,
//  "PowerRainEndTime":"2026-01-01T12:00:30Z","PowerRainMultiplier":4,"QuitTime":"2026-01-01T12:00:00Z"}
struct GameStateOnClosingDAO {
  // When the application quit or lost focus, or the last checkpoint (UTC, as the device said).
  engine::DateTime QuitTime;
  // When the record was read back (UTC); not stored, set on every read.
  engine::DateTime ResumeTime;
  // Power rain was raining at QuitTime.
  bool PowerRainActiveWhenQuitting = false;
  // The end of that rain; the default date-time when none was running.
  engine::DateTime PowerRainEndTime;
  // The rain's bonus multiplier; 0 when none was running.
  int PowerRainMultiplier = 0;
  // The latest time the game knew had passed when the record was stored: never earlier than
  // QuitTime, later when the device clock had been set back. The default date-time in records
  // stored before it existed.
  engine::DateTime HighestTimeSeen;
};

void to_json(nlohmann::json& json, const GameStateOnClosingDAO& record);
// Member by member: a missing member keeps its default, except QuitTime, without which the
// record says nothing; a missing QuitTime or a member of the wrong type throws.
void from_json(const nlohmann::json& json, GameStateOnClosingDAO& record);

}  // namespace Plumvale2::OffGameTimer
