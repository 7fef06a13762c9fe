// The show's shuffle of a long file list (16,000 paths) at a wrap, beside the same removals and
// insertions done on the strings themselves, as CStringArray's RemoveAt and InsertAt do them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "framework/core/CRuntime.h"
#include "saver/MojieWnd.h"

namespace {

constexpr int kFiles = 16000;

CStringArray Paths() {
  CStringArray files;
  char path[96];
  for (int i = 0; i < kFiles; ++i) {
    std::snprintf(path, sizeof path, "/home/someone/pictures/text-art/collection-%05d.txt", i);
    files.Add(path);
  }
  return files;
}

void BM_ShuffleFiles(benchmark::State& state) {
  CMojieWnd show;
  const CStringArray paths = Paths();
  for (auto _ : state) {
    state.PauseTiming();
    show.m_settings.files = paths;
    state.ResumeTiming();
    show.ShuffleFiles();
    benchmark::DoNotOptimize(show.m_settings.files[0]);
  }
}
BENCHMARK(BM_ShuffleFiles)->Unit(benchmark::kMillisecond);

// The peer: each step copies the entry out, removes it and inserts it again, moving strings.
void BM_ShuffleOnStrings(benchmark::State& state) {
  const CStringArray paths = Paths();
  CStringArray files;
  for (auto _ : state) {
    state.PauseTiming();
    files = paths;
    state.ResumeTiming();
    const int n = files.GetSize();
    crt::srand(1);
    for (int i = 0; i < n; ++i) {
      const CString entry = files[i];
      files.RemoveAt(i);
      files.InsertAt(crt::rand() % n, entry);
    }
    benchmark::DoNotOptimize(files[0]);
  }
}
BENCHMARK(BM_ShuffleOnStrings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
