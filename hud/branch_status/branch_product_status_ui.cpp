/*
 * Draws one branch's status bar and passes rain changes from its controller to the animators. The
 * branch model calls Init with the clock ids, icons and stock, then sends new amounts as they
 * change, while Update reads both timer entries each frame to set the fills. Start initializes the
 * controller and OnDestroy releases its subscriptions. Each part of the template is reached
 * through a handle that is checked on use, so a bar lacking a part still runs.
 */
#include "hud/branch_status/branch_product_status_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/text_format.h"
#include "foundation/currency_abbreviator.h"
#include "foundation/game_services.h"
#include "foundation/i_timer_system.h"
#include "foundation/timer_entry.h"
#include "hud/branch_status/branch_product_status_ui_controller.h"

namespace Plumvale2::GameEconomy::UI {

// The timer system is settled here, but the controller made here has no rain yet and looks for one
// only in its own Init.
BranchProductStatusUI::BranchProductStatusUI(std::shared_ptr<Timer::ITimerSystem> timers)
    : timerSystem(timers ? std::move(timers) : ServiceLocator::GameServices::GetService<Timer::ITimerSystem>()),
      branchProductStatusUIController(
          std::make_unique<Controllers::BranchProductStatusUIController>(engine::Handle<BranchProductStatusUI>(this))) {}

BranchProductStatusUI::~BranchProductStatusUI() = default;

void BranchProductStatusUI::Init(float cycleTime, double stock, float fruitCycleTime, const std::string& icon,
                                 const std::string& greyIcon, const std::string& moneyClockId,
                                 const std::string& fruitClockId) {
  branchClockId = moneyClockId;
  fruitsProducerClockId = fruitClockId;
  timeRate = cycleTime;
  fruitsProducerTimeRate = fruitCycleTime;
  UpdateTotalProfitStatus(stock);
  // Both bars start empty and stay so until Update finds an entry under their clock id.
  if (engine::Image* bar = barFill.Get()) bar->SetFillAmount(0);
  if (engine::Image* bar = fruitsProductionFill.Get()) bar->SetFillAmount(0);
  if (engine::Image* image = fruitIcon.Get()) image->SetSprite({icon});
  if (engine::Image* image = fruitIconBW.Get()) image->SetSprite({greyIcon});
}

// Replaces the controller, so it must come before Start: Start initializes the one present then,
// and a later replacement would never subscribe.
void BranchProductStatusUI::SetPowerRainController(PowerRain::PowerRainController* powerRain) {
  branchProductStatusUIController =
      std::make_unique<Controllers::BranchProductStatusUIController>(engine::Handle<BranchProductStatusUI>(this), powerRain);
}

void BranchProductStatusUI::Start() {
  if (engine::Animator* a = animator.Get()) a->SetInteger(FruitId, 1);
  branchProductStatusUIController->Init();
}

void BranchProductStatusUI::OnDestroy() {
  branchProductStatusUIController->Destroy();
}

// The glow, the rain look and the automatic look are triggers on the same animator; only the rain
// badge has an animator of its own.
void BranchProductStatusUI::ActivateNextUpgrade(bool enableUpgrade) {
  if (engine::Animator* a = animator.Get()) a->SetTrigger(enableUpgrade ? UpgradeAvailable : Normal);
}

void BranchProductStatusUI::UpdateTotalProfitStatus(double profit) {
  if (engine::Text* text = productionProfit.Get()) text->SetText(Utils::CurrencyAbbreviator::Abbreviate(profit));
}

void BranchProductStatusUI::UpdateVisualStatus(int producedAmount, int totalCapacity) {
  if (engine::Text* text = productionCapacity.Get()) text->SetText(engine::Format("{0}/{1}", producedAmount, totalCapacity));
  // The grey icon while the branch holds no fruit.
  const bool holdsFruit = producedAmount > 0;
  if (engine::Image* image = fruitIcon.Get()) image->SetEnabled(holdsFruit);
  if (engine::Image* image = fruitIconBW.Get()) image->SetEnabled(!holdsFruit);
}

// `level` completes the trigger's name: "3" fires "Level_3", while `bonus` is the number shown, 8
// for that level.
void BranchProductStatusUI::ActivatePowerRainMode(const std::string& level, int bonus) {
  if (engine::Animator* a = animator.Get()) a->SetTrigger(PowerRain);
  if (engine::Animator* badge = multiplierAnimator.Get()) badge->SetTrigger(engine::Format("Level_{0}", level));
  if (engine::Text* text = multiplierText.Get()) text->SetText(engine::Format("{0}", bonus));
}

void BranchProductStatusUI::DeactivatePowerRainMode() {
  if (engine::Animator* a = animator.Get()) a->SetTrigger(Normal);
  if (engine::Animator* badge = multiplierAnimator.Get()) badge->SetTrigger(BadgeHidden);
}

void BranchProductStatusUI::ActivateAutomaticMode() {
  if (engine::Animator* a = animator.Get()) a->SetTrigger(Automatic);
}

// With 7.5 left of 10 the fill is 1 - 0.75 = 0.25; with 25 left of 10 it would be -1.5 and is
// clamped to 0.
float BranchProductStatusUI::FillOf(float remainingTime, float delay) {
  // Written as !(delay > 0) so that a NaN period counts as no period, as zero and negative ones
  // do, and never reaches the division.
  if (remainingTime < 0 || !(delay > 0)) return 1;
  const float fill = 1 - remainingTime / delay;
  // Infinity divided by infinity gives NaN, which std::clamp would pass through unchanged, so it
  // is caught first and counts as full.
  return std::isnan(fill) ? 1 : std::clamp(fill, 0.0f, 1.0f);
}

// Without an image, timer system, clock id or entry the fill stays as it was, so a bar keeps its
// last value when its entry disappears.
void BranchProductStatusUI::Fill(const std::string& clockId, engine::Image* bar) const {
  if (bar == nullptr || !timerSystem || clockId.empty()) return;
  const auto entry = timerSystem->GetTimerEntry(clockId);
  if (!entry) return;
  bar->SetFillAmount(FillOf(entry->remainingTime, entry->Delay));
}

void BranchProductStatusUI::Update() {
  Fill(branchClockId, barFill.Get());
  Fill(fruitsProducerClockId, fruitsProductionFill.Get());
}

void BranchProductStatusUI::LateUpdate() {
  // A bar standing alone carries its own world-space canvas; under the tree's canvas that one
  // is not used.
  auto* canvas = GetComponent<engine::Canvas>();
  auto* camera = engine::Camera::Main();
  // Looked up every frame because the main camera can change; the canvas is written to only when
  // its camera differs.
  if (canvas != nullptr && camera != nullptr && canvas->WorldCamera() != camera) canvas->SetWorldCamera(camera);
}

}  // namespace Plumvale2::GameEconomy::UI
