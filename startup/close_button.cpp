/*
 * Links the Button on the same object to the popup's animator: the click handler is added at
 * start, removed on destruction, and sets the closing trigger. A missing button or animator is
 * logged and nothing else happens.
 */
#include "startup/close_button.h"

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace SceneManagement {

void CloseButton::Start() {
  if (auto* button = GetComponent<engine::Button>()) {
    button->onClick.Add(this, &CloseButton::CloseCurrentPopup);
  } else {
    engine::Log::Error("CloseButton on '" + gameObject()->Name() + "': no Button on its object.");
  }
}

void CloseButton::OnDestroy() {
  // The button is looked up again because no pointer to it is kept. If there is none, nothing is
  // removed.
  if (auto* button = GetComponent<engine::Button>()) button->onClick.Remove(this, &CloseButton::CloseCurrentPopup);
}

void CloseButton::CloseCurrentPopup() {
  // The popup-close sound belongs here once the audio service exists.
  engine::Animator* animator = PopupAnimator.Get();
  if (animator == nullptr) {
    engine::Log::Error("CloseButton on '" + gameObject()->Name() + "': no popup animator to close with.");
    return;
  }
  animator->SetTrigger(kOutTrigger);
}

}  // namespace SceneManagement
