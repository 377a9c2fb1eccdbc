#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/text.h"

namespace Plumvale2::SceneManagement {
class ISceneLoader;
}

namespace Plumvale2::Popups {

// View of "ErrorPopup": shows the texts of the keys in its ErrorPopupArgs, the description
// formatted with the record's values (without a record the texts the builder set stay), and
// closes on confirm. It takes no back-key entry, so the back key
// goes on to whatever lies below it.
class ErrorPopupUI final : public engine::Component {
 public:
  // The text of a localization key. Empty: the key itself is shown.
  using TextLookup = std::function<std::string(const std::string& key)>;

  ErrorPopupUI(engine::Text* title, engine::Text* description, engine::Button* confirm, TextLookup lookup = {})
      : titleText(title), descriptionText(description), confirmButton(confirm), localize(std::move(lookup)) {}

  // Unloads this popup's own scene by name, not whatever was opened last. Only the first call counts.
  void ClosePopup();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::string Localize(const std::string& key) const;

  engine::Handle<engine::Text> titleText;
  engine::Handle<engine::Text> descriptionText;
  engine::Handle<engine::Button> confirmButton;
  TextLookup localize;
  std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
  std::string sceneName;
  bool closing = false;
};

}  // namespace Plumvale2::Popups
