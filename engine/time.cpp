#include "engine/time.h"

#include <algorithm>
#include <chrono>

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

void TimeDriver::BeginFrame(double unscaledSeconds) {
  unscaledSeconds = std::max(0.0, unscaledSeconds);
  Time::unscaledDeltaTime_ = unscaledSeconds;
  Time::deltaTime_ = std::min(unscaledSeconds, Time::maximumDeltaTime_) * Time::timeScale_;
  Time::time_ += Time::deltaTime_;
  Time::unscaledTime_ += unscaledSeconds;
  ++Time::frameCount_;
}

void TimeDriver::Reset() {
  Time::deltaTime_ = 0;
  Time::unscaledDeltaTime_ = 0;
  Time::time_ = 0;
  Time::unscaledTime_ = 0;
  Time::timeScale_ = 1;
  Time::maximumDeltaTime_ = 1.0 / 3.0;
  Time::frameCount_ = 0;
  gManualRealtime = 0;
}

void TimeDriver::SetRealtimeSource(RealtimeSource source) { gSource = source ? source : &SteadyRealtime; }
void TimeDriver::UseManualRealtime() { gSource = &ManualRealtime; }
void TimeDriver::AdvanceManualRealtime(double seconds) { gManualRealtime += seconds; }

}  // namespace engine
