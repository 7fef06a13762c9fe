// How fast a large picture file loads: a generated 100 MB code page 932 file (in the show's own
// form, or an MLT collection when GRAVNEL_BENCH_FILE ends in ".mlt") read by the show's
// LoadMojieFile, beside floors measured in the same run (the file's lines read with ReadString and
// nothing kept, and fresh memory of the file's size written once, which keeping the texts must do).
// GRAVNEL_BENCH_ONCE=1 loads the file once in this fresh process, prints the time and exits, for
// the first load of a show and for measuring peak memory from outside; GRAVNEL_BENCH_ONCE=strings
// measures the floor of that first load.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "framework/core/CStdioFile.h"
#include "saver/MojieWnd.h"

namespace {

// Where the file is made; GRAVNEL_BENCH_FILE overrides it (the script passes its own).
std::string BenchFile() {
  const char* env = std::getenv("GRAVNEL_BENCH_FILE");
  return env != nullptr && env[0] != '\0' ? env : "/tmp/gravnel-mojie-100mb.txt";
}

long long FileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// One line of text art: full-width characters (two bytes, a lead and a trail), half-width
// katakana and ASCII, as such drawings mix them, 10 to 90 bytes long.
void AppendArtLine(std::mt19937& rng, std::string& out) {
  static constexpr unsigned char kFullWidth[][2] = {
      {0x81, 0x40}, {0x81, 0x5E}, {0x81, 0x5F}, {0x81, 0x69}, {0x81, 0x6A}, {0x81, 0x52}, {0x81, 0x50},
      {0x84, 0x9F}, {0x84, 0xA0}, {0x82, 0xA0}, {0x83, 0x41}, {0x8E, 0x52}, {0x92, 0x83}, {0x81, 0x60}};
  static constexpr char kHalfWidth[] = " ()/\\|_-~.,'`:;^\xA1\xA4\xB1\xB2\xC9\xAF\xDE\xDF";
  int target = 10 + static_cast<int>(rng() % 81);
  int length = 0;
  while (length < target) {
    unsigned pick = rng() % 8;
    if (pick < 5) {
      const auto& c = kFullWidth[rng() % (sizeof kFullWidth / sizeof kFullWidth[0])];
      out.push_back(static_cast<char>(c[0]));
      out.push_back(static_cast<char>(c[1]));
      length += 2;
    } else {
      out.push_back(kHalfWidth[rng() % (sizeof kHalfWidth - 1)]);
      ++length;
    }
  }
  out.append(" \r\n");
}

bool IsMlt(const std::string& path) { return path.size() >= 4 && path.compare(path.size() - 4, 4, ".mlt") == 0; }

// Pictures of 4 to 30 lines, in CR LF as such files are traded: in the show's own form between
// "[MojieName=" and "[END]" with attribute lines and a comment between them, or for a name ending
// in ".mlt" an editor's collection with "[SPLIT]" lines between them (and an empty line at a
// picture's end now and then). Written in 1 MB pieces so that making it costs no memory that
// would count against the reader's.
void MakeFile(const std::string& path, long long bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  const bool mlt = IsMlt(path);
  std::mt19937 rng(932);
  std::string chunk;
  long long written = 0;
  int picture = 0;
  while (written < bytes) {
    chunk.clear();
    while (chunk.size() < (1u << 20)) {
      const int lines = 4 + static_cast<int>(rng() % 27);
      if (mlt) {
        if (picture > 0) chunk.append("[SPLIT]\r\n");
        for (int i = 0; i < lines; ++i) AppendArtLine(rng, chunk);
        if (picture % 4 == 0) chunk.append("\r\n");
        ++picture;
        continue;
      }
      if (picture % 3 == 0) chunk.append("Time=" + std::to_string(10 + picture % 50) + "\r\n");
      if (picture % 7 == 0) chunk.append("BackColor=F0F0FF\r\nForeColor=000000\r\nZoom=1.25\r\n");
      if (picture % 11 == 0) chunk.append("ColorReverse=" + std::string(picture % 2 ? "True" : "False") + "\r\n");
      chunk.append("[MojieName=picture " + std::to_string(picture) + "]\r\n");
      for (int i = 0; i < lines; ++i) AppendArtLine(rng, chunk);
      chunk.append("[END]\r\n\r\n");
      ++picture;
    }
    std::fwrite(chunk.data(), 1, chunk.size(), f);
    written += static_cast<long long>(chunk.size());
  }
  std::fclose(f);
}

// The file, made when it is missing or short; its size.
long long PrepareFile(const std::string& path) {
  const long long wanted = 100LL * 1000 * 1000;
  if (FileSize(path) < wanted) MakeFile(path, wanted);
  return FileSize(path);
}

double PeakRssMB() {
  rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double Milliseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The show's load, file after file: each load replaces the previous file's pictures, here the
// same file's.
void BM_LoadMojieFile(benchmark::State& state) {
  const std::string path = BenchFile();
  const long long size = PrepareFile(path);
  CMojieWnd show;
  show.LoadMojieFile(path.c_str());
  for (auto _ : state) {
    show.LoadMojieFile(path.c_str());
    benchmark::DoNotOptimize(show.m_texts.GetSize());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
  state.counters["file_MB"] = static_cast<double>(size) / 1e6;
  state.counters["pictures"] = show.m_texts.GetSize();
  state.counters["peak_rss_MB"] = PeakRssMB();
}
BENCHMARK(BM_LoadMojieFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Floor 1: the file's lines read with ReadString, nothing kept. The line's storage is reused, so
// it ends as large as the longest line, not larger.
void BM_ReadStringOnly(benchmark::State& state) {
  const std::string path = BenchFile();
  const long long size = PrepareFile(path);
  long long lines = 0;
  int capacity = 0;
  for (auto _ : state) {
    CStdioFile file;
    file.Open(path.c_str(), CFile::modeRead | CFile::typeText);
    CString line;
    lines = 0;
    while (file.ReadString(line)) ++lines;
    capacity = line.GetAllocLength();
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["line_capacity"] = capacity;
}
BENCHMARK(BM_ReadStringOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Floor 2: fresh memory of the file's size written once, as keeping the texts must do; on this
// kind of machine a page fault is costly, and this shows what it adds.
void BM_TouchFreshMemory(benchmark::State& state) {
  const long long size = PrepareFile(BenchFile());
  for (auto _ : state) {
    std::unique_ptr<char[]> block(new char[static_cast<std::size_t>(size)]);
    std::memset(block.get(), 1, static_cast<std::size_t>(size));
    benchmark::DoNotOptimize(block.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}
BENCHMARK(BM_TouchFreshMemory)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

// What keeping the texts costs at least in a fresh process: strings of a picture's size, as
// many as fill the file's size, copied into fresh memory. Each page of it is faulted in once.
double FreshStrings(long long size) {
  constexpr int kPictureBytes = 950;
  const CString picture('w', kPictureBytes);
  auto start = std::chrono::steady_clock::now();
  CStringArray texts;
  for (long long done = 0; done < size; done += kPictureBytes) texts.Add(picture);
  benchmark::DoNotOptimize(texts.GetSize());
  return Milliseconds(start);
}

int main(int argc, char** argv) {
  const char* once = std::getenv("GRAVNEL_BENCH_ONCE");
  if (once != nullptr && std::strcmp(once, "strings") == 0) {
    const long long size = PrepareFile(BenchFile());
    std::printf("%.3f ms: file-sized texts as strings in fresh memory\n", FreshStrings(size));
    return 0;
  }
  if (once != nullptr && once[0] == '1') {
    const std::string path = BenchFile();
    const long long size = PrepareFile(path);
    CMojieWnd show;
    auto start = std::chrono::steady_clock::now();
    show.LoadMojieFile(path.c_str());
    const double first = Milliseconds(start);
    const int pictures = show.m_texts.GetSize();
    // The same load again in this process, into memory the first one already had.
    start = std::chrono::steady_clock::now();
    show.LoadMojieFile(path.c_str());
    const double again = Milliseconds(start);
    std::printf("%.3f ms: loaded %d pictures from %.1f MB in a fresh process (%.3f ms the second time)\n", first,
                pictures, static_cast<double>(size) / 1e6, again);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
