#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"

namespace platform {

// The store's confirm dialog as the player sees it: a full-screen overlay above the game with the
// product, its price, "Buy" and "Cancel". `answered` runs once with whether the player bought;
// the overlay then goes at the end of the frame. Main thread only.
class BillingConfirmOverlay final : public engine::Component {
 public:
  using Answered = std::function<void(bool buy)>;
  static constexpr const char* kName = "BillingConfirmOverlay";
  static constexpr int kSortingOrder = 1000;

  static engine::Handle<BillingConfirmOverlay> Show(const std::string& productTitle, const std::string& priceText,
                                                    Answered answered);

  explicit BillingConfirmOverlay(Answered answered) : answered_(std::move(answered)) {}
  void Answer(bool buy);

 private:
  Answered answered_;
};

}  // namespace platform
