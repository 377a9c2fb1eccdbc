/*
 * Checks that a seed makes the draws repeatable and that integer and float ranges keep to their
 * bounds. The range tests use fixed seeds, so their checks on coverage give the same outcome on
 * each run. The shared default source is reseeded along the way and stays that way afterwards.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

TEST(RandomTest, SameSeedSameSequence) {
  // Mixes the three kinds of draw, so a change in how many engine outputs one of them takes also
  // shows in the values after it.
  auto draw = [](Random& r) {
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(r.Range(0, 1000));
      out.push_back(r.Range(-2.0f, 2.0f));
      out.push_back(r.Value());
    }
    return out;
  };
  Random a(1234);
  Random b(1234);
  Random c(4321);
  const auto first = draw(a);
  EXPECT_EQ(first, draw(b));
  EXPECT_NE(first, draw(c));
  // a has moved on by 50 rounds; reseeding must start it over as if newly built.
  a.Seed(1234);
  EXPECT_EQ(draw(a), first);
  Random::Default().Seed(1234);
  EXPECT_EQ(draw(Random::Default()), first);
}

TEST(RandomTest, IntRangesStayInBoundsAndReachEveryValue) {
  struct Case { int min; int max; int low; int high; };
  const Case cases[] = {
      {0, 3, 0, 2}, {-2, 2, -2, 1}, {5, 6, 5, 5}, {7, 7, 7, 7},
      {5, 2, 3, 5},  // reversed: (max, min]
  };
  Random random(7);
  for (const auto& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
      const int v = random.Range(c.min, c.max);
      ASSERT_GE(v, c.low) << c.min << ".." << c.max;
      ASSERT_LE(v, c.high) << c.min << ".." << c.max;
      seen.insert(v);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.high - c.low + 1)) << c.min << ".." << c.max;
  }
  // The span here is 2^32 - 1, which does not fit in an int.
  for (int i = 0; i < 100; ++i) {
    const int v = random.Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
  }
}

TEST(RandomTest, FloatRangesStayInBounds) {
  struct Case { float a; float b; };
  const Case cases[] = {{0.0f, 1.0f}, {-5.5f, 2.25f}, {3.0f, -3.0f}, {1.0f, 1.0f}, {0.1f, 0.3f}, {-1e30f, 1e30f}};
  Random random(99);
  for (const auto& c : cases) {
    const float low = std::min(c.a, c.b);
    const float high = std::max(c.a, c.b);
    for (int i = 0; i < 500; ++i) {
      const float v = random.Range(c.a, c.b);
      ASSERT_GE(v, low);
      ASSERT_LE(v, high);
    }
  }
  // Both start at the opposite end, so the draws themselves have to bring them near 0 and 1.
  float smallest = 1.0f;
  float largest = 0.0f;
  for (int i = 0; i < 2000; ++i) {
    const float v = random.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    smallest = std::min(smallest, v);
    largest = std::max(largest, v);
  }
  EXPECT_LT(smallest, 0.01f);
  EXPECT_GT(largest, 0.99f);
}

}  // namespace
}  // namespace engine
