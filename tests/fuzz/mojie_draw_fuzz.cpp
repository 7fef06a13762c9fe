// DrawMojie itself on the headless back end, with random picture lines, zooms, settings, screen
// and preview sizes: the screen holds only the picture's two colours (and their AND where a
// shrink meets both), the picture lands only inside its placement, and nothing is written
// outside the screen's store (ASan).
// Cost cap: bitmaps above 8 Mi pixels but within the 64 Mi-pixel limit are skipped (their fill
// and stretch alone take longer than an iteration should); those beyond the limit still run,
// as they are refused without an allocation.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "framework/gdi/Gdi.h"
#include "saver/MojieScale.h"
#include "saver/MojieWnd.h"
#include "tests/unit/gdi_fakes.h"
#include "tests/unit/support/HeadlessApp.h"

namespace {

constexpr std::int64_t kBudgetPixels = std::int64_t{8} << 20;

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  template <typename T>
  T Take() {
    T v{};
    const std::size_t n = size < sizeof(T) ? size : sizeof(T);
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
  }
};

int Clamp32(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

char configDir[] = "/tmp/gravnel-draw-fuzz-XXXXXX";

struct World {
  World() {
    // No settings file: the show's defaults; every field used is set below anyway. The fork mode
    // starts many processes, so each takes its empty folder away at its end.
    if (::mkdtemp(configDir) == nullptr) std::abort();
    std::atexit([] { ::rmdir(configDir); });
    ::setenv("XDG_CONFIG_HOME", configDir, 1);
    t.app.SetPlatform(fw::Platform{&t.driver, nullptr, &text});
  }
  gdi_test::FakeText text;
  test::HeadlessApp<> t;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = new World;
  Reader in{data, size};
  const std::uint8_t flags = in.Take<std::uint8_t>();
  const bool preview = flags & 1;
  // The picture's lines first, so that even short inputs draw; a line feed closes the last one.
  const std::size_t bodyLength = std::min<std::size_t>(in.Take<std::uint8_t>(), in.size);
  const std::string body = std::string(reinterpret_cast<const char*>(in.data), bodyLength) + "\n";
  in.data += bodyLength;
  in.size -= bodyLength;
  const int screenW = 16 + in.Take<std::uint16_t>() % 2544, screenH = 16 + in.Take<std::uint16_t>() % 1584;
  world->text.advance = 1 + in.Take<std::uint8_t>();
  world->text.cell = 1 + in.Take<std::uint16_t>() % 1024;
  const int repeat = 1 + in.Take<std::uint16_t>() % 4096;
  MojieInfo info;
  info.foreColor = 0x00FF00;
  info.backColor = 0x0000FF;
  info.colorReverse = (flags >> 1) & 1;
  info.zoom = in.Take<float>();
  SaverSettings s{};
  s.zoomEffect = (flags >> 2) & 1;
  s.zooming = (flags >> 3) & 1;
  s.shrink = (flags >> 4) & 1;
  s.maximize = (flags >> 5) & 1;
  s.margin = (flags >> 6) & 1;
  s.zoomLevel = in.Take<std::int32_t>();
  s.leftMargin = in.Take<std::int32_t>();
  s.rightMargin = in.Take<std::int32_t>();
  s.topMargin = in.Take<std::int32_t>();
  s.bottomMargin = in.Take<std::int32_t>();
  std::string picture;
  for (int i = 0; i < repeat; ++i) picture += body;
  // The show's text is a C string: the model must see what it sees, up to the first NUL.
  picture.resize(std::min(picture.size(), picture.find('\0')));

  // The bitmap DrawMojie will ask for, from the stand-in's fixed advance and cell.
  std::int64_t lines = 0, widest = 0;
  for (std::size_t start = 0, lf; (lf = picture.find('\n', start)) != std::string::npos; start = lf + 1) {
    ++lines;
    widest = std::max<std::int64_t>(widest, static_cast<std::int64_t>(lf - start) * world->text.advance);
  }
  const std::int64_t bitmapW = widest, bitmapH = std::min<std::int64_t>(lines * world->text.cell, INT32_MAX);
  const std::int64_t pixels = bitmapW * bitmapH;
  if (pixels > kBudgetPixels && pixels <= fw::kMaxBitmapPixels) return 0;

  fw::HeadlessWindowDriver& driver = world->t.driver;
  driver.SetScreenSize(screenW, screenH);
  const HWND host = preview ? driver.AddForeignWindow("host", screenW, screenH) : 0;
  CMojieWnd* show = new CMojieWnd;
  show->m_hHost = host;
  if (!show->CreateSaver()) std::abort();
  show->m_settings = s;
  show->m_infos.Add(info);
  show->m_texts.Add(CString(picture.c_str()));
  show->m_nPicture = 0;
  show->m_fZoom = s.zoomEffect ? info.zoom : 1.0f;
  show->m_bUtf8 = (flags >> 7) & 1;

  const HWND target = host ? host : show->GetSafeHwnd();
  HDC hdc = ::GetDC(target);
  CDC dc;
  dc.Attach(hdc);
  show->DrawMojie(&dc, show->m_texts[0]);
  dc.Detach();
  ::ReleaseDC(target, hdc);

  // Where the picture may land: the area (less margins on the full screen), placed as the
  // scale rules say; everywhere else is the background.
  std::int64_t left = 0, top = 0, areaW = screenW, areaH = screenH;
  if (!preview && s.margin) {
    left = s.leftMargin;
    top = s.topMargin;
    areaW -= std::int64_t{s.leftMargin} + s.rightMargin;
    areaH -= std::int64_t{s.topMargin} + s.bottomMargin;
  }
  MojieScaleRules rules;
  rules.zoomEffect = s.zoomEffect;
  rules.zooming = s.zooming;
  rules.zoomLevel = s.zoomLevel;
  rules.shrink = s.shrink;
  rules.maximize = s.maximize;
  const bool drawable = areaW > 0 && areaH > 0 && pixels > 0 && pixels <= fw::kMaxBitmapPixels;
  const MojiePlacement p = drawable ? PlaceMojie(rules, show->m_fZoom, static_cast<int>(bitmapW),
                                                 static_cast<int>(bitmapH), Clamp32(left), Clamp32(top),
                                                 Clamp32(areaW), Clamp32(areaH))
                                    : MojiePlacement{};
  const std::int64_t x0 = std::min<std::int64_t>(p.x, std::int64_t{p.x} + p.width);
  const std::int64_t x1 = std::max<std::int64_t>(p.x, std::int64_t{p.x} + p.width);
  const std::int64_t y0 = std::min<std::int64_t>(p.y, std::int64_t{p.y} + p.height);
  const std::int64_t y1 = std::max<std::int64_t>(p.y, std::int64_t{p.y} + p.height);

  const fw::HeadlessWindow* w = host ? driver.Window(host) : driver.DrawTarget(0);
  if (w == nullptr || w->width != screenW || w->height != screenH) std::abort();
  const std::uint32_t ground = fw::PixelFromColor(info.colorReverse ? info.foreColor : info.backColor);
  const std::uint32_t ink = fw::PixelFromColor(info.colorReverse ? info.backColor : info.foreColor);
  for (int y = 0; y < screenH; ++y)
    for (int x = 0; x < screenW; ++x) {
      const std::uint32_t px = w->pixels[static_cast<std::size_t>(y) * screenW + x];
      const bool inside = p.draw && x >= x0 && x < x1 && y >= y0 && y < y1;
      // A shrink ANDs the pixels it covers, so where ink and ground meet it gives their AND.
      if (px != ground && (!inside || (px != ink && px != (ink & ground)))) std::abort();
    }

  show->DestroyWindow();
  if (host) driver.DestroyForeignWindow(host);
  return 0;
}
