#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/task.h"

namespace QAToolsPanel {
class QAToolsRegistry;
}

namespace QATools {

// The build facts a tester reads off the panel: the label "BuildInfo", refreshed every second.
class BuildInfo {
 public:
  static constexpr const char* kCategory = "BuildInfo";
  // The resource path of the manifest a build service may place among the resources.
  static constexpr const char* kManifestResource = "BuildManifest";

  static engine::Task<std::string> ShowBuildInfo();
  // The text for a manifest (or none), public for tests.
  static std::string Describe(const std::optional<nlohmann::ordered_json>& manifest, const std::string& version);

  static void Register(QAToolsPanel::QAToolsRegistry& registry);
};

}  // namespace QATools
