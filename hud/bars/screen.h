#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/component.h"

namespace KorvixGames {
class IAnalytics;
}

namespace Plumvale2::Popups {

// Reports its popup or panel as the current screen each time it is shown again; the first
// enabling, before the start, reports nothing.
class Screen : public engine::Component {
 public:
  explicit Screen(std::string screenName) : ScreenName(std::move(screenName)) {}

  const std::string ScreenName;

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  bool wasStarted = false;
  std::shared_ptr<KorvixGames::IAnalytics> analytics;
};

}  // namespace Plumvale2::Popups
