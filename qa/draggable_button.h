#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/i_pointer_down_handler.h"
#include "engine/i_pointer_up_handler.h"
#include "engine/vector.h"

namespace QAToolsPanel {

// The floating button that opens the panel: a press that moves more than 20 units drags it, a
// release clamps it into the screen, and a release less than 20 units from the press is a click
// (only the distance at release counts). Positions are in the canvas' units, the button anchored
// at the canvas' lower-left corner.
class DraggableButton final : public engine::Component,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler {
 public:
  static constexpr float kClickDistance = 20;

  bool clicked = false;
  bool dragging = false;
  engine::Vector3 clickPosition{};
  engine::Vector3 buttonClickPosition{};
  float dragLimit = 30;  // kept as declared; the movement rule does not read it
  engine::Event<> OnClick;

  // The rule, with positions given (public for tests). Down and Frame return nothing; Up returns
  // whether it was a click. `position` is the button's centre, changed in place.
  void Down(engine::Vector2 pointer, engine::Vector2 position);
  void Frame(engine::Vector2 pointer, engine::Vector2& position);
  bool Up(engine::Vector2 pointer, engine::Vector2& position, engine::Vector2 size, engine::Vector2 screen);

  void OnPointerDown(const engine::PointerEventData& event) override;
  void OnPointerUp(const engine::PointerEventData& event) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  float Scale() const;
  int pointerId = -1;
};

}  // namespace QAToolsPanel
