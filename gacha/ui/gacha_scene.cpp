/*
 * Builds the cut-scene's object tree in code, together with the animator controllers that drive
 * it. The parts that show the drawn overseer all get the one OverseerInfoObject on the root, and
 * GachaScreenSetup fills it when the scene starts. From there control runs through triggers: the
 * phone's animator picks a picture, and a tap on the backdrop reaches the stage's director. The
 * clips find their objects by name, so a name given in Build has to match the path used in the
 * controller above it. Register has to run before the scene can be opened by its name.
 */
#include "gacha/ui/gacha_scene.h"

#include <string>

#include "audio/audio_event_component.h"
#include "audio/sound_names.h"
#include "engine/animator.h"
#include "engine/animator_controller.h"
#include "engine/canvas.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "foundation/game_services.h"
#include "gacha/ui/animator_is_new_bool.h"
#include "gacha/ui/animator_legendary_bool.h"
#include "gacha/ui/animator_trigger_by_overseer_rarity.h"
#include "gacha/ui/gacha_animator_controller.h"
#include "gacha/ui/gacha_phone_idle_audio_event.h"
#include "gacha/ui/gacha_screen_setup.h"
#include "gacha/ui/localization_key_by_overseer_rarity.h"
#include "gacha/ui/overseer_avatar_holder.h"
#include "gacha/ui/overseer_card_gacha_screen.h"
#include "gacha/ui/overseer_description_text.h"
#include "gacha/ui/overseer_image_sprite.h"
#include "gacha/ui/overseer_name_text.h"
#include "gacha/ui/screen_close_button.h"
#include "gacha/ui/text_color_by_overseer_rarity.h"
#include "localization/text_localize.h"
#include "overseers/i_overseer_service.h"
#include "overseers/ui/overseer_card_builder.h"
#include "overseers/ui/overseer_info_object.h"
#include "overseers/ui/overseer_picture_templates.h"
#include "overseers/ui/popup_layout.h"
#include "startup/i_back_key_service.h"
#include "startup/i_scene_loader.h"

namespace Plumvale2::Gacha::UI {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using KorvixGames::VellumLocalization::UI::TextLocalize;
using OverseerService::UI::OverseerInfoObject;
using namespace OverseerService::UI::Layout;

const Color kLight = Color::FromBytes(250, 244, 230);

// Returns the TextLocalize instead of the text, so that a caller can pass it to a component that
// sets the key later, as happens for the name, the rarity and the description.
TextLocalize* Label(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, const std::string& key,
                    float fontSize, Color ink = kLight) {
  GameObject* go = Element(name, parent, position, size);
  auto* text = AddText(go, fontSize, ink);
  text->SetWrap(true);
  return go->AddComponent<TextLocalize>(key);
}

// Makes a clip that switches objects on or off. Each key sits at time 0, so the switch belongs to
// the start of the state and the duration does not delay it. The paths are child names below the
// animator's own object: on GachaStage, "Ringing" turns GachaPhone and GachaTapHint on and
// GachaReveal off.
std::shared_ptr<AnimationClip> Shows(std::string name, std::initializer_list<std::pair<const char*, bool>> objects,
                                     float duration = 0.5f) {
  auto clip = std::make_shared<AnimationClip>(std::move(name), duration);
  for (const auto& [path, active] : objects) clip->AddActiveKey(path, 0, active);
  return clip;
}

}  // namespace

// "Waiting" has no clip, so until "play" the objects keep the active flags that Build gave them.
// No transition leaves "Reveal": the cut-scene ends by unloading the scene, not by another state.
std::shared_ptr<const engine::AnimatorController> GachaScene::StageController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddParameter("play", engine::AnimatorParameterType::Trigger);
  controller->AddParameter("Click", engine::AnimatorParameterType::Trigger);
  controller->AddState("Waiting");
  controller->AddState("Ringing", Shows("Ringing", {{"GachaPhone", true}, {"GachaTapHint", true}, {"GachaReveal", false}}));
  auto reveal = Shows("Reveal", {{"GachaPhone", false}, {"GachaTapHint", false}, {"GachaReveal", true}});
  // At time 0, so the flash sounds as the reveal appears. Build puts an AudioEventComponent on the
  // same object as this animator.
  reveal->AddEvent(0, "PlaySfx", Audio::SoundNames::SFX_GACHA_FLASH);
  controller->AddState("Reveal", reveal);
  controller->AddTransition("Waiting", "Ringing").If("play");
  controller->AddTransition("Ringing", "Reveal").If("Click");
  return controller;
}

