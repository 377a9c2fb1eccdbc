#pragma once

namespace BreakingNews {

// The signal (marker) names the cut-scene timelines use, as authored in their JSON.
struct BreakingNewsSignals {
  static constexpr const char* ActivateSkipButton = "ActivateSkipButton";
  static constexpr const char* ShowDialogueShot = "ShowDialogueShot";  // payload "Shot": index into Shots
  static constexpr const char* StartShot = "StartShot";
  static constexpr const char* PauseTimeLine = "PauseTimeLine";
  static constexpr const char* UnpauseTimeLine = "UnpauseTimeLine";
  static constexpr const char* EndTimeline = "EndTimeline";
  static constexpr const char* StartBreakingNewsAudios = "StartBreakingNewsAudios";
  static constexpr const char* StopBreakingNewsAudios = "StopBreakingNewsAudios";
  static constexpr const char* WaitForEvent = "WaitForEvent";  // payload "TutorialEvent"
  static constexpr const char* EndTimelineTutorial = "EndTimelineTutorial";
};

}  // namespace BreakingNews
