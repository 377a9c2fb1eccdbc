#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace platform {

class LocalStoreReview;

// The store's rating dialog as the stand-in shows it, on the kept object "RatingDialog": the
// title "RatingTitle", the prompt "RatingPrompt", five stars "RatingStar1" to "RatingStar5",
// "RatingSubmitButton" (after a star is chosen) and "RatingNotNowButton". Either button, or the
// dialog going away, answers the flow once and closes it.
class RatingDialog final : public engine::Component {
 public:
  static constexpr int kStars = 5;

  // Null without a runtime.
  static RatingDialog* Show(std::weak_ptr<LocalStoreReview> review, int reviewInfo);

  RatingDialog(std::weak_ptr<LocalStoreReview> review, int reviewInfo, std::array<engine::Button*, kStars> stars,
               engine::Button* submit, engine::Button* notNow);

  std::optional<int> ChosenStars() const { return chosen; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Choose(int stars);
  void Close(std::optional<int> stars);

  std::weak_ptr<LocalStoreReview> review;
  int reviewInfo;
  std::array<engine::Handle<engine::Button>, kStars> starButtons;
  engine::Handle<engine::Button> submitButton;
  engine::Handle<engine::Button> notNowButton;
  std::optional<int> chosen;
  bool answered = false;
};

}  // namespace platform
