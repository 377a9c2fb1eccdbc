/*
 * Plays the phone's vibration sound when the animation raises its event, choosing the sound by
 * whether the draw was free. Without a loader, arguments or audio it stays silent.
 */
#include "gacha/ui/gacha_phone_idle_audio_event.h"

#include "audio/sound_names.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "gacha/gacha_scene_arguments.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::Gacha::UI {

void GachaPhoneIdleAudioEvent::PlayPhoneIdleSounds() {
  if (!sceneLoader) return;
  // The arguments are looked up under the name of the scene this object is in.
  const auto args = sceneLoader->GetSceneArgumentsAs<GachaSceneArguments>(gameObject()->GetScene()->Name());
  auto* sfx = audio.Get();
  if (!args || !sfx) return;
  sfx->PlaySfx(args->IsFree ? Audio::SoundNames::SFX_GACHA_PHONE_VIBRATION_VINTAGE_CUT
                            : Audio::SoundNames::SFX_GACHA_PHONE_VIBRATION_MODERN_CUT);
}

void GachaPhoneIdleAudioEvent::OnAnimationEvent(const engine::AnimationEvent& event) {
  if (event.name == kEventName) PlayPhoneIdleSounds();
}

}  // namespace Plumvale2::Gacha::UI
