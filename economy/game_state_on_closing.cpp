/*
 * Records the moment the game is left and answers questions about the gap once it is entered
 * again. Construction and focus gain copy the stored record into memory; quit and focus loss
 * replace both copies, while a checkpoint writes the store alone. The getters go through Record(),
 * which throws while memory is empty, so HasSessionEndState must be asked first. Loads and saves
 * also feed seenTime and seenRealtime, a pair that carries the highest known time forward even
 * when the device clock goes back.
 */
#include "economy/game_state_on_closing.h"

#include <stdexcept>
#include <utility>

#include <algorithm>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/utc_clock.h"

namespace KorvixGames {

// Read as optional, so an unreadable record (the store logs it and hands back the default) is
// told apart from a readable one.
template <>
struct PersistentDataSerializer<std::optional<Plumvale2::OffGameTimer::GameStateOnClosingDAO>> {
  using Record = Plumvale2::OffGameTimer::GameStateOnClosingDAO;
  static nlohmann::json ToJson(const std::optional<Record>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
  }
  // Returns a filled optional or throws, since from_json rejects a JSON null too; GetValue can
  // therefore yield nullopt only through its default.
  static std::optional<Record> FromJson(const nlohmann::json& json) { return json.get<Record>(); }
};

}  // namespace KorvixGames

