/*
 * Serves the current UTC time from either the system clock or a settable fake. One atomic word
 * holds both the choice and the fake time, so switching, advancing and reading need no lock.
 */
#include "engine/utc_clock.h"

#include <atomic>
#include <chrono>
#include <stdexcept>

namespace engine {
namespace {

// Ticks of the fake clock, or kSystem while the system clock is in use. One atomic word, so a
// reader never sees a half-switched clock.
constexpr std::int64_t kSystem = -1;
std::atomic<std::int64_t> gFakeTicks{kSystem};

using TickDuration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// Counts in ticks of 100 ns from the Unix epoch and shifts them to DateTime's own origin: one
// second after the epoch adds 10,000,000 ticks.
DateTime SystemNow() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks = std::chrono::duration_cast<TickDuration>(sinceEpoch).count();
  return DateTime(DateTime::UnixEpochTicks + ticks, DateTimeKind::Utc);
}

}  // namespace

DateTime UtcClock::Now() {
  const std::int64_t fake = gFakeTicks.load(std::memory_order_acquire);
  return fake == kSystem ? SystemNow() : DateTime(fake, DateTimeKind::Utc);
}

void UtcClock::UseFake(DateTime start) {
  // Converted before storing, because only the ticks are kept and the kind is lost.
  const DateTime utc = start.Kind() == DateTimeKind::Local ? start.ToUniversalTime() : start;
  gFakeTicks.store(utc.Ticks(), std::memory_order_release);
}

void UtcClock::AdvanceFake(TimeSpan by) {
  std::int64_t current = gFakeTicks.load(std::memory_order_acquire);
  for (;;) {
    if (current == kSystem) {
      throw std::logic_error("UtcClock: AdvanceFake needs the fake clock (call UseFake first)");
    }
    // Computed before the exchange, so an addition that throws leaves the clock as it was.
    const std::int64_t next = DateTime(current, DateTimeKind::Utc).Add(by).Ticks();
    // A failed exchange reloads `current`, so the loop checks again for the system clock and adds
    // to the newest time; no concurrent advance is lost.
    if (gFakeTicks.compare_exchange_weak(current, next, std::memory_order_acq_rel)) return;
  }
}

void UtcClock::UseSystem() { gFakeTicks.store(kSystem, std::memory_order_release); }

bool UtcClock::IsFake() { return gFakeTicks.load(std::memory_order_acquire) != kSystem; }

}  // namespace engine
