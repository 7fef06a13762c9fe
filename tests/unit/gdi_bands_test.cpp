// Large fills and stretches made in bands of rows on helper threads: every row exactly once, and
// the same pixels as on one thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "framework/drivers/PendingFill.h"
#include "framework/gdi/BandWorkers.h"
#include "framework/gdi/StretchSurface.h"
#include "framework/gdi/SurfaceFill.h"

namespace {

TEST(GdiBands, EveryRowIsDoneOnceInContiguousBands) {
  for (int helpers : {0, 1, 3}) {
    fw::BandWorkers workers(helpers);
    for (int rows : {0, 1, 2, 7, 1000, 1000}) {  // the repeat: a second job on the same threads
      SCOPED_TRACE(testing::Message() << helpers << " helpers, " << rows << " rows");
      std::vector<std::atomic<int>> seen(static_cast<std::size_t>(rows));
      std::mutex m;
      std::vector<std::pair<int, int>> bands(static_cast<std::size_t>(workers.Bands(rows)), {-1, -1});
      workers.Run(rows, [&](int band, int first, int end) {
        for (int r = first; r < end; ++r) ++seen[static_cast<std::size_t>(r)];
        std::lock_guard<std::mutex> lock(m);
        ASSERT_LT(band, static_cast<int>(bands.size()));
        bands[static_cast<std::size_t>(band)] = {first, end};
      });
      for (int r = 0; r < rows; ++r) EXPECT_EQ(seen[static_cast<std::size_t>(r)].load(), 1) << "row " << r;
      if (rows == 0) continue;
      // Band i ends where band i + 1 starts, so one scratch buffer per band is never shared.
      EXPECT_EQ(bands.front().first, 0);
      EXPECT_EQ(bands.back().second, rows);
      for (std::size_t i = 0; i + 1 < bands.size(); ++i) EXPECT_EQ(bands[i].second, bands[i + 1].first);
      if (helpers == 0) {
        EXPECT_EQ(bands.size(), 1u);
      }
    }
  }
}

// Jobs one after another, each on state of its own that is gone when Run returns: a helper that
// wakes late, after its job is over or during the next, must take no band of the old job (under
// ASan, calling it would be a use of a dead stack frame; a band of the new job given to the old
// one would leave a row of the new one undone).
TEST(GdiBands, HelpersThatWakeLateTakeNoBandOfAJobThatIsOver) {
  fw::BandWorkers workers(3);
  for (int job = 0; job < 3000; ++job) {
    const int rows = 4 + job % 29;
    std::vector<int> seen(static_cast<std::size_t>(rows), 0);
    std::atomic<int> calls{0};
    workers.Run(rows, [&seen, &calls](int, int first, int end) {
      ++calls;
      for (int r = first; r < end; ++r) ++seen[static_cast<std::size_t>(r)];
    });
    ASSERT_EQ(calls.load(), workers.Bands(rows)) << "job " << job;
    for (int r = 0; r < rows; ++r) ASSERT_EQ(seen[static_cast<std::size_t>(r)], 1) << "job " << job << " row " << r;
  }
}

struct Image {
  Image(int w, int h, std::uint32_t fill) : pixels(static_cast<std::size_t>(w) * h, fill), w(w), h(h) {}
  fw::Surface S(fw::PendingFill* pending = nullptr) { return fw::Surface{pixels.data(), w, h, w, pending}; }
  std::vector<std::uint32_t> pixels;
  int w, h;
};

// A source whose pixels all differ, with a bit or two cleared here and there so that ANDs of
// long spans still tell pixels apart.
Image Picture(int w, int h) {
  Image img(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.pixels[static_cast<std::size_t>(y) * w + x] =
          0xFFFFFFu & ~(1u << ((x * 7 + y * 3) % 24)) & ~(((x ^ y) % 5 == 0) ? 1u << ((x + y) % 24) : 0u);
  return img;
}

TEST(GdiBands, StretchesAndFillsInBandsMatchOneThread) {
  // Every visible destination is above the 256 Ki pixels from which helpers take part.
  struct Case {
    const char* name;
    int xd, yd, wd, hd;  // onto a 1000 x 600 destination, clipped to it
    int xs, ys, ws, hs;  // from a 1200 x 700 picture
  };
  const Case cases[] = {
      {"shrinking both ways", 0, 0, 1000, 600, 0, 0, 1200, 700},
      {"enlarging both ways", 10, 5, 980, 590, 0, 0, 400, 300},
      {"enlarging across, shrinking down", 0, 0, 1000, 500, 0, 0, 500, 700},
      {"shrinking across, enlarging down", 0, 0, 1000, 600, 0, 0, 1200, 200},
      {"mirrored and partly off the surface", 1050, 620, -1100, -640, 0, 0, 600, 400},
      {"a part of the picture", -40, 30, 1080, 500, 50, 20, 600, 250},
  };
  const Image pic = Picture(1200, 700);
  const fw::Surface src{const_cast<std::uint32_t*>(pic.pixels.data()), pic.w, pic.h, pic.w};
  fw::BandWorkers workers(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image one(1000, 600, 0x123456), many(1000, 600, 0x123456);
    const RECT all{0, 0, 1000, 600};
    RECT w1, w2;
    ASSERT_TRUE(fw::StretchSurface(one.S(), all, c.xd, c.yd, c.wd, c.hd, src, c.xs, c.ys, c.ws, c.hs, &w1));
    ASSERT_TRUE(
        fw::StretchSurface(many.S(), all, c.xd, c.yd, c.wd, c.hd, src, c.xs, c.ys, c.ws, c.hs, &w2, &workers));
    EXPECT_EQ(w1.left, w2.left);
    EXPECT_EQ(w1.top, w2.top);
    EXPECT_EQ(w1.right, w2.right);
    EXPECT_EQ(w1.bottom, w2.bottom);
    EXPECT_TRUE(one.pixels == many.pixels);
  }

  // A pending clear written around a stretch, and a plain fill, with and without helpers.
  Image one(1000, 600, 0x123456), many(1000, 600, 0x123456);
  fw::PendingFill p1, p2;
  const RECT all{0, 0, 1000, 600};
  fw::DeferFill(one.S(&p1), all, 0x0000FF);
  fw::DeferFill(many.S(&p2), all, 0x0000FF, &workers);
  RECT w;
  fw::StretchSurface(one.S(&p1), all, 100, 60, 650, 500, src, 0, 0, 400, 300, &w);
  fw::StretchSurface(many.S(&p2), all, 100, 60, 650, 500, src, 0, 0, 400, 300, &w, &workers);
  fw::FillSurface(one.S(), RECT{3, 100, 990, 599}, 0xABCDEF);
  fw::FillSurface(many.S(), RECT{3, 100, 990, 599}, 0xABCDEF, &workers);
  EXPECT_TRUE(one.pixels == many.pixels);
  EXPECT_EQ(one.pixels[0], 0x0000FFu);
}

}  // namespace
