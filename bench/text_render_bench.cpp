// Rendering a text-art picture line by line at picture size: the cost of the text part of one
// slide, beside a plain fill of the same bitmap as the floor it cannot go below.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/text/FreeTypeTextDriver.h"

namespace {

const char kPGothic932[] = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";

// 40 lines of 60 characters in code page 932, mixing what text art is made of: full-width and
// half-width spaces, lines and punctuation, kana, a few kanji and ASCII.
std::vector<std::string> Picture() {
  const char* pieces[] = {"\x81\x40", " ", "\x81\x50", "\x81\x51", "\x81\x5e", "\x81\x5f", "\x81\x69", "\x81\x6a",
                          "\x81\x45", "\x83\xd6", "\x81\xc8", "\x81\x4c", "\xb2", "\xbc", "\x82\xa0", "\x83\x41",
                          "\x8a\xbf", "\x8e\x9a", "|", "/", "\\", "_", "W", "."};
  const int count = sizeof pieces / sizeof *pieces;
  std::vector<std::string> lines;
  for (int row = 0; row < 40; ++row) {
    std::string line;
    for (int col = 0; col < 60; ++col) line += pieces[(row * 7 + col * 13 + col * col) % count];
    lines.push_back(line);
  }
  return lines;
}

fw::LogicalFont PictureFont() {
  fw::LogicalFont font;
  font.faceName = kPGothic932;
  font.pixelHeight = 16;
  return font;
}

struct Bitmap {
  explicit Bitmap(fw::FreeTypeTextDriver& driver, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) width = std::max<int>(width, driver.MeasureText(PictureFont(), line).cx);
    height = 16 * static_cast<int>(lines.size());
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
  }
  fw::Surface Surface() { return fw::Surface{pixels.data(), width, height, width}; }
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

void BM_MeasurePicture(benchmark::State& state) {
  fw::FreeTypeTextDriver driver;
  const auto lines = Picture();
  for (auto _ : state) {
    int widest = 0;
    for (const std::string& line : lines) widest = std::max<int>(widest, driver.MeasureText(PictureFont(), line).cx);
    benchmark::DoNotOptimize(widest);
  }
}
BENCHMARK(BM_MeasurePicture)->Unit(benchmark::kMicrosecond);

void BM_RenderPicture(benchmark::State& state) {
  fw::FreeTypeTextDriver driver;
  const auto lines = Picture();
  Bitmap bitmap(driver, lines);
  fw::Surface surface = bitmap.Surface();
  const RECT clip{0, 0, bitmap.width, bitmap.height};
  for (auto _ : state) {
    int y = 0;
    for (const std::string& line : lines) {
      driver.DrawLine(surface, clip, 0, y, PictureFont(), line, 0x000000, 0xFFFFFF, true, -1);
      y += 16;
    }
    benchmark::DoNotOptimize(bitmap.pixels.data());
  }
  state.counters["bitmap_px"] = static_cast<double>(bitmap.width) * bitmap.height;
}
BENCHMARK(BM_RenderPicture)->Unit(benchmark::kMicrosecond);

// The peer: filling the same bitmap with the background and nothing else.
void BM_FillPictureBitmap(benchmark::State& state) {
  fw::FreeTypeTextDriver driver;
  Bitmap bitmap(driver, Picture());
  for (auto _ : state) {
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), 0x00FFFFFFu);
    benchmark::DoNotOptimize(bitmap.pixels.data());
  }
}
BENCHMARK(BM_FillPictureBitmap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
