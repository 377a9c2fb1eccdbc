#pragma once

#include <memory>
#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/image.h"
#include "engine/subscription.h"
#include "engine/text.h"

namespace Plumvale2::SceneManagement {
class ISceneLoader;
}
namespace Plumvale2::Localization {
class ILocalization;
}

namespace Shop::UI {

// View of "PurchaseSuccessPopup": the bought product's picture and the thank-you line with its
// name. It reads its record, and closes, by its own scene name; without a record it logs and
// closes.
class PurchaseSuccessUI final : public engine::Component {
 public:
  static constexpr const char* DESCRIPTION_LOCALIZATION = "shop_purchase_success_description";

  PurchaseSuccessUI(std::shared_ptr<Plumvale2::SceneManagement::ISceneLoader> loader,
                    std::shared_ptr<Plumvale2::Localization::ILocalization> texts)
      : sceneLoader(std::move(loader)), localization(std::move(texts)) {}

  engine::Handle<engine::Image> productImage;
  engine::Handle<engine::Text> descriptionText;
  engine::Handle<engine::Button> confirmButton;

  // Unloads this popup's scene; only the first call counts.
  void ClosePopup();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<Plumvale2::SceneManagement::ISceneLoader> sceneLoader;
  std::shared_ptr<Plumvale2::Localization::ILocalization> localization;
  engine::Subscription confirmClick;
  std::string sceneName;
  bool closing = false;
};

}  // namespace Shop::UI
