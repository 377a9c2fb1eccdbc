#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "features/breaking_news/timeline_config.h"
#include "features/breaking_news/timeline_rules.h"

namespace BreakingNews {

// Reads cut-scene timelines authored as JSON under data/Configs/BreakingNews/Timelines/:
//   {"Timeline": {"Duration": s, "Markers": [{"Time": s, "Signal": name, "Shot": i,
//                  "TutorialEvent": "SwipeEvent"}], "Activations": [{"Track": name,
//                  "Clips": [{"Start": s, "Duration": s}]}]},
//    "Shots": [{"Dialogues": [{"Sentence": key, "ActorTag": tag, "Delay": s}]}]}
// Shots are shown in order by "PauseTimeLine" signals, or by index by "ShowDialogueShot"; every
// shot must be shown by one of them, and no pause may find the queue empty.
class TimelineConfigLoader {
 public:
  static constexpr const char* kFolder = "Configs/BreakingNews/Timelines/";

  // Anything wrong throws std::runtime_error "<asset>: <field>: <what>", so a bad cut-scene is
  // never played.
  static std::shared_ptr<const TimelineConfig> FromJson(const nlohmann::ordered_json& json, const std::string& assetPath,
                                                        const TimelineRules& rules);
  // A missing or unreadable resource throws as well.
  static std::shared_ptr<const TimelineConfig> Load(std::string_view resourcePath, const TimelineRules& rules);
};

}  // namespace BreakingNews
