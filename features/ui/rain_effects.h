#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/text.h"

namespace Plumvale2::PowerRain::UI {

class RainEffectsController;

// What shows while a rain runs: the falling drops ("In"/"Out" on the rain animator), the badge
// of the multiplier ("Level_{n}" on the bar animator, picture "Badges/Level_{n}"), the time bar
// and the multiplier text; the rain ambience plays meanwhile.
class RainEffects final : public engine::Component {
 public:
  static constexpr const char* kBadgeSpritePrefix = "Badges/Level_";

  struct References {
    engine::Animator* powerRainAnimator = nullptr;
    engine::Image* bonusBar = nullptr;
    engine::Animator* barAnimator = nullptr;
    engine::Image* badgeImage = nullptr;
    engine::Text* multiplierText = nullptr;
    // Shown during a rain.
    engine::GameObject* rainGroup = nullptr;
    std::vector<engine::RectTransform*> drops;
  };

  explicit RainEffects(References references);
  ~RainEffects() override;

  void ShowRain(int level, int multiplier);
  void HideRain();
  void SetBarFill(float fill);
  bool IsRaining() const { return raining; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Animator> powerRainAnimator, barAnimator;
  engine::Handle<engine::Image> bonusBar, badgeImage;
  engine::Handle<engine::Text> multiplierText;
  engine::Handle<engine::GameObject> rainGroup;
  std::vector<engine::Handle<engine::RectTransform>> drops;
  std::unique_ptr<RainEffectsController> rainEffectsController;
  bool raining = false;
};

}  // namespace Plumvale2::PowerRain::UI
