#pragma once

#include <memory>
#include <string>

#include "engine/vector.h"

namespace engine {
class AnimatorController;
class GameObject;
class Text;
}  // namespace engine

namespace BreakingNews {

class DialogueController;

// The shapes and texts the cut-scenes are drawn with until they get sprites: rectangles,
// actors with a speech balloon each, and the balloon's animation.
class NewsStage {
 public:
  NewsStage() = delete;

  struct ActorLook {
    engine::Color body;
    engine::Color head;
    engine::Vector2 position;   // of the actor, in its parent
    engine::Vector2 balloonAt;  // of the balloon, from the actor
  };

  static engine::GameObject* Element(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                                     engine::Vector2 size);
  static engine::GameObject* Stretched(const std::string& name, engine::GameObject* parent);
  static engine::GameObject* Rectangle(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                                       engine::Vector2 size, engine::Color color);
  static engine::Text* Label(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                             engine::Vector2 size, float fontSize, engine::Color color, const std::string& text);
  // The localized text of a key; the key itself without a localization service.
  static std::string Localized(const std::string& key);

  // An actor object tagged `tag` ("<tag>"), with a body, a head, and the balloon "<tag>Balloon"
  // whose child "Bubble" holds the text "<tag>BalloonText"; its DialogueController
  // sits on the actor.
  static DialogueController* Actor(const std::string& tag, engine::GameObject* parent, const ActorLook& look);

  // States "speech_hidden", "speech_in", "speech_idle", "speech_out"; triggers "In" and "Out".
  static std::shared_ptr<const engine::AnimatorController> BalloonController();
};

}  // namespace BreakingNews
