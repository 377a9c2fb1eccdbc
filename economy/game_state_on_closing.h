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
// every quit and focus loss, and read back (stamped with the resume time) at construction and on
// every focus gain. Main thread only.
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
  bool WasPowerRainActiveWhenExiting() const override;
  bool PowerRainEndedOffline() const override;
  engine::DateTime GetPowerRainEndTime() const override;
  int GetPowerRainMultiplier() const override;

  // The handlers; public so a caller without a relay can deliver the notifications itself.
  // Quit always saves.
  void ApplicationOnQuitting();
  // Focus gained reads, focus lost saves; both only once the game is initialised.
  void ApplicationOnFocusChanged(bool hasFocus);

 private:
  void LoadSaveSessionEndState();
  void SaveSessionEndState();
  const GameStateOnClosingDAO& Record() const;

  std::shared_ptr<KorvixGames::IPersistentData> kxPersistentData;
  GameInitializedQuery isGameInitialized;
  PowerRainStateLookup powerRainState;
  std::optional<GameStateOnClosingDAO> gameStateOnClosingDAO;

  engine::Subscription quitting;
  engine::Subscription focusChanged;
};

}  // namespace Plumvale2::OffGameTimer
