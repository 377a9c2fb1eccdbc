#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "audio/ambience_config.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "features/breaking_news/dialogue.h"
#include "features/breaking_news/dialogue_config.h"
#include "features/breaking_news/timeline_config.h"

namespace engine {
class TimelinePlayer;
}
namespace KXUnity::Events {
class IEventManager;
}

namespace BreakingNews {

class BreakingNewsSkipButton;
class DialogueEndedEvent;

// Plays a cut-scene's timeline on the player of its object: pauses it for each shot, sends the
// shot's lines one by one as ShowDialogueTextEvent and goes on when the last has ended. In
// "BreakingNews" the cut-scene comes from the scene's argument record and the end unloads the
// scene; the intro sets both itself.
class TimelineController : public engine::Component {
 public:
  static constexpr const char* kPausedWithoutShots = "[BREAKING-NEWS] Timeline paused without shots to display";

  engine::Handle<BreakingNewsSkipButton> SkipButton;

  // Before Start: plays this cut-scene rather than the scene record's.
  void SetConfig(std::shared_ptr<const TimelineConfig> config) { explicitConfig = std::move(config); }
  // Before Start: what EndTimeline does instead of unloading "BreakingNews".
  void SetEndAction(std::function<void()> action) { endAction = std::move(action); }

  // The signals' operations.
  void ActivateSkipButton();
  void ShowDialogueShot(const DialogueConfig& shot);
  void StartShot();
  void PauseTimeLine();
  void UnpauseTimeLine();
  void EndTimeline();
  void StartBreakingNewsAudios();
  void StopBreakingNewsAudios();

  const TimelineConfig* Config() const { return config.get(); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnDialogueEnded(const DialogueEndedEvent* e);
  void SendNextLine();

  std::shared_ptr<KXUnity::Events::IEventManager> eventManager;
  engine::TimelinePlayer* director = nullptr;
  std::shared_ptr<const TimelineConfig> explicitConfig;
  std::shared_ptr<const TimelineConfig> config;
  std::function<void()> endAction;
  std::deque<DialogueConfig> shots;
  std::deque<Dialogue> dialogues;
  std::optional<std::string> previousActor;
  // A line was sent and its DialogueEndedEvent is awaited: another cut-scene's end is not ours.
  bool awaitingLine = false;
  bool listening = false;
  // The pair that played when the cut-scene began, put back when its sound ends.
  std::optional<Plumvale2::Audio::AmbienceConfig> ambienceAtStart;
  bool newsAudioPlaying = false;
};

}  // namespace BreakingNews
