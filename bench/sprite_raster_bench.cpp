// Rasterising every SVG sprite the game ships once, as a first frame showing the whole tree does
// (goal: under 300 ms for the set). Each picture at the size step of a sprite drawn 200 pixels
// across, about a branch on a portrait phone.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/application.h"
#include "engine/sdl/svg_rasterizer.h"

namespace {

std::vector<std::filesystem::path> ShippedSvgs() {
  std::vector<std::filesystem::path> files;
  for (const auto& file : std::filesystem::recursive_directory_iterator(engine::Application::DataPath() / "Sprites"))
    if (file.path().extension() == ".svg") files.push_back(file.path());
  return files;
}

void BM_RasteriseAllSprites(benchmark::State& state) {
  const auto files = ShippedSvgs();
  const int side = engine::sdl::SvgRasterizer::SizeStep(200);
  std::size_t pixels = 0;
  for (auto _ : state) {
    for (const auto& file : files) {
      const auto image = engine::sdl::SvgRasterizer::RasterizeToImage(file, side);
      pixels += image.pixels.size() / 4;
      benchmark::DoNotOptimize(image.pixels.data());
    }
  }
  state.counters["sprites"] = static_cast<double>(files.size());
  state.counters["side"] = side;
  state.counters["pixels"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RasteriseAllSprites)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
