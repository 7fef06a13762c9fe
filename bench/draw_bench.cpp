// Drawing one picture full screen: the show's tick and its parts, beside a reference pipeline
// measured on the same picture: pixman's solid fill of the screen, the same text drawn into a
// bitmap by our text engine, pixman's nearest-neighbour scale onto the screen and a bare
// XShmPutImage of the frame. Needs an X display (bench/draw_bench.sh starts a private Xvfb).
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <stdlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "framework/winapi/wnd/WindowDriver.h"
#include "framework/drivers/x11/X11Platform.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/CFont.h"
#include "framework/winapi/gdi/StretchSurface.h"
#include "framework/core/VectorLevel.h"
#include "framework/winapi/gdi/SurfaceFill.h"
#include "framework/text/FreeTypeTextDriver.h"
#include "framework/wnd/WinApp.h"
#include "saver/MojieScale.h"
#include "saver/MojieWnd.h"
// Xlib's headers last: their macros (DestroyAll, None ...) could rename the framework's names.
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

// A bare window of the screen's size with a shared-memory image of the same size: the reference
// pipeline's screen.
struct BareScreen {
  explicit BareScreen(int w, int h) : width(w), height(h) {
    dpy = XOpenDisplay(nullptr);
    const int scr = DefaultScreen(dpy);
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    win = XCreateWindow(dpy, RootWindow(dpy, scr), 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                        CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attrs);
    img = XShmCreateImage(dpy, DefaultVisual(dpy, scr), static_cast<unsigned>(DefaultDepth(dpy, scr)), ZPixmap,
                          nullptr, &info, static_cast<unsigned>(w), static_cast<unsigned>(h));
    info.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(img->bytes_per_line) * img->height, IPC_CREAT | 0600);
    info.shmaddr = img->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    info.readOnly = False;
    XShmAttach(dpy, &info);
    XSync(dpy, False);
    shmctl(info.shmid, IPC_RMID, nullptr);
    gc = XCreateGC(dpy, win, 0, nullptr);
  }
  ~BareScreen() {
    XFreeGC(dpy, gc);
    XShmDetach(dpy, &info);
    XSync(dpy, False);
    shmdt(info.shmaddr);
    img->data = nullptr;
    XDestroyImage(img);
    XDestroyWindow(dpy, win);
    XCloseDisplay(dpy);
  }
  // Shown only while its benchmark runs: the show's window under it would otherwise be hidden,
  // which makes the show's puts cheaper than they are.
  void Show(bool on) const {
    if (on) XMapRaised(dpy, win);
    else XUnmapWindow(dpy, win);
    XSync(dpy, False);
  }
  std::uint32_t* Pixels() const { return reinterpret_cast<std::uint32_t*>(img->data); }
  void Put() const {
    XShmPutImage(dpy, win, gc, img, 0, 0, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), False);
  }
  int width, height;
  Display* dpy;
  Window win;
  XShmSegmentInfo info{};
  XImage* img;
  GC gc;
};

// Putting the whole screen's pixels through the show's path (the driver's bands, as a device
// context sends them) against a bare XShmPutImage of a frame of the same size with the same wait.
void BM_PresentOurs(benchmark::State& state, Bench* b) {
  fw::WindowDriver* d = b->windows.get();
  SIZE client{};
  RECT shown{};
  std::vector<fw::WindowEvent> events;
  for (auto _ : state) {
    d->BeginDraw(0, &client, &shown);
    const LONG rows = std::max<LONG>(1, fw::kMaxPutPixels / client.cx);
    for (LONG top = 0; top < client.cy; top += rows) {
      const RECT band{0, top, client.cx, std::min<LONG>(client.cy, top + rows)};
      fw::Surface s;
      if (d->PixelsFor(0, band, &s)) d->PutPixels(0, band);
    }
    d->EndDraw(0);
    d->WaitForEvents(0, events);
    events.clear();
  }
}

BareScreen& TheBareScreen(const Bench* b) {
  // Made once: a new segment's first writes fault its pages in, which no tick of the show pays.
  static BareScreen screen(b->screen.cx, b->screen.cy);
  return screen;
}

void BM_PresentBareShm(benchmark::State& state, Bench* b) {
  const BareScreen& screen = TheBareScreen(b);
  screen.Show(true);
  for (auto _ : state) {
    screen.Put();
    XSync(screen.dpy, False);
  }
  screen.Show(false);
}

// The screen's clear: ours and pixman's, into a store of the screen's size.
void BM_FillOurs(benchmark::State& state, Bench* b) {
  std::vector<std::uint32_t> dst(static_cast<std::size_t>(b->screen.cx) * b->screen.cy);
  const fw::Surface s{dst.data(), b->screen.cx, b->screen.cy, b->screen.cx};
  for (auto _ : state) {
    fw::FillSurface(s, RECT{0, 0, s.width, s.height}, 0x102030);
    benchmark::ClobberMemory();
  }
}

