/*
 * Checks the report from two sides: the exact text of a record filled by hand, and a few facts
 * collected from the machine the test runs on. The first is the same everywhere; the second needs
 * Linux and checks just what holds on differing machines.
 */
#include "qa/bug_report/system_information.h"

#include <gtest/gtest.h>

#include <string>

namespace QATools {
namespace {

TEST(SystemInformationTest, EveryLineInOrderWithUnknownsForWhatWasNotLearned) {
  SystemInformation info;
  info.appName = "Plumvale 2";
  info.currentScene = "GameScene";
  info.screenWidth = 1920;
  info.screenHeight = 1080;
  info.processorCount = 8;
  info.systemMemoryMb = 16000;
  // Fields not set above show their defaults, and 1920x1080 is reduced by 120 to 16:9.
  EXPECT_EQ(info.Text(),
            " * [App] Name: Plumvale 2\n"
            " * [App] Version: Unknown\n"
            " * [App] Platform: Unknown\n"
            " * [App] InstallMode: Unknown\n"
            " * [Engine] Version: Unknown\n"
            " * [Engine] Current Scene: GameScene\n"
            " * [Device] Model: Unknown\n"
            " * [Device] OS: Unknown\n"
            " * [Device] Screen Size: 1920x1080 (Aspect Ratio=16:9)\n"
            " * [Device] Processor: Unknown (8 cores)\n"
            " * [Device] System Memory: 16000 MB\n"
            " * [Device] Renderer Model: Unknown\n"
            " * [Device] Renderer API: Unknown\n"
            " * [Device] Renderer Memory: 0 MB\n"
            " * [Device] Renderer Shader Level: Unknown\n");
}

TEST(SystemInformationTest, ThisMachineNamesItsKernelAndMemory) {
  const SystemInformation info = SystemInformation::OfThisMachine();
  // rfind with position 0 matches only at the start, so a leftover "Unknown" from a failed uname
  // gives npos and fails.
  EXPECT_EQ(info.operatingSystem.rfind("Linux ", 0), 0u) << info.operatingSystem;
  EXPECT_GT(info.systemMemoryMb, 0);
  EXPECT_GT(info.processorCount, 0);
}

}  // namespace
}  // namespace QATools
