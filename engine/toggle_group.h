#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {

class Toggle;

// Makes its toggles exclusive: at most one is on. Without `allowSwitchOff` the one that is on
// cannot be turned off except by turning another on, and at Start the first toggle is turned on
// when none is.
class ToggleGroup : public Component {
 public:
  bool AllowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }

  // Live member toggles in the order they joined.
  std::vector<Toggle*> Toggles() const;
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const;
  // Turns every member off (with their notifications), whatever allowSwitchOff says.
  void SetAllTogglesOff();

 protected:
  void Start() override;

 private:
  friend class Toggle;

  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);
  // Turns every member but `on` off, with notifications.
  void NotifyToggleOn(Toggle* on);

  bool allowSwitchOff_ = false;
  bool forcingOff_ = false;
  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine
