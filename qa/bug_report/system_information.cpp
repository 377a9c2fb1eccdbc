/*
 * Gathers facts about the running build and machine into one record and turns such a record into
 * the text of a bug report. Collecting and printing are separate steps: a source that fails leaves
 * its fields at their defaults, so the printing needs no checks. The renderer fields are not
 * filled in here and keep their defaults unless a caller sets them.
 */
#include "qa/bug_report/system_information.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <fstream>
#include <thread>

#include "engine/application.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "qa/bug_report/bug_report_text.h"

namespace QATools {

namespace {

std::string ProcessorModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    // The file repeats this line for each logical processor; the first one is enough.
    if (line.rfind("model name", 0) != 0) continue;
    const auto colon = line.find(':');
    // Skips the colon and the space after it, so "model name : Acme 3000" gives "Acme 3000". The
    // size check keeps substr from throwing when nothing follows the colon.
    if (colon != std::string::npos && colon + 2 <= line.size()) return line.substr(colon + 2);
  }
  return "Unknown";
}

}  // namespace

SystemInformation SystemInformation::OfThisMachine() {
  SystemInformation info;
  info.appName = "Plumvale 2";
  info.appVersion = engine::Application::Version();
  info.platform = "Linux";
  info.installMode = engine::Application::IsDevelopmentBuild() ? "DeveloperBuild" : "Store";
  info.engineVersion = engine::Application::Version();
  if (const engine::Scene* scene = engine::SceneManager::GetActiveScene()) info.currentScene = scene->Name();
  utsname names{};
  if (::uname(&names) == 0) {
    info.deviceModel = names.machine;
    info.operatingSystem = std::string(names.sysname) + " " + names.release;
  }
  info.screenWidth = engine::Screen::Width();
  info.screenHeight = engine::Screen::Height();
  info.processor = ProcessorModel();
  // hardware_concurrency() may return 0 when the count is not known, which matches the record's
  // own default.
  info.processorCount = static_cast<int>(std::thread::hardware_concurrency());
  // The word struct is needed because the function sysinfo hides the type of the same name.
  struct sysinfo memory{};
  // totalram counts units of mem_unit bytes: 8589934592 units of 1 byte give 8192 MB.
  if (::sysinfo(&memory) == 0)
    info.systemMemoryMb = static_cast<std::int64_t>(memory.totalram) * memory.mem_unit / (1024 * 1024);
  return info;
}

std::string SystemInformation::Text() const {
  const auto line = [](const char* group, const std::string& labelAndValue) {
    return std::string(" * [") + group + "] " + labelAndValue + "\n";
  };
  // The test compares the whole text, so a changed label or order must be changed there too.
  return line("App", "Name: " + appName) + line("App", "Version: " + appVersion) + line("App", "Platform: " + platform) +
         line("App", "InstallMode: " + installMode) + line("Engine", "Version: " + engineVersion) +
         line("Engine", "Current Scene: " + currentScene) + line("Device", "Model: " + deviceModel) +
         line("Device", "OS: " + operatingSystem) +
         line("Device", "Screen Size: " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) +
                            " (Aspect Ratio=" + BugReportText::AspectRatio(screenWidth, screenHeight) + ")") +
         line("Device", "Processor: " + processor + " (" + std::to_string(processorCount) + " cores)") +
         line("Device", "System Memory: " + std::to_string(systemMemoryMb) + " MB") +
         line("Device", "Renderer Model: " + rendererModel) + line("Device", "Renderer API: " + rendererApi) +
         line("Device", "Renderer Memory: " + std::to_string(rendererMemoryMb) + " MB") +
         line("Device", "Renderer Shader Level: " + shaderLevel);
}

}  // namespace QATools