// "Idle" hides both pictures, so no phone is seen before the kind of draw is known. Each ringing
// clip sets both pictures, not just its own, and no transition leads back or across: one trigger
// settles the phone for the whole scene.
std::shared_ptr<const engine::AnimatorController> GachaScene::PhoneController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddParameter("Simple", engine::AnimatorParameterType::Trigger);
  controller->AddParameter("Fancy", engine::AnimatorParameterType::Trigger);
  controller->AddState("Idle", Shows("Idle", {{"Vintage", false}, {"Modern", false}}));
  auto simple = Shows("Simple", {{"Vintage", true}, {"Modern", false}});
  // The event carries no sound name. Both ringing clips send the same one, and the receiver on the
  // phone object chooses the sound.
  simple->AddEvent(0, GachaPhoneIdleAudioEvent::kEventName);
  auto fancy = Shows("Fancy", {{"Vintage", false}, {"Modern", true}});
  fancy->AddEvent(0, GachaPhoneIdleAudioEvent::kEventName);
  controller->AddState("Simple", simple);
  controller->AddState("Fancy", fancy);
  controller->AddTransition("Idle", "Simple").If("Simple");
  controller->AddTransition("Idle", "Fancy").If("Fancy");
  return controller;
}

std::shared_ptr<const engine::AnimatorController> GachaScene::NewTagController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddParameter("IsNew", engine::AnimatorParameterType::Bool);
  controller->AddState("Hidden", Shows("Hidden", {{"GachaNewTagBadge", false}}));
  auto shown = Shows("Shown", {{"GachaNewTagBadge", true}});
  // Tied to entering "Shown", so the sound is heard only if the tag really appears; an overseer
  // that is not new stays in "Hidden" and is silent.
  shown->AddEvent(0, "PlaySfx", Audio::SoundNames::SFX_GACHA_NEWTAG_INTRO);
  controller->AddState("Shown", shown);
  controller->AddTransition("Hidden", "Shown").If("IsNew");
  controller->AddTransition("Shown", "Hidden").IfNot("IsNew");
  return controller;
}

void GachaScene::Register() { engine::SceneManager::Register(kSceneName, &Build); }