namespace Plumvale2::OffGameTimer {

GameStateOnClosing::GameStateOnClosing(std::shared_ptr<KorvixGames::IPersistentData> persistentData,
                                       KorvixGames::ApplicationStateRelay* application,
                                       GameInitializedQuery isGameInitialized, PowerRainStateLookup powerRainState)
    : kxPersistentData(std::move(persistentData)),
      isGameInitialized(std::move(isGameInitialized)),
      powerRainState(std::move(powerRainState)),
      seenTime(engine::UtcClock::Now()),
      seenRealtime(engine::Time::RealtimeSinceStartup()) {
  if (!kxPersistentData) throw std::invalid_argument("GameStateOnClosing: the persistent data can not be null");
  // Loading comes before subscribing and needs seenTime and seenRealtime already set, because
  // NoteTimeSeen compares against them.
  LoadSaveSessionEndState();
  if (application != nullptr) {
    quitting = application->Quitting.Add(this, &GameStateOnClosing::ApplicationOnQuitting);
    focusChanged = application->FocusChanged.Add(this, &GameStateOnClosing::ApplicationOnFocusChanged);
  }
}

bool GameStateOnClosing::HasSessionEndState() const { return gameStateOnClosingDAO.has_value(); }

engine::DateTime GameStateOnClosing::GetLastSessionStopTime() const { return Record().QuitTime; }

engine::DateTime GameStateOnClosing::GetSessionResumeTime() const { return Record().ResumeTime; }

// With a quit at 12:00, a highest time of 14:00 and a resume at 15:00, this gives one hour, not
// three. A resume at 13:00 gives minus one hour, so callers must expect negative spans.
engine::TimeSpan GameStateOnClosing::GetTimeOffline() const {
  const GameStateOnClosingDAO& record = Record();
  return record.ResumeTime - std::max(record.QuitTime, record.HighestTimeSeen);
}

engine::TimeSpan GameStateOnClosing::GetClockSetBack() const {
  const GameStateOnClosingDAO& record = Record();
  // The floor of zero covers records stored without HighestTimeSeen, whose default date would give
  // a huge negative span.
  return std::max(record.HighestTimeSeen - record.QuitTime, engine::TimeSpan::Zero());
}

engine::DateTime GameStateOnClosing::CarriedTime(double laggingBy) const {
  // A real-time source that starts again (a new runtime) carries nothing.
  const double carried = engine::Time::RealtimeSinceStartup() - seenRealtime - laggingBy;
  // Written as a negation so that NaN also falls back to seenTime.
  if (!(carried > 0)) return seenTime;
  const double room = (engine::DateTime::MaxValue() - seenTime).TotalSeconds();
  // Capping at the room left keeps AddSeconds from running past the largest date.
  return carried >= room ? engine::DateTime::MaxValue() : seenTime.AddSeconds(carried);
}

engine::DateTime GameStateOnClosing::HighestTimeSeen() const {
  // If the carried time is 12:10:00 and the clock says 12:09:59.5, the slack lowers the former to
  // 12:09:59 and the clock wins. A clock at 11:10:00 loses, and 12:09:59 is returned.
  return std::max(CarriedTime(kSetBackSlackSeconds), engine::UtcClock::Now());
}

void GameStateOnClosing::NoteTimeSeen(engine::DateTime time) {
  // The base moves only to a time later than the one carried, so the carry is never cut short.
  const engine::DateTime lead = std::max(time, engine::UtcClock::Now());
  if (lead <= CarriedTime(0)) return;
  // Both halves must move together; a new seenTime with the old seenRealtime would count the same
  // elapsed seconds twice.
  seenTime = lead;
  seenRealtime = engine::Time::RealtimeSinceStartup();
}

bool GameStateOnClosing::WasPowerRainActiveWhenExiting() const { return Record().PowerRainActiveWhenQuitting; }

bool GameStateOnClosing::PowerRainEndedOffline() const {
  const GameStateOnClosingDAO& record = Record();
  return record.PowerRainActiveWhenQuitting && record.PowerRainEndTime < record.ResumeTime;
}

engine::DateTime GameStateOnClosing::GetPowerRainEndTime() const { return Record().PowerRainEndTime; }

int GameStateOnClosing::GetPowerRainMultiplier() const { return Record().PowerRainMultiplier; }

void GameStateOnClosing::ApplicationOnQuitting() { SaveSessionEndState(); }

void GameStateOnClosing::ApplicationOnFocusChanged(bool hasFocus) {
  // Start-up is still running: the economy has nothing yet that a record could pay for.
  if (isGameInitialized && !isGameInitialized()) return;
  if (hasFocus) {
    LoadSaveSessionEndState();
  } else {
    SaveSessionEndState();
  }
}

void GameStateOnClosing::LoadSaveSessionEndState() {
  if (!kxPersistentData->HasValue(GAME_STATE_ON_CLOSING_PERSISTENCE_KEY)) return;
  std::optional<GameStateOnClosingDAO> stored = kxPersistentData->GetValue<std::optional<GameStateOnClosingDAO>>(
      GAME_STATE_ON_CLOSING_PERSISTENCE_KEY, std::nullopt);
  if (!stored) {
    // The store has logged why; going on without the record only costs one offline payment.
    engine::Log::Error(
        "GameStateOnClosing: the stored \"GameStateOnClosing\" record cannot be read; it counts as no record");
    return;
  }
  stored->ResumeTime = engine::UtcClock::Now();
  NoteTimeSeen(stored->QuitTime);
  // Lifts the base across runs: with 14:00 stored and the clock at 12:00, a save ten minutes later
  // writes QuitTime 12:10:00 and HighestTimeSeen 14:09:59.
  NoteTimeSeen(stored->HighestTimeSeen);
  gameStateOnClosingDAO = std::move(stored);
}

GameStateOnClosingDAO GameStateOnClosing::MakeRecord() {
  GameStateOnClosingDAO record;
  record.QuitTime = engine::UtcClock::Now();
  record.HighestTimeSeen = HighestTimeSeen();
  // While the clock is set back, the value passed is up to a second short of the full carry, so
  // the base stays put and repeated saves don't lose a second each.
  NoteTimeSeen(record.HighestTimeSeen);
  // No controller yet (a quit during start-up): the record is saved without rain.
  const IPowerRainStateSource* rain = powerRainState ? powerRainState() : nullptr;
  record.PowerRainActiveWhenQuitting = rain != nullptr && rain->IsRaining();
  if (record.PowerRainActiveWhenQuitting) {
    record.PowerRainEndTime = rain->GetPowerRainEndTime();
    record.PowerRainMultiplier = rain->GetBonusMultiplier();
  }
  return record;
}

void GameStateOnClosing::SaveSessionEndState() {
  const GameStateOnClosingDAO record = MakeRecord();
  // ResumeTime in this copy stays at its default until the next load stamps it.
  gameStateOnClosingDAO = record;
  kxPersistentData->SetValue(GAME_STATE_ON_CLOSING_PERSISTENCE_KEY, record);
}

void GameStateOnClosing::SaveCheckpoint() {
  kxPersistentData->SetValue(GAME_STATE_ON_CLOSING_PERSISTENCE_KEY, MakeRecord());
}

// The reference points into the optional, so a later load or save changes what it shows.
const GameStateOnClosingDAO& GameStateOnClosing::Record() const {
  if (!gameStateOnClosingDAO) {
    throw std::logic_error("GameStateOnClosing: there is no session-end state; ask HasSessionEndState first");
  }
  return *gameStateOnClosingDAO;
}

}  // namespace Plumvale2::OffGameTimer
