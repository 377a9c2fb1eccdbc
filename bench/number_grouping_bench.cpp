// Grouped custom number formats, which come from data: the time per format must grow linearly
// with the digits shown, up to the longest pattern a format may hold. Each '%' adds two digits,
// so "{0:%%%...#,#}" at the length cap shows over 500 grouped digits.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/culture_info.h"
#include "engine/text_format.h"

namespace {

void BM_GroupedCustomFormatByPercentSigns(benchmark::State& state) {
  const auto percents = static_cast<std::size_t>(state.range(0));
  const std::string format = "{0:" + std::string(percents, '%') + "#,#}";
  for (auto _ : state) benchmark::DoNotOptimize(engine::Format(format, 1));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GroupedCustomFormatByPercentSigns)
    ->RangeMultiplier(2)
    ->Range(8, static_cast<std::int64_t>(engine::kMaxCustomFormatLength) - 3)
    ->Complexity(benchmark::oN);

// Groups of 3, then 2: the pattern of group sizes is walked once per number, not per digit.
void BM_GroupedCustomFormatAtTheCapInHindi(benchmark::State& state) {
  const std::string format = "{0:" + std::string(engine::kMaxCustomFormatLength - 3, '%') + "#,#}";
  const engine::CultureInfo* culture = engine::CultureInfo::ForLanguageCode("hi");
  for (auto _ : state) benchmark::DoNotOptimize(engine::Format(*culture, format, 1));
}
BENCHMARK(BM_GroupedCustomFormatAtTheCapInHindi);

}  // namespace
