#pragma once

#include "engine/date_time.h"
#include "engine/time_span.h"

namespace engine {

// The UTC "now" of the whole program. Normally the system clock; tests switch to a fake that
// stands still until they move it. Safe to read from any thread while another sets it.
class UtcClock {
 public:
  static DateTime Now();  // kind Utc

  // Switches to the fake clock at `start`. A local value is converted to UTC; an unspecified
  // one is taken as UTC.
  static void UseFake(DateTime start);
  // Moves the fake clock to `now` (switching to it if the system clock was in use).
  static void SetFake(DateTime now) { UseFake(now); }
  // Moves the fake clock on; throws std::logic_error while the system clock is in use.
  static void AdvanceFake(TimeSpan by);
  static void AdvanceFake(double seconds) { AdvanceFake(TimeSpan::FromSeconds(seconds)); }
  static void UseSystem();
  static bool IsFake();
};

}  // namespace engine
