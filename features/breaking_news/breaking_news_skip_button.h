#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/subscription.h"

namespace engine {
class Button;
}

namespace BreakingNews {

// The cut-scene's skip button, hidden until shown; the back key skips as well while it shows.
class BreakingNewsSkipButton : public engine::Component {
 public:
  explicit BreakingNewsSkipButton(engine::Button* button, float backKeyDelay = 0.5f);

  std::function<void()> OnSkip;

  // Shows the button and enters Skip on the back key at once, so a stalled timeline can always
  // be left.
  void SetActive();
  // Once: leaves the back key and runs OnSkip.
  void Skip();

  bool IsRegisteredWithBackKey() const { return registered; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Both ways to skip, once: from the signal that shows the button, or when it starts.
  void Arm();
  void RegisterBackKey();
  void UnregisterBackKey();

  engine::Button* skipButton;
  float backKeyDelay;
  engine::Subscription click;
  bool armed = false;
  bool registered = false;
  bool skipped = false;
};

}  // namespace BreakingNews
