#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

// Frame time as the game reads it. The frame loop is the only writer (through TimeDriver).
class Time {
 public:
  // Scaled time of the current frame, clamped to MaximumDeltaTime().
  static double DeltaTime() { return deltaTime_; }
  static double UnscaledDeltaTime() { return unscaledDeltaTime_; }
  // Sum of scaled frame times since start.
  static double TimeSinceStart() { return time_; }
  static double UnscaledTime() { return unscaledTime_; }
  // Real seconds since the engine started, advancing also between frames and while paused.
  static double RealtimeSinceStartup();
  // The one time value other threads may read (a wait registered there notes the frame).
  static std::int64_t FrameCount() { return frameCount_.load(std::memory_order_relaxed); }

  static double TimeScale() { return timeScale_; }
  // 0 pauses scaled time. A negative or non-finite scale is refused with an error line: scaled
  // time would never recover from it.
  static void SetTimeScale(double scale);

  // A stalled frame never pours more than this much scaled time into the game.
  static double MaximumDeltaTime() { return maximumDeltaTime_; }
  static void SetMaximumDeltaTime(double seconds) { maximumDeltaTime_ = seconds; }

 private:
  friend class TimeDriver;
  static inline double deltaTime_ = 0;
  static inline double unscaledDeltaTime_ = 0;
  static inline double time_ = 0;
  static inline double unscaledTime_ = 0;
  static inline double timeScale_ = 1;
  static inline double maximumDeltaTime_ = 1.0 / 3.0;
  static inline std::atomic<std::int64_t> frameCount_{0};
};

// Advances Time once per frame. The real-time source is replaceable so tests step exactly.
class TimeDriver {
 public:
  // Starts a new frame whose unscaled length is `unscaledSeconds`.
  static void BeginFrame(double unscaledSeconds);
  static void Reset();
  // Tests drive real time by hand; nullptr restores the steady clock.
  using RealtimeSource = double (*)();
  static void SetRealtimeSource(RealtimeSource source);
  static void AdvanceManualRealtime(double seconds);
  static void UseManualRealtime();
};

}  // namespace engine
