/*
 * Assembles the fame phone's object tree in code: a root carrying the button, the animator and
 * PhoneUI, with the picture, the fill bar and the calls badge below it. Each widget the phone
 * drives is collected into a Wiring as it is made, and PhoneUI is added last so that it receives
 * the full set.
 */
#include "gacha/ui/phone_ui_builder.h"

#include "engine/animator.h"
#include "engine/animator_controller.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "gacha/ui/phone_ui.h"
#include "overseers/ui/popup_layout.h"

namespace Plumvale2::FamePhone::UI {

namespace {

using engine::Color;
using engine::GameObject;
using namespace OverseerService::UI::Layout;

std::shared_ptr<const engine::AnimatorController> PhoneController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddParameter("Available", engine::AnimatorParameterType::Trigger);
  controller->AddParameter("NotAvailable", engine::AnimatorParameterType::Trigger);
  controller->AddState("NotAvailable", std::make_shared<engine::AnimationClip>("NotAvailable", 0.2f));
  controller->AddState("Available", std::make_shared<engine::AnimationClip>("Available", 0.2f));
  // Both transitions leave from any state, so a trigger switches the look whichever state is
  // playing.
  controller->AddAnyStateTransition("Available").If("Available");
  controller->AddAnyStateTransition("NotAvailable").If("NotAvailable");
  return controller;
}

}  // namespace

PhoneUI* PhoneUIBuilder::Build(GameObject& parent, engine::Vector2 position) {
  GameObject* phone = Element(kPhone, &parent, position, {190, 230});
  AddImage(phone, Color::FromBytes(255, 248, 232, 230), true);
  PhoneUI::Wiring w;
  w.button = phone->AddComponent<engine::Button>();
  w.phonePicture = AddSprite(Element(kPicture, phone, {0, 30}, {140, 140}), kPhoneSprite);
  GameObject* bar = Element(kBar, phone, {0, -70}, {160, 26});
  AddImage(bar, Color::FromBytes(210, 196, 170));
  w.barFill = AddImage(Stretched(kBarFill, bar), Color::FromBytes(240, 160, 40));
  // The fill image is stretched over the whole bar and cut by its fill amount: at 0.5 the 160-unit
  // bar is coloured from -80 to 0.
  w.barFill->SetFillMethod(engine::FillMethod::Horizontal);
  GameObject* badge = Element("FamePhoneCallsBadge", phone, {66, 90}, {64, 64});
  AddImage(badge, Color::FromBytes(200, 60, 60));
  w.phoneCallsAmountText = AddText(Stretched(kCallsText, badge), 38, Color::White());
  w.phoneAnimator = phone->AddComponent<engine::Animator>(PhoneController());
  return phone->AddComponent<PhoneUI>(w);
}

}  // namespace Plumvale2::FamePhone::UI
