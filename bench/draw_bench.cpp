// Drawing one picture full screen: render, scale and present times of the show's own path, beside
// pixman's nearest-neighbour scale of the same bitmap and a bare XShmPutImage of the same frame.
// Needs an X display (bench/draw_bench.sh starts a private Xvfb per screen size).
#include <benchmark/benchmark.h>
#include <immintrin.h>
#include <pixman.h>
#include <stdlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "framework/drivers/WindowDriver.h"
#include "framework/drivers/x11/X11Platform.h"
#include "framework/gdi/BandWorkers.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/StretchSurface.h"
#include "framework/gdi/SurfaceFill.h"
#include "framework/text/FreeTypeTextDriver.h"
#include "framework/wnd/WinApp.h"
#include "saver/MojieScale.h"
#include "saver/MojieWnd.h"
// Xlib's headers last: their macros (FillSolid, DestroyAll ...) would rename the framework's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace {

constexpr LPCSTR kFace = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";

// 40 lines of 60 characters, mostly full-width as text art is, in code page 932.
std::string PictureText() {
  static const char* const kChars[] = {"\x81\x40", "\x81\x51", "\x81\x5e", "\x81\x5f", "\x81\x62", "\x81\x69",
                                       "\x81\x6a", "\x81\x45", "\x8e\x52", "\x8e\x9a", " ",        "\xc9",
                                       "\x81\x52", "\x81\x50", "\x83\x6d", "\x81\x41"};
  std::string text;
  for (int line = 0; line < 40; ++line) {
    for (int c = 0; c < 60; ++c) text += kChars[(line * 7 + c * 3 + c / 5) % 16];
    text += "\n";
  }
  return text;
}

struct Bench {
  std::unique_ptr<fw::WindowDriver> windows;
  fw::FreeTypeTextDriver text;
  // As the program has them: the whole picture's fill and stretch share these. The scale
  // comparisons with pixman stay on one thread, as pixman's do.
  fw::BandWorkers workers{fw::BandWorkers::HelpersForThisMachine()};
  CWinApp app;
  CMojieWnd* show = nullptr;
  SIZE screen{};
  std::string dir;
  // The rendered picture, for the scale comparisons.
  std::vector<std::uint32_t> bitmap;
  int bw = 0, bh = 0;
};

void RenderInto(CDC& target, CBitmap& bitmap, const std::string& text, int* w, int* h) {
  CDC mem;
  mem.CreateCompatibleDC(&target);
  CFont font;
  font.CreatePointFont(120, kFace);
  CFont* oldTargetFont = target.SelectObject(&font);
  int width = 0, height = 0, lines = 0;
  for (std::size_t start = 0, lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1) {
    const SIZE s = target.GetTextExtent(text.data() + start, static_cast<int>(lf - start));
    width = std::max<int>(width, s.cx);
    height = std::max<int>(height, s.cy);
    ++lines;
  }
  target.SelectObject(oldTargetFont);
  height *= lines;
  bitmap.CreateCompatibleBitmap(&target, width, height);
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  CFont* oldFont = mem.SelectObject(&font);
  mem.SetTextColor(RGB(0, 0, 0));
  mem.SetBkColor(RGB(0xEF, 0xEF, 0xEF));
  mem.FillSolidRect(0, 0, width, height, RGB(0xEF, 0xEF, 0xEF));
  RECT r{0, 0, width, height};
  mem.DrawText(text.c_str(), static_cast<int>(text.size()), &r, 0);
  mem.SelectObject(oldFont);
  mem.SelectObject(oldBitmap);
  *w = width;
  *h = height;
}

void BM_Render(benchmark::State& state, Bench*) {
  const std::string text = PictureText();
  HDC hdc = GetDC(0);
  CDC target;
  target.Attach(hdc);
  for (auto _ : state) {
    CBitmap bitmap;
    int w, h;
    RenderInto(target, bitmap, text, &w, &h);
    benchmark::DoNotOptimize(w);
  }
  target.Detach();
  ReleaseDC(0, hdc);
}

// The stretch onto the screen as the show places it (defaults: fit, less the hundredth).
MojiePlacement ScreenPlacement(const Bench* b, int areaW, int areaH) {
  return PlaceMojie(MojieScaleRules{TRUE, TRUE, 100, TRUE, TRUE}, 1.0f, b->bw, b->bh, 0, 0, areaW, areaH);
}

void BM_ScaleOurs(benchmark::State& state, Bench* b, int areaW, int areaH) {
  std::vector<std::uint32_t> dst(static_cast<std::size_t>(areaW) * areaH);
  fw::Surface to{dst.data(), areaW, areaH, areaW};
  fw::Surface from{b->bitmap.data(), b->bw, b->bh, b->bw};
  const MojiePlacement p = ScreenPlacement(b, areaW, areaH);
  RECT written;
  for (auto _ : state) {
    fw::StretchSurface(to, RECT{0, 0, areaW, areaH}, p.x, p.y, p.width, p.height, from, 0, 0, b->bw, b->bh,
                       &written);
    benchmark::ClobberMemory();
  }
  state.counters["dest_w"] = p.width;
  state.counters["dest_h"] = p.height;
}