void BM_FillPixman(benchmark::State& state, Bench* b) {
  std::vector<std::uint32_t> dst(static_cast<std::size_t>(b->screen.cx) * b->screen.cy);
  for (auto _ : state) {
    pixman_fill(dst.data(), b->screen.cx, 32, 0, 0, b->screen.cx, b->screen.cy, 0x102030);
    benchmark::ClobberMemory();
  }
}

// The reference's text: the picture's lines drawn by our text engine, each with its cell filled,
// into a bitmap made once.
struct ReferenceText {
  explicit ReferenceText(Bench* b) : bench(b) {
    CFont font;
    font.CreatePointFont(120, kFace);
    logical = static_cast<HFONT>(font)->Logical();
    lineHeight = b->text.MeasureText(logical, {}).cy;
    for (std::size_t start = 0, lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1)
      lines.push_back(text.substr(start, lf - start));
    bitmap.assign(static_cast<std::size_t>(b->bw) * b->bh, 0);
  }
  void Draw() {
    fw::Surface s{bitmap.data(), bench->bw, bench->bh, bench->bw};
    const RECT clip{0, 0, bench->bw, bench->bh};
    int y = 0;
    for (const std::string& line : lines) {
      bench->text.DrawLine(s, clip, 0, y, logical, line, RGB(0, 0, 0), RGB(0xEF, 0xEF, 0xEF), true, -1);
      y += lineHeight;
    }
  }
  Bench* bench;
  std::string text = PictureText();
  fw::LogicalFont logical;
  int lineHeight = 0;
  std::vector<std::string> lines;
  std::vector<std::uint32_t> bitmap;
};

void BM_TextReference(benchmark::State& state, Bench* b) {
  ReferenceText text(b);
  for (auto _ : state) {
    text.Draw();
    benchmark::ClobberMemory();
  }
}

// The reference tick: pixman's clear of the screen, the text into its bitmap, pixman's nearest
// scale onto the screen and a bare XShmPutImage, sent as the show sends its picture.
struct ReferencePipeline {
  ReferencePipeline(Bench* b, const BareScreen& onto) : screen(onto), text(b) {
    place = ScreenPlacement(b, screen.width, screen.height);
    src = pixman_image_create_bits(PIXMAN_x8r8g8b8, b->bw, b->bh, text.bitmap.data(), b->bw * 4);
    out = pixman_image_create_bits(PIXMAN_x8r8g8b8, screen.width, screen.height, screen.Pixels(),
                                   screen.img->bytes_per_line);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(static_cast<double>(b->bw) / place.width),
                                pixman_double_to_fixed(static_cast<double>(b->bh) / place.height));
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  }
  ~ReferencePipeline() {
    pixman_image_unref(src);
    pixman_image_unref(out);
  }
  void Tick() {
    pixman_fill(screen.Pixels(), screen.img->bytes_per_line / 4, 32, 0, 0, screen.width, screen.height, 0xFFFFFF);
    text.Draw();
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, out, 0, 0, 0, 0, place.x, place.y, place.width,
                             place.height);
    screen.Put();
    XFlush(screen.dpy);
  }
  const BareScreen& screen;
  ReferenceText text;
  MojiePlacement place;
  pixman_image_t* src;
  pixman_image_t* out;
};

// The server's read of the previous picture is waited for outside the timing, as for the show's tick.
void BM_ReferenceTick(benchmark::State& state, Bench* b) {
  const BareScreen& screen = TheBareScreen(b);
  screen.Show(true);
  {
    ReferencePipeline reference(b, screen);
    reference.Tick();
    for (auto _ : state) {
      state.PauseTiming();
      XSync(screen.dpy, False);
      state.ResumeTiming();
      reference.Tick();
    }
  }
  screen.Show(false);
}

