/*
 * Turns two named animation events into the analytics event for the cut-scene's end and the start
 * of the tutorial. OnAnimationEvent picks the method by exact name and ignores other names.
 */
#include "features/breaking_news/tutorial_trigger_component.h"

#include "audio/ambience_config.h"
#include "audio/i_audio_ambience.h"
#include "engine/game_object.h"
#include "engine/timeline_player.h"
#include "features/breaking_news/analytics_constants.h"
#include "foundation/game_services.h"
#include "foundation/i_analytics.h"

namespace BreakingNews {

using ServiceLocator::GameServices;

void TutorialTriggerComponent::ActivateTutorial() {
  if (auto ambience = GameServices::GetService<Plumvale2::Audio::IAudioAmbience>())
    ambience->SetAmbience(Plumvale2::Audio::AmbienceConfig::Gameplay());
  // Each step stands alone: without an ambience service the tutorial still starts, and an object
  // that has no timeline player is shown but plays nothing.
  if (auto* tutorial = TutorialObject.Get()) {
    tutorial->SetActive(true);
    if (auto* player = tutorial->GetComponent<engine::TimelinePlayer>()) player->Play();
  }
}

void TutorialTriggerComponent::LogCutsceneEnd() {
  if (auto analytics = GameServices::GetService<KorvixGames::IAnalytics>())
    analytics->SendEvent(AnalyticsConstants::CutsceneEnd, {});
}

void TutorialTriggerComponent::OnAnimationEvent(const engine::AnimationEvent& event) {
  if (event.name == "LogCutsceneEnd") LogCutsceneEnd();
  else if (event.name == "ActivateTutorial") ActivateTutorial();
}

}  // namespace BreakingNews