void BM_ScalePixman(benchmark::State& state, Bench* b, int areaW, int areaH) {
  std::vector<std::uint32_t> dst(static_cast<std::size_t>(areaW) * areaH);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, b->bw, b->bh, b->bitmap.data(),
                                                 b->bw * 4);
  pixman_image_t* out = pixman_image_create_bits(PIXMAN_x8r8g8b8, areaW, areaH, dst.data(), areaW * 4);
  const MojiePlacement p = ScreenPlacement(b, areaW, areaH);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(static_cast<double>(b->bw) / p.width),
                              pixman_double_to_fixed(static_cast<double>(b->bh) / p.height));
  pixman_image_set_transform(src, &t);
  pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, out, 0, 0, 0, 0, p.x, p.y, p.width, p.height);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(out);
}

// What any AND shrink of the bitmap must do at least: read every source pixel once. The rows that
// fall onto one destination row are ANDed into one row with the widest vectors the processor has,
// as ours are, and one pixel of that row is kept, so that nothing is left out.
__attribute__((target("avx512f"))) void AndRowsWidest512(std::uint32_t* row, const std::uint32_t* line, int width) {
  int x = 0;
  for (; x + 16 <= width; x += 16)
    _mm512_storeu_si512(row + x, _mm512_and_si512(_mm512_loadu_si512(row + x), _mm512_loadu_si512(line + x)));
  for (; x < width; ++x) row[x] &= line[x];
}

__attribute__((target("avx2"))) void AndRowsWidest256(std::uint32_t* row, const std::uint32_t* line, int width) {
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + x));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_and_si256(a, c));
  }
  for (; x < width; ++x) row[x] &= line[x];
}

void BM_ReadCoveredSource(benchmark::State& state, Bench* b, int areaH) {
  const MojiePlacement p = ScreenPlacement(b, 320, areaH);
  const auto andRows = __builtin_cpu_supports("avx512f") ? AndRowsWidest512 : AndRowsWidest256;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(b->bw));
  std::vector<std::uint32_t> kept(static_cast<std::size_t>(p.height));
  for (auto _ : state) {
    for (int r = 0; r < p.height; ++r) {
      const int first = static_cast<int>(std::int64_t{r} * b->bh / p.height);
      const int end = std::max(first + 1, static_cast<int>(std::int64_t{r + 1} * b->bh / p.height));
      const std::uint32_t* src = b->bitmap.data() + static_cast<std::size_t>(first) * b->bw;
      std::copy(src, src + b->bw, row.begin());
      for (int y = first + 1; y < end; ++y) andRows(row.data(), b->bitmap.data() + static_cast<std::size_t>(y) * b->bw, b->bw);
      kept[static_cast<std::size_t>(r)] = row[static_cast<std::size_t>(r % b->bw)];
    }
    benchmark::DoNotOptimize(kept.data());
    benchmark::ClobberMemory();
  }
}

// The whole picture as the show draws it each time: the 12-point font, measuring, the bitmap,
// rendering, clearing the screen, the stretch and presenting, through the real X11 back end.
void BM_WholePicture(benchmark::State& state, Bench* b) {
  CMojieWnd* show = b->show;
  for (auto _ : state) {
    show->m_nPicture = 0;
    show->m_nElapsed = show->m_nLimit;
    show->Tick();
  }
}

// The same picture as the show meets it: ticks are 100 ms apart, so the server has long read the
// previous picture when the next one is drawn. Its read is waited for outside the timing (a round
// trip on the show's connection); what is timed is what a tick costs the show.
void BM_WholePictureServerIdle(benchmark::State& state, Bench* b) {
  CMojieWnd* show = b->show;
  SIZE size;
  for (auto _ : state) {
    state.PauseTiming();
    b->windows->GetClientSize(show->GetSafeHwnd(), &size);
    state.ResumeTiming();
    show->m_nPicture = 0;
    show->m_nElapsed = show->m_nLimit;
    show->Tick();
  }
}

// Presenting one full frame through the show's path (device context of the screen, drawn all
// over, released) against a bare XShmPutImage of a frame of the same size with the same wait.
void BM_PresentOurs(benchmark::State& state, Bench* b) {
  fw::WindowDriver* d = b->windows.get();
  fw::Surface s;
  d->BeginDraw(0, &s);
  const RECT all{0, 0, s.width, s.height};
  for (auto _ : state) {
    d->BeginDraw(0, &s);
    d->EndDraw(0, all);
  }
}

