/*
 * Keeps the game's clocks: BeginFrame moves scaled and unscaled time forward by one frame's
 * length, while real time is read on demand through a replaceable function pointer. The two are
 * independent, so starting a frame doesn't advance real time.
 */
#include "engine/time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/log.h"

namespace engine {
namespace {

const auto kStart = std::chrono::steady_clock::now();

double SteadyRealtime() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

double gManualRealtime = 0;
double ManualRealtime() { return gManualRealtime; }

TimeDriver::RealtimeSource gSource = &SteadyRealtime;

}  // namespace

double Time::RealtimeSinceStartup() { return gSource(); }

void Time::SetTimeScale(double scale) {
  if (!std::isfinite(scale) || scale < 0) {
    Log::Error("Time::SetTimeScale: refused " + std::to_string(scale) + "; the scale stays " +
               std::to_string(timeScale_));
    return;
  }
  timeScale_ = scale;
}

void TimeDriver::BeginFrame(double unscaledSeconds) {
  // With 0.0 as the first argument, a NaN length also becomes 0, as a negative one does, so
  // neither can spoil the running sums.
  unscaledSeconds = std::max(0.0, unscaledSeconds);
  Time::unscaledDeltaTime_ = unscaledSeconds;
  // Clamped before scaling: a 1 s frame at scale 2 adds 1/3 × 2, about 0.67 s, while unscaled time
  // takes the full second.
  Time::deltaTime_ = std::min(unscaledSeconds, Time::maximumDeltaTime_) * Time::timeScale_;
  Time::time_ += Time::deltaTime_;
  Time::unscaledTime_ += unscaledSeconds;
  Time::frameCount_.fetch_add(1, std::memory_order_relaxed);
}

// Sets the manual clock back to 0 but leaves the chosen real-time source in place.
void TimeDriver::Reset() {
  Time::deltaTime_ = 0;
  Time::unscaledDeltaTime_ = 0;
  Time::time_ = 0;
  Time::unscaledTime_ = 0;
  Time::timeScale_ = 1;
  Time::maximumDeltaTime_ = 1.0 / 3.0;
  Time::frameCount_.store(0, std::memory_order_relaxed);
  gManualRealtime = 0;
}

void TimeDriver::SetRealtimeSource(RealtimeSource source) { gSource = source ? source : &SteadyRealtime; }
void TimeDriver::UseManualRealtime() { gSource = &ManualRealtime; }
void TimeDriver::AdvanceManualRealtime(double seconds) { gManualRealtime += seconds; }

}  // namespace engine
