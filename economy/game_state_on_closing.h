#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "economy/game_state_on_closing_dao.h"
#include "economy/i_game_state_on_closing.h"
#include "economy/i_power_rain_state_source.h"
#include "engine/subscription.h"
#include "foundation/application_state_relay.h"
#include "storage/i_persistent_data.h"

namespace Plumvale2::OffGameTimer {

// Remembers when the player last left the game, and the power rain running then, so the economy
// can pay for the time the game was closed. The record is saved under "GameStateOnClosing" on
// every quit, focus loss and save checkpoint, and read back (stamped with the resume time) at
// construction and on every focus gain. Main thread only.
//
// It also keeps the highest time the game has seen: the latest of the device clock, the stored
// record's times, and the highest time of the last read carried on by the real time that has run
// since (so a session played with the clock set back does not count as time away once the clock
// is put right). Time away is measured from the later of it and the quit time. A clock set
// forward cannot be told from time passing, and pays.
class GameStateOnClosing final : public IGameStateOnClosing {
 public:
  static constexpr const char* GAME_STATE_ON_CLOSING_PERSISTENCE_KEY = "GameStateOnClosing";

  // The power-rain controller while the economy has one, else nullptr (a quit during start-up).
  // The pointer is used only during the call.
  using PowerRainStateLookup = std::function<const IPowerRainStateSource*()>;
  // Whether the game scene's root object has started; focus changes before that are ignored.
  using GameInitializedQuery = std::function<bool()>;

  // Reads the record (an unreadable one counts as none and is logged) and, given `application`,
  // adds the quit and focus handlers to it; they are removed again when this is destroyed. An
  // empty lookup saves every record without rain; an empty query counts as initialised.
  GameStateOnClosing(std::shared_ptr<KorvixGames::IPersistentData> persistentData,
                     KorvixGames::ApplicationStateRelay* application, GameInitializedQuery isGameInitialized,
                     PowerRainStateLookup powerRainState);
  GameStateOnClosing(const GameStateOnClosing&) = delete;
  GameStateOnClosing& operator=(const GameStateOnClosing&) = delete;

  bool HasSessionEndState() const override;
  engine::DateTime GetLastSessionStopTime() const override;
  engine::DateTime GetSessionResumeTime() const override;
  engine::TimeSpan GetTimeOffline() const override;
  engine::TimeSpan GetClockSetBack() const override;
  bool WasPowerRainActiveWhenExiting() const override;
  bool PowerRainEndedOffline() const override;
  engine::DateTime GetPowerRainEndTime() const override;
  int GetPowerRainMultiplier() const override;

  // The handlers; public so a caller without a relay can deliver the notifications itself.
  // Quit always saves.
  void ApplicationOnQuitting();
  // Focus gained reads, focus lost saves; both only once the game is initialised.
  void ApplicationOnFocusChanged(bool hasFocus);

  // Stores the record as leaving now would, but keeps in memory the record read last: the running
  // session is still paid from that one (the save checkpoint; a kill counts as leaving then).
  void SaveCheckpoint();

 private:
  // Real seconds a clock set back must trail the carried highest time before it counts as set
  // back, so the device clock and the real-time source drifting apart never shorten a stay away.
  static constexpr double kSetBackSlackSeconds = 1;

  // See the class comment; never earlier than the device clock.
  engine::DateTime HighestTimeSeen() const;
  void LoadSaveSessionEndState();
  GameStateOnClosingDAO MakeRecord();
  void SaveSessionEndState();
  // Takes `time` into the highest time seen.
  void NoteTimeSeen(engine::DateTime time);
  // seenTime carried on by the real time since, less `laggingBy` seconds; never before seenTime.
  engine::DateTime CarriedTime(double laggingBy) const;
  const GameStateOnClosingDAO& Record() const;

  std::shared_ptr<KorvixGames::IPersistentData> kxPersistentData;
  GameInitializedQuery isGameInitialized;
  PowerRainStateLookup powerRainState;
  std::optional<GameStateOnClosingDAO> gameStateOnClosingDAO;

  engine::Subscription quitting;
  engine::Subscription focusChanged;

  // The highest time seen as of the real time seenRealtime (engine::Time::RealtimeSinceStartup).
  engine::DateTime seenTime;
  double seenRealtime = 0;
};

}  // namespace Plumvale2::OffGameTimer