void GachaScene::Build(engine::Scene& scene) {
  auto overseers = ServiceLocator::GameServices::RequireShared<OverseerService::IOverseerService>();
  auto loader = ServiceLocator::GameServices::RequireShared<SceneManagement::ISceneLoader>();
  auto backKey = ServiceLocator::GameServices::GetService<IBackKeyService>();
  auto collection = overseers->OverseerCollection();
  // Done before the tree is built, because OverseerAvatarHolder later instantiates a template by
  // the avatar name in the overseer's config.
  OverseerService::UI::OverseerPictureTemplates::Register(*collection);

  GameObject* root = scene.CreateObject(kSceneName);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  // Holds no drawn overseer yet; GachaScreenSetup sets it by id, and the watchers below then read
  // it through Info().
  auto* holder = root->AddComponent<OverseerInfoObject>(collection);

  // The whole screen is the tap that answers the phone, and takes every touch meant for the game.
  GameObject* backdrop = Stretched("GachaScreenButton", root);
  AddImage(backdrop, Color::FromBytes(28, 22, 44, 240), true);
  auto* screenButton = backdrop->AddComponent<engine::Button>();

  GameObject* stage = Stretched("GachaStage", root);
  auto* stageAnimator = stage->AddComponent<engine::Animator>(StageController());
  stage->AddComponent<Sfx::AudioEventComponent>();
  auto* director = stage->AddComponent<GachaAnimatorController>(holder, stageAnimator);
  // The callback keeps a handle, not the raw pointer, so a click that comes after the director is
  // destroyed does nothing.
  screenButton->onClick.Add([director = engine::Handle<GachaAnimatorController>(director)] {
    if (director) director->ScreenClick();
  });

  // The phone.
  GameObject* phone = Element("GachaPhone", stage, {0, 120}, {460, 760});
  auto* phoneAnimator = phone->AddComponent<engine::Animator>(PhoneController());
  auto* phoneAudio = phone->AddComponent<Sfx::AudioEventComponent>();
  phone->AddComponent<GachaPhoneIdleAudioEvent>(loader, phoneAudio);
  // Both pictures start switched off, which agrees with the "Idle" clip and covers the time before
  // that clip is applied.
  AddSprite(Stretched("Vintage", phone), kVintagePhoneSprite)->gameObject()->SetActive(false);
  AddSprite(Stretched("Modern", phone), kModernPhoneSprite)->gameObject()->SetActive(false);
  Label(stage, "GachaTapHint", {0, -520}, {900, 90}, "gacha_tap_txt", 52);

  // The reveal.
  GameObject* reveal = Stretched("GachaReveal", stage);
  // Switched off before its children are added, so they are created under an inactive parent.
  // "Waiting" has no clip that would hide them.
  reveal->SetActive(false);
  Label(reveal, "GachaRevealTitle", {0, 830}, {960, 90}, "gacha_reveal_title", 56);
  GameObject* glow = Element("GachaRarityGlow", reveal, {0, 520}, {500, 500});
  AddImage(glow, Color::FromBytes(255, 236, 170, 60));
  auto* glowAnimator = glow->AddComponent<engine::Animator>();
  glow->AddComponent<AnimatorTriggerByOverseerRarity>(holder, glowAnimator);
  glow->AddComponent<AnimatorLegendaryBool>(holder, glowAnimator);
  // The avatar needs an object of its own, since its holder destroys all children of that object
  // at each update.
  Element("GachaAvatar", glow, {0, 0}, {420, 420})->AddComponent<OverseerAvatarHolder>(holder);
  GameObject* picture = Element("GachaOverseerImage", reveal, {-360, 690}, {150, 150});
  picture->AddComponent<OverseerImageSprite>(holder, AddSprite(picture, ""));

  auto* name = Label(reveal, "GachaOverseerName", {0, 220}, {960, 90}, "", 64);
  reveal->AddComponent<OverseerNameText>(holder, name);
  name->gameObject()->AddComponent<TextColorByOverseerRarity>(holder, name->GetComponent<engine::Text>());
  auto* rarity = Label(reveal, "GachaRarityText", {0, 145}, {600, 60}, "", 42);
  rarity->gameObject()->AddComponent<LocalizationKeyByOverseerRarity>(holder, rarity);
  auto* description = Label(reveal, "GachaOverseerDescription", {0, 50}, {900, 120}, "", 38);
  reveal->AddComponent<OverseerDescriptionText>(holder, description);

  // The name also serves as a prefix for the card's parts, such as GachaCardName and
  // GachaCardTokens.
  auto* card = OverseerService::UI::OverseerCardBuilder::Build(reveal, "GachaCard", {0, -270}, collection);
  reveal->AddComponent<OverseerCardGachaScreen>(holder, card);

  GameObject* newTag = Element("GachaNewTag", reveal, {260, 700}, {240, 100});
  auto* newTagAnimator = newTag->AddComponent<engine::Animator>(NewTagController());
  newTag->AddComponent<Sfx::AudioEventComponent>();
  newTag->AddComponent<AnimatorIsNewBool>(holder, newTagAnimator);
  // The badge is a child so that the clips can hide it while the object with the animator stays
  // active and can still react to "IsNew".
  GameObject* badge = Stretched("GachaNewTagBadge", newTag);
  AddImage(badge, Color::FromBytes(232, 58, 72));
  Label(badge, "GachaNewTagText", {0, 0}, {240, 100}, "gacha_new_tag", 50, Color::White());
  badge->SetActive(false);

  // AddButton hands the label back through its last argument; the label is needed here to attach
  // the localized text.
  engine::Text* closeLabel = nullptr;
  auto* closeButton = AddButton("GachaCloseButton", reveal, {0, -700}, {560, 150}, Color::FromBytes(76, 168, 80),
                                Color::White(), 54, &closeLabel);
  closeLabel->gameObject()->AddComponent<TextLocalize>("gacha_close_bt");
  // On the root, so the back key closes the cut-scene from its first frame, before the reveal.
  root->AddComponent<ScreenCloseButton>(kSceneName, loader, backKey, closeButton);
  // Added last, because its Awake sets the overseer and triggers the phone: by then the holder,
  // its watchers and the phone's animator are all in place.
  root->AddComponent<GachaScreenSetup>(holder, phoneAnimator, loader);
}

}  // namespace Plumvale2::Gacha::UI
