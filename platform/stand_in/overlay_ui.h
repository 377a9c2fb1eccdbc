#pragma once

#include <string>

#include "engine/alignment.h"
#include "engine/vector.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace platform {

// Building blocks of the stand-ins' overlays, in canvas units (1080 wide). Every element gets a
// stable name, so headless tests click and read it.
class OverlayUi {
 public:
  // Above every canvas of the game and its popups.
  static constexpr int kSortingOrder = 1000;

  OverlayUi() = delete;

  // A root object kept across scene loads with a screen-space canvas at kSortingOrder + `above`.
  static engine::GameObject* KeptCanvas(const std::string& name, int above = 0);
  // Centred at `position` from the parent's centre.
  static engine::GameObject* Element(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                                     engine::Vector2 size);
  // Filling the parent.
  static engine::GameObject* Stretched(const std::string& name, engine::GameObject* parent);
  // A full-width band at the top of the parent, `inset` from its sides and top.
  static engine::GameObject* TopBand(const std::string& name, engine::GameObject* parent, float height, float inset);
  static void Fill(engine::GameObject* object, engine::Color color, bool takesClicks = true);
  static engine::Text* Label(engine::GameObject* object, std::string text, float fontSize,
                             engine::Color color = engine::Color::Black());
  // Text aligned in its box that takes no clicks.
  static engine::Text* AlignedText(engine::GameObject* object, std::string text, float fontSize,
                                   engine::Alignment alignment, engine::Color color);
  // A button of one colour, its centred label in `ink` on a child named "<name>Label".
  static engine::Button* ColouredButton(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                                        engine::Vector2 size, std::string label, engine::Color fill, engine::Color ink);
  // A button with a grey face and a centred label on a child named "Label".
  static engine::Button* LabelledButton(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                                        engine::Vector2 size, std::string label);
};

}  // namespace platform
