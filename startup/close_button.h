#pragma once

#include "engine/animator.h"
#include "engine/handle.h"

namespace SceneManagement {

// Put beside a Button: a click starts the popup's closing animation (trigger "Out"). The popup
// itself unloads its scene when that animation ends (its "ClosePopup" event).
class CloseButton final : public engine::Component {
 public:
  static constexpr const char* kOutTrigger = "Out";

  explicit CloseButton(engine::Animator* popupAnimator = nullptr) : PopupAnimator(popupAnimator) {}

  engine::Handle<engine::Animator> PopupAnimator;

  void CloseCurrentPopup();

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace SceneManagement
