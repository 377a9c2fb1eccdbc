/*
 * Joins the button's click and the back key into one Skip that runs OnSkip at most once. SetActive
 * and Start both go through Arm, in either order, and the flags make a repeated call harmless.
 * Skip and OnDestroy both give the back key up.
 */
#include "features/breaking_news/breaking_news_skip_button.h"

#include <utility>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "foundation/game_services.h"
#include "startup/i_back_key_service.h"

namespace BreakingNews {

namespace {
// A missing back key is said once per run, not at every news.
bool backKeyMissingLogged = false;
}  // namespace

BreakingNewsSkipButton::BreakingNewsSkipButton(engine::Button* button, float backKeyDelay)
    : skipButton(button), backKeyDelay(backKeyDelay) {}

void BreakingNewsSkipButton::SetActive() {
  gameObject()->SetActive(true);
  Arm();
}

void BreakingNewsSkipButton::Start() { Arm(); }

void BreakingNewsSkipButton::Arm() {
  // Outside the armed check, so a later Arm tries again if the service was missing.
  RegisterBackKey();
  if (skipButton && !armed) click = skipButton->onClick.Add(this, &BreakingNewsSkipButton::Skip);
  armed = true;
}

void BreakingNewsSkipButton::Skip() {
  if (skipped) return;
  // Set before OnSkip runs, so a call from inside the callback returns at once.
  skipped = true;
  UnregisterBackKey();
  if (OnSkip) OnSkip();
}

void BreakingNewsSkipButton::OnDestroy() { UnregisterBackKey(); }

void BreakingNewsSkipButton::RegisterBackKey() {
  if (registered || skipped) return;
  auto backKey = ServiceLocator::GameServices::GetService<Plumvale2::IBackKeyService>();
  if (!backKey) {
    // exchange returns the old value: false the first time, which lets the warning through.
    if (std::exchange(backKeyMissingLogged, true)) return;
    engine::Log::Warning("[BREAKING-NEWS] IBackKeyService is not registered; the back key does not skip");
    return;
  }
  backKey->RegisterEvent(Plumvale2::BackKeyAction::Bind(this, &BreakingNewsSkipButton::Skip), backKeyDelay);
  registered = true;
}

void BreakingNewsSkipButton::UnregisterBackKey() {
  if (!registered) return;
  registered = false;
  if (auto backKey = ServiceLocator::GameServices::GetService<Plumvale2::IBackKeyService>())
    backKey->UnregisterEvent(Plumvale2::BackKeyAction::Bind(this, &BreakingNewsSkipButton::Skip));
}

}  // namespace BreakingNews