// The picture's bitmap, for the scale comparisons and the reference.
void RenderPicture(Bench& b) {
  HDC hdc = GetDC(0);
  CDC target;
  target.Attach(hdc);
  CBitmap bitmap;
  RenderInto(target, bitmap, PictureText(), &b.bw, &b.bh);
  const fw::Surface s = static_cast<HBITMAP>(bitmap)->AsSurface();
  b.bitmap.assign(s.pixels, s.pixels + static_cast<std::size_t>(s.width) * s.height);
  target.Detach();
  ReleaseDC(0, hdc);
}

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The first tick of the show in this fresh process, where what it makes once is made and first
// touched, and the median of steady ticks after it; beside the same of the reference tick, whose
// screen's segment is new before its first tick. The server has read the last picture before each
// tick, as in the benchmarks. Prints "first steady reference-first reference-steady" in ms, for
// bench/draw_bench.sh, which runs this in fresh processes.
int FirstTicks(Bench& b) {
  constexpr int kSteady = 21;
  CMojieWnd* show = b.show;
  SIZE size;
  const auto ourTick = [&] {
    b.windows->GetClientSize(show->GetSafeHwnd(), &size);
    const auto start = std::chrono::steady_clock::now();
    show->m_nPicture = 0;
    show->m_nElapsed = show->m_nLimit;
    show->Tick();
    return MsSince(start);
  };
  const double first = ourTick();
  std::vector<double> steady;
  for (int i = 0; i < kSteady; ++i) steady.push_back(ourTick());

  RenderPicture(b);
  BareScreen screen(b.screen.cx, b.screen.cy);
  screen.Show(true);
  double referenceFirst = 0;
  std::vector<double> referenceSteady;
  {
    ReferencePipeline reference(&b, screen);
    const auto referenceTick = [&] {
      XSync(screen.dpy, False);
      const auto start = std::chrono::steady_clock::now();
      reference.Tick();
      return MsSince(start);
    };
    referenceFirst = referenceTick();
    for (int i = 0; i < kSteady; ++i) referenceSteady.push_back(referenceTick());
  }
  screen.Show(false);
  std::printf("%.3f %.3f %.3f %.3f\n", first, Median(steady), referenceFirst, Median(referenceSteady));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Bench bench;
  bench.windows = fw::CreateX11WindowDriver();
  if (!bench.windows) {
    std::fprintf(stderr, "draw_bench: needs an X display (run bench/draw_bench.sh)\n");
    return 1;
  }
  bench.app.SetPlatform(fw::Platform{bench.windows.get(), nullptr, &bench.text});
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
  bench.app.Ui().PumpPending();
  // Before anything below draws on the screen.
  if (argc == 2 && std::string(argv[1]) == "--first-tick") {
    const int status = FirstTicks(bench);
    bench.show->DestroyWindow();
    std::remove((bench.dir + "/picture.txt").c_str());
    std::remove((bench.dir + "/Gravnel.ini").c_str());
    rmdir(dir);
    return status;
  }

  RenderPicture(bench);
  std::fprintf(stderr, "screen %ldx%ld, picture bitmap %dx%d, vectors %s\n", static_cast<long>(bench.screen.cx),
               static_cast<long>(bench.screen.cy), bench.bw, bench.bh,
               fw::VectorLevelInUse() == fw::VectorLevel::Avx2 ? "avx2" : "sse2");

  const int W = bench.screen.cx, H = bench.screen.cy;
  const auto ms = benchmark::kMillisecond;
  benchmark::RegisterBenchmark("WholePicture", BM_WholePicture, &bench)->Unit(ms);
  benchmark::RegisterBenchmark("WholePictureServerIdle", BM_WholePictureServerIdle, &bench)->Unit(ms);
  benchmark::RegisterBenchmark("ReferenceTick", BM_ReferenceTick, &bench)->Unit(ms);
  benchmark::RegisterBenchmark("FillOurs", BM_FillOurs, &bench)->Unit(ms);
  benchmark::RegisterBenchmark("FillPixman", BM_FillPixman, &bench)->Unit(ms);
  benchmark::RegisterBenchmark("Render", BM_Render, &bench)->Unit(ms);
  benchmark::RegisterBenchmark("TextReference", BM_TextReference, &bench)->Unit(ms);
  benchmark::RegisterBenchmark("EnlargeOurs", BM_ScaleOurs, &bench, W, H)->Unit(ms);
  benchmark::RegisterBenchmark("EnlargePixmanNearest", BM_ScalePixman, &bench, W, H)->Unit(ms);
  // The preview's shrink: the same bitmap into a 320 x 240 area.
  benchmark::RegisterBenchmark("ShrinkOursAnd", BM_ScaleOurs, &bench, 320, 240)->Unit(ms);
  benchmark::RegisterBenchmark("ShrinkPixmanNearest", BM_ScalePixman, &bench, 320, 240)->Unit(ms);
  benchmark::RegisterBenchmark("PresentOurs", BM_PresentOurs, &bench)->Unit(ms);
  benchmark::RegisterBenchmark("PresentBareXShmPutImage", BM_PresentBareShm, &bench)->Unit(ms);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  bench.show->DestroyWindow();
  std::remove((bench.dir + "/picture.txt").c_str());
  std::remove((bench.dir + "/Gravnel.ini").c_str());
  rmdir(dir);
  return 0;
}
