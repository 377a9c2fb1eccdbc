/*
 * Turns the 32-bit output of a Mersenne Twister into integers and floats. Below may take several
 * draws per result while Value takes one, so the numbers after a given seed depend on which calls
 * came before. Seed restarts the sequence in place.
 */
#include "engine/random.h"

#include <algorithm>

namespace engine {

Random::Random() : engine_(std::random_device{}()) {}

Random::Random(std::uint32_t seed) : engine_(seed) {}

Random& Random::Default() {
  static Random instance;
  return instance;
}

void Random::Seed(std::uint32_t seed) { engine_.seed(seed); }

std::uint64_t Random::Below(std::uint64_t span) {
  // Spans of an int range fit in 32 bits, which is what one draw gives.
  const std::uint64_t draws = std::uint64_t{1} << 32;
  // The largest multiple of span up to 2^32. For span 3 that is 4294967295, so just the top draw
  // is rejected.
  const std::uint64_t limit = draws - draws % span;
  std::uint64_t value;
  do {
    value = engine_();
  } while (value >= limit);
  return value % span;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (minInclusive == maxExclusive) return minInclusive;
  // Works in 64 bits so the span cannot overflow. Range(5, 2) gives low 3 and high 5, a span of 3.
  const std::int64_t low = minInclusive < maxExclusive ? minInclusive : std::int64_t{maxExclusive} + 1;
  const std::int64_t high = minInclusive < maxExclusive ? std::int64_t{maxExclusive} - 1 : minInclusive;
  return static_cast<int>(low + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(high - low + 1))));
}

float Random::Range(float minInclusive, float maxInclusive) {
  const double low = std::min(minInclusive, maxInclusive);
  const double high = std::max(minInclusive, maxInclusive);
  const double value = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * Value();
  // Rounding to float must not step past a bound.
  return std::clamp(static_cast<float>(value), static_cast<float>(low), static_cast<float>(high));
}

// Dividing by 2^32 - 1 lets the largest draw give exactly 1.
float Random::Value() { return static_cast<float>(static_cast<double>(engine_()) / 4294967295.0); }

}  // namespace engine
