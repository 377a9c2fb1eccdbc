#pragma once

#include <cstdint>
#include <string>

namespace QATools {

// What the bug report tells about this build and machine. Anything that cannot be learned reads
// "Unknown" (texts) or 0 (numbers).
struct SystemInformation {
  std::string appName = "Unknown";
  std::string appVersion = "Unknown";
  std::string platform = "Unknown";
  std::string installMode = "Unknown";
  std::string engineVersion = "Unknown";
  std::string currentScene = "Unknown";
  std::string deviceModel = "Unknown";
  std::string operatingSystem = "Unknown";
  int screenWidth = 0;
  int screenHeight = 0;
  std::string processor = "Unknown";
  int processorCount = 0;
  std::int64_t systemMemoryMb = 0;
  std::string rendererModel = "Unknown";
  std::string rendererApi = "Unknown";
  std::int64_t rendererMemoryMb = 0;
  std::string shaderLevel = "Unknown";

  // This process and machine: the kernel (uname), the CPU (/proc/cpuinfo), the memory (sysinfo),
  // the screen and the active scene.
  static SystemInformation OfThisMachine();
  // One " * [Group] Label: value\n" line each, in the report's order.
  std::string Text() const;
};

}  // namespace QATools
