#pragma once

#include <memory>
#include <string>

#include "economy/i_branch_product_status_view.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace Plumvale2::Timer {
class ITimerSystem;
}
namespace Plumvale2::PowerRain {
class PowerRainController;
}

// The namespace of the upgrade panel's views, as the branch model names its status view.
namespace Plumvale2::GameEconomy::UI {

namespace Controllers {
class BranchProductStatusUIController;
}

// A branch's status bar: the money-cycle bar and the fruit bar filled from the branch's two timer
// entries every frame, the money held, the fruit against the capacity with the fruit's icon
// (grey while the branch holds none), a glow while the next level is affordable and the
// power-rain badge. Its controller follows the rain.
class BranchProductStatusUI : public engine::Component, public Plumvale2::Tree::IBranchProductStatusView {
 public:
  static constexpr const char* FruitId = "FruitID";
  static constexpr const char* UpgradeAvailable = "UpgradeAvailable";
  static constexpr const char* Normal = "Normal";
  static constexpr const char* PowerRain = "PowerRain";
  static constexpr const char* Automatic = "Automatic";
  // The badge's trigger that hides it again; its art is ours.
  static constexpr const char* BadgeHidden = "Hidden";

  // Null: the ITimerSystem of the service locator (none: the bars keep their fill).
  explicit BranchProductStatusUI(std::shared_ptr<Timer::ITimerSystem> timerSystem = nullptr);
  ~BranchProductStatusUI() override;

  // The template's parts.
  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::Animator> multiplierAnimator;
  engine::Handle<engine::Image> barFill;
  engine::Handle<engine::Image> fruitsProductionFill;
  engine::Handle<engine::Image> fruitIcon;
  engine::Handle<engine::Image> fruitIconBW;
  engine::Handle<engine::Text> productionCapacity;
  engine::Handle<engine::Text> productionProfit;
  engine::Handle<engine::Text> multiplierText;

  // IBranchProductStatusView
  void Init(float cycleTime, double stock, float fruitCycleTime, const std::string& icon, const std::string& greyIcon,
            const std::string& moneyClockId, const std::string& fruitClockId) override;
  void ActivateNextUpgrade(bool enableUpgrade) override;
  void UpdateTotalProfitStatus(double profit) override;
  void UpdateVisualStatus(int producedAmount, int totalCapacity) override;
  void SetTimeRate(float time) override { timeRate = time; }

  void UpdateProductionStatus(float time) { timeRate = time; }
  void ActivatePowerRainMode(const std::string& level, int bonus);
  void DeactivatePowerRainMode();
  void ActivateAutomaticMode();

  // The rain to follow instead of the economy's; before the bar starts.
  void SetPowerRainController(PowerRain::PowerRainController* powerRain);

  float TimeRate() const { return timeRate; }
  float FruitsProducerTimeRate() const { return fruitsProducerTimeRate; }
  // The fill a timer entry gives: full once due or without a period, else the part of the period
  // run, always within 0..1.
  static float FillOf(float remainingTime, float delay);

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Fill(const std::string& clockId, engine::Image* bar) const;

  float timeRate = 0;
  float fruitsProducerTimeRate = 0;
  std::string branchClockId, fruitsProducerClockId;
  std::shared_ptr<Timer::ITimerSystem> timerSystem;
  std::unique_ptr<Controllers::BranchProductStatusUIController> branchProductStatusUIController;
};

}  // namespace Plumvale2::GameEconomy::UI
