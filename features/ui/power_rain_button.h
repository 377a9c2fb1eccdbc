#pragma once

#include <memory>

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/image.h"

namespace Plumvale2::PowerRain::UI {

class PowerRainButtonController;

// The bottom bar's power-rain button: the view lives on an object that stays active, since it
// shows and hides the button's own object.
class PowerRainButton final : public engine::Component {
 public:
  struct References {
    engine::Animator* powerRainButtonAnimator = nullptr;
    engine::Image* cooldownBar = nullptr;
    engine::Button* powerRainButtonReady = nullptr;
  };

  explicit PowerRainButton(References references);
  ~PowerRainButton() override;

  void SetShown(bool shown);
  bool IsShown() const;
  void SetFill(float fill);
  void SetTrigger(const char* trigger);
  void SetPressable(bool pressable);

 protected:
  void Start() override;
  // Keeps the shown state with the economy: whatever else showed or hid the button object, and a
  // branch becoming active between the controller's events.
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Animator> powerRainButtonAnimator;
  engine::Handle<engine::Image> cooldownBar;
  engine::Handle<engine::Button> powerRainButtonReady;
  std::unique_ptr<PowerRainButtonController> powerRainButtonController;
};

}  // namespace Plumvale2::PowerRain::UI
