#pragma once

#include <string>
#include <utility>

#include "startup/scene_arguments.h"

namespace Shop::UI {

// What "PurchaseSuccessPopup" shows: the product's picture (a sprite name) and its name, already
// in the player's language.
class PurchaseSuccessPopupArgs : public Plumvale2::SceneManagement::SceneArguments {
 public:
  PurchaseSuccessPopupArgs() = default;
  PurchaseSuccessPopupArgs(std::string image, std::string name)
      : productImage(std::move(image)), productName(std::move(name)) {}

  std::string productImage;
  std::string productName;
};

}  // namespace Shop::UI