void BM_PresentBareShm(benchmark::State& state, Bench* b) {
  Display* dpy = XOpenDisplay(nullptr);
  const int scr = DefaultScreen(dpy);
  const int w = b->screen.cx, h = b->screen.cy;
  XSetWindowAttributes attrs{};
  attrs.override_redirect = True;
  Window win = XCreateWindow(dpy, RootWindow(dpy, scr), 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                             CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attrs);
  XMapWindow(dpy, win);
  XSync(dpy, False);
  XShmSegmentInfo info{};
  XImage* img = XShmCreateImage(dpy, DefaultVisual(dpy, scr), static_cast<unsigned>(DefaultDepth(dpy, scr)), ZPixmap,
                                nullptr, &info, static_cast<unsigned>(w), static_cast<unsigned>(h));
  info.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(img->bytes_per_line) * img->height, IPC_CREAT | 0600);
  info.shmaddr = img->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
  info.readOnly = False;
  XShmAttach(dpy, &info);
  XSync(dpy, False);
  shmctl(info.shmid, IPC_RMID, nullptr);
  GC gc = XCreateGC(dpy, win, 0, nullptr);
  for (auto _ : state) {
    XShmPutImage(dpy, win, gc, img, 0, 0, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), False);
    XSync(dpy, False);
  }
  XFreeGC(dpy, gc);
  XShmDetach(dpy, &info);
  XSync(dpy, False);
  shmdt(info.shmaddr);
  img->data = nullptr;
  XDestroyImage(img);
  XDestroyWindow(dpy, win);
  XCloseDisplay(dpy);
}

}  // namespace

int main(int argc, char** argv) {
  Bench bench;
  bench.windows = fw::CreateX11WindowDriver();
  if (!bench.windows) {
    std::fprintf(stderr, "draw_bench: needs an X display (run bench/draw_bench.sh)\n");
    return 1;
  }
  bench.app.SetPlatform(fw::Platform{bench.windows.get(), nullptr, &bench.text, &bench.workers});
  bench.screen = bench.windows->PrimaryScreenSize();

  // A settings file of its own with one picture file holding the picture, Maximize on so the
  // picture fills the screen.
  char dir[] = "/tmp/gravnel-bench-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  bench.dir = dir;
  setenv("XDG_CONFIG_HOME", dir, 1);
  {
    std::ofstream(bench.dir + "/picture.txt", std::ios::binary) << "[MojieName=bench]\n" << PictureText() << "[END]\n";
    std::ofstream(bench.dir + "/Gravnel.ini") << "[General]\nFilez=" << bench.dir << "/picture.txt;\nMaximize=True\n";
  }
  bench.show = new CMojieWnd;
  if (!bench.show->CreateSaver()) return 1;
  bench.app.m_pMainWnd = bench.show;
  bench.app.PumpPending();

  {
    HDC hdc = GetDC(0);
    CDC target;
    target.Attach(hdc);
    CBitmap bitmap;
    RenderInto(target, bitmap, PictureText(), &bench.bw, &bench.bh);
    fw::Surface s = static_cast<HBITMAP>(bitmap)->AsSurface();
    fw::WritePending(s);
    bench.bitmap.assign(s.pixels, s.pixels + static_cast<std::size_t>(s.width) * s.height);
    target.Detach();
    ReleaseDC(0, hdc);
  }
  std::fprintf(stderr, "screen %ldx%ld, picture bitmap %dx%d, drawing threads 1+%d\n", static_cast<long>(bench.screen.cx),
              static_cast<long>(bench.screen.cy), bench.bw, bench.bh, fw::BandWorkers::HelpersForThisMachine());

  const int W = bench.screen.cx, H = bench.screen.cy;
  benchmark::RegisterBenchmark("WholePicture", BM_WholePicture, &bench)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("WholePictureServerIdle", BM_WholePictureServerIdle, &bench)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Render", BM_Render, &bench)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("EnlargeOurs", BM_ScaleOurs, &bench, W, H)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("EnlargePixmanNearest", BM_ScalePixman, &bench, W, H)->Unit(benchmark::kMillisecond);
  // The preview's shrink: the same bitmap into a 320 x 240 area.
  benchmark::RegisterBenchmark("ShrinkOursAnd", BM_ScaleOurs, &bench, 320, 240)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ShrinkPixmanNearest", BM_ScalePixman, &bench, 320, 240)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ShrinkReadCoveredSource", BM_ReadCoveredSource, &bench, 240)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PresentOurs", BM_PresentOurs, &bench)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PresentBareXShmPutImage", BM_PresentBareShm, &bench)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  bench.show->DestroyWindow();
  std::remove((bench.dir + "/picture.txt").c_str());
  std::remove((bench.dir + "/Gravnel.ini").c_str());
  rmdir(dir);
  return 0;
}
