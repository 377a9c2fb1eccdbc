#pragma once

#include <set>
#include <string>

namespace BreakingNews {

// What a cut-scene's scene offers its timelines: the signals it receives, the actor tags that
// can speak, the activation tracks it binds, and the localization keys that exist in English.
struct TimelineRules {
  std::set<std::string> signals;
  std::set<std::string> actorTags;
  std::set<std::string> tracks;
  std::set<std::string> englishKeys;

  // The "BreakingNews" scene's, the intro's and the tutorial's, with the shipped English keys.
  static TimelineRules News();
  static TimelineRules Intro();
  static TimelineRules Tutorial();
  // The keys of the shipped strings' "en" table; empty when the bundle cannot be read.
  static std::set<std::string> ShippedEnglishKeys();
};

}  // namespace BreakingNews
