/*
 * Builds the rule sets of three cut-scenes, each joining fixed lists of signals, actor tags and
 * tracks to the localization keys that exist in English. Each factory calls ShippedEnglishKeys,
 * which loads the strings again, so nothing is cached here.
 */
#include "features/breaking_news/timeline_rules.h"

#include "engine/resources.h"
#include "features/breaking_news/breaking_news_signals.h"

namespace BreakingNews {

namespace {
constexpr const char* kShippedStrings = "StreamingAssets/Bundles/Android/game-localization/Localization";
}

std::set<std::string> TimelineRules::ShippedEnglishKeys() {
  std::set<std::string> keys;
  const auto json = engine::Resources::LoadJson(kShippedStrings);
  // The tests run left to right, so at("en") is reached only when the key exists. A missing or
  // misshapen table gives an empty set, not an exception.
  if (!json || !json->is_object() || !json->contains("en") || !json->at("en").is_object()) return keys;
  for (const auto& [key, text] : json->at("en").items()) keys.insert(key);
  return keys;
}

TimelineRules TimelineRules::News() {
  using S = BreakingNewsSignals;
  return {{S::ActivateSkipButton, S::ShowDialogueShot, S::StartShot, S::PauseTimeLine, S::UnpauseTimeLine,
           S::EndTimeline, S::StartBreakingNewsAudios, S::StopBreakingNewsAudios},
          {"Anchor", "Reporter"},
          {"StudioShot", "FieldShot"},
          ShippedEnglishKeys()};
}

TimelineRules TimelineRules::Intro() {
  using S = BreakingNewsSignals;
  return {{S::ShowDialogueShot, S::StartShot, S::PauseTimeLine, S::UnpauseTimeLine, S::EndTimeline},
          {"Farmer", "Sprout"},
          {"IntroDawn", "IntroDay"},
          ShippedEnglishKeys()};
}

TimelineRules TimelineRules::Tutorial() {
  using S = BreakingNewsSignals;
  // The braces fill the members in their declared order: signals, actor tags (none here), tracks,
  // keys.
  return {{S::WaitForEvent, S::EndTimelineTutorial}, {}, {"SwipeHint", "WellDone"}, ShippedEnglishKeys()};
}

}  // namespace BreakingNews
