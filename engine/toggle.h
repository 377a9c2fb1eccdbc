#pragma once

#include "engine/event.h"
#include "engine/handle.h"
#include "engine/i_pointer_click_handler.h"
#include "engine/selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off switch: a click while interactable flips `isOn`. Its `graphic` (a check mark) is
// enabled exactly while on. In a group, turning one on turns the others off, and a group that
// does not allow switching off keeps its last toggle on (the click does nothing).
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Event<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  // Raises onValueChanged when the value changes (subject to the group's rules).
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  Graphic* GetGraphic() const { return graphic_.Get(); }
  void SetGraphic(Graphic* graphic);
  ToggleGroup* Group() const { return group_.Get(); }
  // Joins the group (null leaves it); joining while on turns the group's other toggles off.
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(const PointerEventData& event) override;

 protected:
  void OnDestroy() override;

 private:
  void Set(bool on, bool notify);
  void ShowState();

  bool isOn_ = false;
  Handle<Graphic> graphic_;
  Handle<ToggleGroup> group_;
};

}  // namespace engine
