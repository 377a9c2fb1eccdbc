#pragma once

#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/handle.h"
#include "engine/i_pointer_click_handler.h"
#include "engine/selectable.h"

namespace engine {

class GameObject;
class Text;

// A choice among option texts. A click while interactable opens the list: under the root canvas,
// on top of everything in it, a full-canvas transparent "Blocker" button (a click on it closes
// the list) and a "Dropdown List" below the dropdown, one row per option as wide and high as
// the dropdown, each a Button named "Item <index>: <text>" holding a Text "Item Label". A click
// on a row sets the value (onValueChanged when it changes) and closes the list. The caption
// text, when set, shows the chosen option.
class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  Event<int> onValueChanged;

  const std::vector<std::string>& Options() const { return options_; }
  // Each refreshes the caption; the value is clamped to the new options without notification.
  void SetOptions(std::vector<std::string> options);
  void AddOptions(const std::vector<std::string>& options);
  void ClearOptions();

  int Value() const { return value_; }
  // Clamped to the options (0 when there are none); raises onValueChanged when it changes.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);

  void SetCaptionText(Text* caption);
  void RefreshShownValue();

  bool IsExpanded() const { return list_ != nullptr; }
  void Show();
  void Hide();

  void OnPointerClick(const PointerEventData& event) override;

 protected:
  void OnDisable() override;

 private:
  int Clamp(int index) const;
  void Set(int index, bool notify);
  void Choose(int index);

  std::vector<std::string> options_;
  int value_ = 0;
  Handle<Text> caption_;
  Handle<GameObject> list_;
  Handle<GameObject> blocker_;
};

}  // namespace engine
