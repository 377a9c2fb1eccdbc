#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "features/breaking_news/breaking_news_analytics.h"
#include "features/breaking_news/breaking_news_statistics.h"

namespace engine {
class Finger;
}
namespace Plumvale2::SceneManagement {
class ISceneLoader;
}

namespace BreakingNews {

class BreakingNewsArguments;
class BreakingNewsSkipButton;

// The root of "BreakingNews" (the component the original calls BreakingNews, renamed because
// its namespace has that name): counts the touches, offers the skip, switches the news camera
// and reports the cut-scene's start and end; a normal end pauses interstitials.
class BreakingNewsRoot : public engine::Component {
 public:
  engine::Handle<BreakingNewsSkipButton> SkipButton;

  const BreakingNewsStatistics& Statistics() const { return statistics; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnSkip();
  void ReportEnd();
  void CountTouch(const engine::Finger& finger);

  std::shared_ptr<Plumvale2::SceneManagement::ISceneLoader> sceneLoader;
  std::shared_ptr<BreakingNewsArguments> arguments;
  BreakingNewsStatistics statistics;
  BreakingNewsAnalytics breakingNewsAnalytics{nullptr};
  engine::Subscription fingerDown;
};

}  // namespace BreakingNews
