#pragma once

#include <string>

#include "engine/vector.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Plumvale2::StartupUi {

// Small builders the splash and the error screen share, over engine::ui::Element's elements.
engine::Text* AddText(engine::GameObject* go, std::string text, float fontSize);
engine::Button* AddButton(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                          engine::Vector2 size, std::string label);

}  // namespace Plumvale2::StartupUi
