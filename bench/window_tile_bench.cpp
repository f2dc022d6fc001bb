// Window > Tile with many windows: the places of the device window, the
// problem-definition window and plot windows (at the least size at which a
// plot reads, 208 x 180 with its frame and title, and at the small minimum
// of a bare frame, 84 x 28) in areas from 1 x 1 pixel to a wall of screens,
// the scroll bars' passes included (TileScrolledArea, as Window > Tile runs
// it).  BM_Tile's arguments: the number of plot windows, the area's width
// and height, and the plots' least width and height.  Window > Tile of 300
// windows must take well under 20 ms in any area.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/window_arrange.h"

namespace qv {
namespace {

std::vector<ArrangedWindow> Windows(int plots, int plotW, int plotH) {
  std::vector<ArrangedWindow> out = {{{0, 0, 1280, 800}, false, 571, 362, true},
                                     {{60, 40, 400, 427}, true, 400, 427}};
  for (int i = 0; i < plots; ++i) out.push_back({{700, 0, 640, 640}, false, plotW, plotH, false, true});
  return out;
}

void BM_Tile(benchmark::State& state) {
  const std::vector<ArrangedWindow> windows =
      Windows(static_cast<int>(state.range(0)), static_cast<int>(state.range(3)),
              static_cast<int>(state.range(4)));
  const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
  for (auto _ : state) benchmark::DoNotOptimize(TileScrolledArea(windows, w, h, 15));
  state.counters["windows"] = static_cast<double>(windows.size());
}

BENCHMARK(BM_Tile)
    ->ArgNames({"plots", "w", "h", "plotW", "plotH"})
    // Five plots of a Loop in the areas of 800 x 600, 1024 x 768 and
    // 1600 x 1000 main windows.
    ->Args({5, 796, 545, 208, 180})
    ->Args({5, 1020, 713, 208, 180})
    ->Args({5, 1582, 862, 208, 180})
    // Many plots in a small area.
    ->Args({136, 300, 200, 84, 28})
    ->Args({272, 300, 200, 84, 28})
    ->Args({136, 300, 200, 208, 180})
    ->Args({272, 300, 200, 208, 180})
    // 298 plots and the two windows: 300 windows in areas of every size.
    ->Args({298, 1, 1, 208, 180})
    ->Args({298, 300, 200, 208, 180})
    ->Args({298, 796, 545, 208, 180})
    ->Args({298, 796, 545, 84, 28})
    ->Args({298, 1582, 862, 208, 180})
    ->Args({298, 1582, 862, 84, 28})
    ->Args({298, 7680, 4300, 208, 180})
    ->Args({298, 7680, 4300, 84, 28})
    ->Args({298, 7680, 4300, 1, 1})
    ->Unit(benchmark::kMillisecond);

// 300 windows of assorted minima (100 to 249 by 80 to 199 pixels), a
// surface window (521 x 445, fixed) every 50th, in areas of every size.
void BM_TileMixed(benchmark::State& state) {
  std::vector<ArrangedWindow> windows = Windows(0, 0, 0);
  for (int i = 0; i < 298; ++i) {
    if (i % 50 == 7) {
      windows.push_back({{0, 0, 521, 445}, true, 521, 445, false, true});
    } else {
      windows.push_back(
          {{0, 0, 640, 640}, false, 100 + (i * 37) % 150, 80 + (i * 53) % 120, false, true});
    }
  }
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(TileScrolledArea(windows, w, h, 15));
}

BENCHMARK(BM_TileMixed)
    ->ArgNames({"w", "h"})
    ->Args({1, 1})
    ->Args({300, 200})
    ->Args({796, 545})
    ->Args({1582, 862})
    ->Args({7680, 4300})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
