/*
 * Drives the component the way the game does, through an animator whose clip fires the events, and
 * then looks at the voices and sources of the audio backend.
 */
#include "audio/audio_event_component.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_test_world.h"
#include "engine/animator.h"
#include "engine/animator_controller.h"
#include "engine/log_capture.h"
#include "foundation/game_services.h"

namespace Plumvale2::Sfx {
namespace {

using plumtest::AudioTestWorld;
using Strings = std::vector<std::string>;

class AudioEventComponentTest : public ::testing::Test {
 protected:
  // Registered before any object is created, because the component looks the service up only once,
  // when it starts.
  AudioEventComponentTest() { ServiceLocator::GameServices::RegisterService<KxAudioService::IAudioService>(service); }

  // An object whose animation fires `events` (name, argument) 0.1 s apart, from 0.1 s on.
  void Animate(const std::vector<std::pair<std::string, std::string>>& events) {
    // The clip ends 0.1 s after its last event. Seven events give 0.8 s with the last at 0.7 s, so
    // stepping 0.75 s fires each of them without reaching the end.
    auto clip = std::make_shared<engine::AnimationClip>("Cutscene", 0.1f * static_cast<float>(events.size() + 1));
    for (std::size_t i = 0; i < events.size(); ++i)
      clip->AddEvent(0.1f * static_cast<float>(i + 1), events[i].first, events[i].second);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Play", clip);
    engine::GameObject* object = engine::GameObject::Create("NewsAnchor");
    component = object->AddComponent<AudioEventComponent>();
    object->AddComponent<engine::Animator>(controller);
  }

  AudioTestWorld world;
  std::shared_ptr<KxAudioService::AudioService> service = world.Start();
  AudioEventComponent* component = nullptr;
};

TEST_F(AudioEventComponentTest, AnimationEventsPlayAndStopSoundsByTheirArgument) {
  Animate({{"PlayBGM", "tune_a"},
           {"PlaySfxLoop", "hum"},
           {"PlaySfxAdditively", "long"},
           {"PlaySfxAdditivelyLoop", "long"},
           {"ClosePopup", ""},  // another receiver's event
           {"StopSfx", "long"},
           {"PlaySfx", "blip"}});
  world.harness.StepSeconds(0.75);
  EXPECT_EQ(world.Sounding(), (Strings{"tune_a", "hum", "long", "blip"}));
  std::vector<bool> loops;
  for (const auto& voice : world.Backend().Voices()) loops.push_back(voice.settings.loop);
  EXPECT_EQ(loops, (std::vector<bool>{true, true, true, false}));  // the looping "long" played on
  // Four effects were started, yet only three sources serve them: "blip" came after one "long" had
  // been stopped and took the source that this left free.
  EXPECT_EQ(world.Sources().size(), 5u);  // two for music, one per effect: each additive play took its own

  // Stops the effects only; the music keeps playing until StopBGM.
  component->StopAllSFX();
  EXPECT_EQ(world.Sounding(), Strings{"tune_a"});
  component->StopBGM();
  EXPECT_TRUE(world.Sounding().empty());
}

TEST_F(AudioEventComponentTest, AnEmptyNameIsAWarningAndPlaysNothing) {
  // One event of each kind, since the warning is worded differently for sounds and for music.
  Animate({{"PlaySfxAdditivelyLoop", ""}, {"PlayBGM", ""}});
  engine::LogCapture log;
  // The events fire at 0.1 s and 0.2 s, so both have passed by now.
  world.harness.StepSeconds(0.25);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Sound name is null in animator: NewsAnchor!"));
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "BGM name is null in animator: NewsAnchor!"));
  EXPECT_TRUE(world.Backend().Played().empty());
  // Not even a source was created, so the empty names were stopped before they reached the
  // service.
  EXPECT_TRUE(world.Sources().empty());
}

}  // namespace
}  // namespace Plumvale2::Sfx
