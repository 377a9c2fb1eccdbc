/*
 * Runs a cut-scene as an exchange between the timeline player and the dialogue events. A pause or
 * shot signal stops the player and fills the line queue; each ended line then sends the next one
 * or, when the queue is empty, resumes the player. The two queues, the awaiting flag and the
 * previous speaker carry the state from one call to the next. Start chooses the configuration and
 * begins listening, and OnDestroy ends the listening and any news music still on.
 */
#include "features/breaking_news/timeline_controller.h"

#include "audio/i_audio_ambience.h"
#include "audio/i_audio_service.h"
#include "audio/sound_names.h"
#include "engine/log.h"
#include "engine/timeline_player.h"
#include "features/breaking_news/breaking_news_arguments.h"
#include "features/breaking_news/breaking_news_service.h"
#include "features/breaking_news/breaking_news_skip_button.h"
#include "foundation/events/dialogue_ended_event.h"
#include "foundation/events/show_dialogue_text_event.h"
#include "foundation/game_services.h"
#include "foundation/i_event_manager.h"
#include "startup/i_scene_loader.h"

namespace BreakingNews {

using ServiceLocator::GameServices;

void TimelineController::Start() {
  eventManager = GameServices::GetService<KXUnity::Events::IEventManager>();
  director = GetComponent<engine::TimelinePlayer>();
  config = explicitConfig;
  if (!config) {
    if (auto loader = GameServices::GetService<Plumvale2::SceneManagement::ISceneLoader>())
      if (auto arguments = loader->GetSceneArgumentsAs<BreakingNewsArguments>(BreakingNewsService::BREAKING_NEWS_SCENE))
        config = arguments->TimelineConfig;
  }
  if (!director || !config || !config->Timeline) {
    // Nothing to tell (its configuration did not load): the cut-scene ends at once.
    engine::Log::Error("[BREAKING-NEWS] No cut-scene to play");
    EndTimeline();
    return;
  }
  if (auto ambience = GameServices::GetService<Plumvale2::Audio::IAudioAmbience>()) {
    const std::string bgm = ambience->CurrentBGM();
    const std::string sfx = ambience->CurrentSFX();
    // Stays unset when neither sound has a name, and StopBreakingNewsAudios then falls back to the
    // gameplay ambience. It is read before Play, because starting the news music clears the
    // ambience.
    if (!bgm.empty() || !sfx.empty()) ambienceAtStart.emplace(bgm, sfx);
  }
  director->SetAsset(config->Timeline);
  // A working copy that the pauses use up, while config stays whole for signals that pick a shot
  // by index.
  shots.assign(config->Shots.begin(), config->Shots.end());
  if (eventManager) {
    eventManager->AddEventListener(this, &TimelineController::OnDialogueEnded);
    listening = true;
  }
  director->Play();
}

void TimelineController::OnDestroy() {
  // The flag is set only after registering, so a Start that ended early has nothing to remove
  // here.
  if (listening && eventManager) eventManager->RemoveEventListener(this, &TimelineController::OnDialogueEnded);
  listening = false;
  // A skip (or any other early end) leaves the news music playing: its end puts the sound back.
  if (newsAudioPlaying) StopBreakingNewsAudios();
}

void TimelineController::ActivateSkipButton() {
  if (auto* button = SkipButton.Get()) button->SetActive();
}

// Leaves the shots queue alone, so the next pause still takes the shot at its front. Unsent lines
// of an earlier shot are replaced.
void TimelineController::ShowDialogueShot(const DialogueConfig& shot) {
  if (director) director->Pause();
  dialogues.assign(shot.Dialogues.begin(), shot.Dialogues.end());
  SendNextLine();
}

void TimelineController::StartShot() { SendNextLine(); }

void TimelineController::PauseTimeLine() {
  if (director) director->Pause();
  if (shots.empty()) {
    engine::Log::Error(kPausedWithoutShots);
    // The timeline stays paused: the player must be able to leave at once.
    ActivateSkipButton();
    return;
  }
  // Copied, because pop_front destroys the element.
  const DialogueConfig shot = shots.front();
  shots.pop_front();
  dialogues.assign(shot.Dialogues.begin(), shot.Dialogues.end());
  SendNextLine();
}

void TimelineController::UnpauseTimeLine() {
  if (director) director->Resume();
}

void TimelineController::EndTimeline() {
  if (endAction) {
    endAction();
    return;
  }
  if (auto loader = GameServices::GetService<Plumvale2::SceneManagement::ISceneLoader>())
    loader->UnloadScene(BreakingNewsService::BREAKING_NEWS_SCENE);
}

void TimelineController::StartBreakingNewsAudios() {
  if (auto ambience = GameServices::GetService<Plumvale2::Audio::IAudioAmbience>()) ambience->SetAmbience(std::nullopt);
  if (auto audio = GameServices::GetService<KxAudioService::IAudioService>())
    audio->PlayBGM(Plumvale2::Audio::SoundNames::BGM_NEWS_LOOP, false, Plumvale2::Audio::SoundNames::BGM_NEWS_INTRO);
  newsAudioPlaying = true;
}

void TimelineController::StopBreakingNewsAudios() {
  // Cleared so that OnDestroy does not stop the music a second time.
  newsAudioPlaying = false;
  if (auto audio = GameServices::GetService<KxAudioService::IAudioService>()) audio->StopBGM();
  if (auto ambience = GameServices::GetService<Plumvale2::Audio::IAudioAmbience>())
    ambience->SetAmbience(ambienceAtStart ? *ambienceAtStart : Plumvale2::Audio::AmbienceConfig::Gameplay());
}

void TimelineController::SendNextLine() {
  if (dialogues.empty()) return;
  const Dialogue line = dialogues.front();
  dialogues.pop_front();
  ShowDialogueTextEvent e;
  e.DialogueText = line.Sentence;
  e.DialogueActor = line.ActorTag;
  e.DialogueDelay = line.Delay;
  // For speakers A, A, B this gives true, false, true: an unset previousActor differs from any
  // tag. It is kept between shots, so a shot that opens with the last speaker gives false.
  e.PopBalloonFirst = previousActor != line.ActorTag;
  previousActor = line.ActorTag;
  // Set before the dispatch, so an end reported from within DispatchEvent still counts; otherwise
  // it would be ignored and the timeline would stay paused.
  awaitingLine = true;
  if (eventManager) eventManager->DispatchEvent(e);
}

void TimelineController::OnDialogueEnded(const DialogueEndedEvent*) {
  if (!awaitingLine) return;
  // Cleared before SendNextLine, which sets it again for the line it sends.
  awaitingLine = false;
  if (!dialogues.empty()) {
    SendNextLine();
    return;
  }
  if (director) director->Resume();
}

}  // namespace BreakingNews
