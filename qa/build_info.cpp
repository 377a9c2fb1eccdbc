/*
 * Turns an optional JSON build manifest and the application version into rich text for a label on
 * the QA panel. ShowBuildInfo loads the manifest anew on each run and passes it with the version
 * to Describe, whose result depends on its two arguments alone. Register ties that command to the
 * label's category, refresh rate and colour.
 */
#include "qa/build_info.h"

#include "engine/application.h"
#include "engine/resources.h"
#include "qa/qa_tools_registry.h"

namespace QATools {

namespace {

std::string Labelled(const std::string& label, const std::string& value) {
  return label + ":\n<color=\"yellow\">" + value + "</color>";
}

}  // namespace

std::string BuildInfo::Describe(const std::optional<nlohmann::ordered_json>& manifest, const std::string& version) {
  std::string out;
  const auto line = [&out](const std::string& text) { out += text + "\n"; };
  // JSON that parsed to something other than an object, such as an array, is handled like no
  // manifest, since the lookups by key below need an object.
  if (!manifest || !manifest->is_object()) {
    line("");
    line("Development build without a build manifest");
    line("");
    line("App Version:\n<color=\"yellow\">" + version + "</color>");
    line("");
    return out;
  }
  // A key the manifest lacks adds no line at all, so a sparse manifest gives a shorter text.
  const auto field = [&](const char* label, const char* key) {
    const auto found = manifest->find(key);
    if (found == manifest->end()) return;
    // Strings are read directly because dump() would keep their quotes. Other values go through
    // dump(), so the number 42 is shown as 42.
    line(Labelled(label, found->is_string() ? found->get<std::string>() : found->dump()));
  };
  line("");
  field("Start Time", "buildStartTime");
  line("App Version:\n<color=\"blue\">" + version + "</color>");
  field("Build Target", "cloudBuildTargetName");
  field("Build Number", "buildNumber");
  line("");
  field("Project Id", "projectId");
  field("Bundle Id", "bundleId");
  field("Engine Version", "engineVersion");
  line(Labelled("App Version", version));
  field("XCode Version", "xcodeVersion");
  line("");
  field("Branch", "scmBranch");
  field("Commit", "scmCommitId");
  line("");
  return out;
}

engine::Task<std::string> BuildInfo::ShowBuildInfo() {
  co_return Describe(engine::Resources::LoadJson(kManifestResource), engine::Application::Version());
}

void BuildInfo::Register(QAToolsPanel::QAToolsRegistry& registry) {
  QAToolsPanel::QAToolsLabel label;
  label.category = kCategory;
  label.UpdateFrequency = 1;
  label.r = 0;
  label.g = 0.24f;
  label.b = 0.5f;
  registry.Add("ShowBuildInfo", &BuildInfo::ShowBuildInfo, {label});
}

}  // namespace QATools
