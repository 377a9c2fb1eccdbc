#pragma once

#include <cstdint>
#include <random>

namespace engine {

// A seedable uniform random source. Code that draws numbers takes a Random& (defaulting to
// Default()) so tests can hand it a seeded instance. The mapping from the generator's output to
// ranges is our own, so a seed gives the same numbers with any standard library.
// An instance is not thread-safe; Default() belongs to the main thread.
class Random {
 public:
  // Seeded from the system's entropy source.
  Random();
  explicit Random(std::uint32_t seed);

  // The process-wide source.
  static Random& Default();

  void Seed(std::uint32_t seed);
  // In [minInclusive, maxExclusive). Equal bounds give the bound; reversed bounds give a value in
  // (maxExclusive, minInclusive], as the original engine does.
  int Range(int minInclusive, int maxExclusive);
  // In [minInclusive, maxInclusive], either order of bounds.
  float Range(float minInclusive, float maxInclusive);
  // In [0, 1], both ends included.
  float Value();

 private:
  // Uniform in [0, span) without modulo bias; span > 0.
  std::uint64_t Below(std::uint64_t span);

  std::mt19937 engine_;
};

}  // namespace engine
