// DrawMojie's pixels on the headless screen: placement, colours, margins, the preview's area, the
// "&" rule, zero and negative zooms, and pictures whose sizes the arithmetic must guard.
#include "mojiewnd_fixture.h"

#include "framework/core/RectOps.h"
#include "framework/drivers/headless/HeadlessWindowDriver.h"

namespace {

using mojie_test::Block;
using mojie_test::Picture;
using mojie_test::ShowFixture;

constexpr std::uint32_t kRedPixel = 0xFF0000;    // "BackColor=0000FF": values are 0x00BBGGRR
constexpr std::uint32_t kGreenPixel = 0x00FF00;  // "ForeColor=00FF00"
constexpr const char* kColours = "ForeColor=00FF00\nBackColor=0000FF\n";

class MojieDraw : public ShowFixture {
protected:
  void SetUp() override {
    ShowFixture::SetUp();
    fakeText.advance = 4;
    fakeText.cell = 20;
  }
  // Shows the first picture of `file` with the extra settings lines.
  void Show(const std::string& pictures, const std::vector<std::string>& settings = {}, HWND host = 0) {
    const std::string file = WritePictures("p.txt", pictures);
    std::vector<std::string> lines{"Filez=" + file + ";"};
    lines.insert(lines.end(), settings.begin(), settings.end());
    WriteSettings(lines);
    Start(host);
    show->Tick();
  }
  // Every pixel of the screen is `inside` within the rectangle and `outside` elsewhere.
  void ExpectRect(int x, int y, int w, int h, std::uint32_t inside, std::uint32_t outside) {
    const fw::HeadlessWindow* s = Screen();
    ASSERT_NE(s, nullptr);
    int wrong = 0;
    for (int py = 0; py < s->height; ++py)
      for (int px = 0; px < s->width; ++px) {
        const bool in = px >= x && px < x + w && py >= y && py < y + h;
        if (ScreenAt(px, py) != (in ? inside : outside) && ++wrong <= 3)
          ADD_FAILURE() << "pixel " << px << "," << py << " is " << std::hex << ScreenAt(px, py);
      }
    EXPECT_EQ(wrong, 0);
  }
};

TEST_F(MojieDraw, DefaultsPlaceA500x300PictureAt262x234As499x299) {
  Show(std::string(kColours) + Picture(Block(125, 15)));
  ExpectRect(262, 234, 499, 299, kGreenPixel, kRedPixel);
}

// What reaches the window system: one fill of the screen and the picture's own rectangle in
// bands, each put once, so what a picture costs there follows its size, not the screen's.
// The output that held the show went and a smaller one holds it now: the picture is drawn again
// at once, centred there, and stays its own time; the next picture comes when it would have.
TEST_F(MojieDraw, AChangedScreenGetsThePictureAgainAtOnceCentredForItsSize) {
  Show(std::string("Time=5\n") + kColours + Picture(Block(125, 15)) + Picture(Block(25, 5)));
  for (int i = 0; i < 3; ++i) show->Tick();
  t.driver.ChangeScreen(640, 480);
  const int before = Presented();
  t.Pump();
  EXPECT_GT(Presented(), before) << "nothing drawn on the new screen";
  ExpectRect(70, 90, 499, 299, kGreenPixel, kRedPixel);
  for (int i = 0; i < 5; ++i) show->Tick();
  ExpectRect(70, 90, 499, 299, kGreenPixel, kRedPixel);
  show->Tick();
  ExpectRect(270, 190, 99, 99, kGreenPixel, kRedPixel);
}

// Before any picture there is nothing to draw again: the first tick draws the first one.
TEST_F(MojieDraw, AChangedScreenBeforeTheFirstPictureDrawsNothing) {
  WriteSettings({"Filez=" + WritePictures("p.txt", std::string(kColours) + Picture(Block(125, 15))) + ";"});
  Start();
  t.driver.ChangeScreen(640, 480);
  t.Pump();
  EXPECT_EQ(Presented(), 0);
  show->Tick();
  ExpectRect(70, 90, 499, 299, kGreenPixel, kRedPixel);
}

TEST_F(MojieDraw, TheScreenGetsOneFillAndOnlyThePicturesRectangleInBands) {
  Show(std::string(kColours) + Picture(Block(125, 15)));
  const std::vector<fw::HeadlessDrawOp>& ops = t.driver.DrawOps();
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops[0].kind, fw::HeadlessDrawOp::Kind::Fill);
  EXPECT_EQ(ops[0].color, RGB(255, 0, 0));
  EXPECT_TRUE(ops[0].rect.left == 0 && ops[0].rect.top == 0 && ops[0].rect.right == 1024 && ops[0].rect.bottom == 768);
  const RECT picture{262, 234, 262 + 499, 234 + 299};
  std::int64_t put = 0;
  for (std::size_t i = 1; i < ops.size(); ++i) {
    const RECT& r = ops[i].rect;
    ASSERT_EQ(ops[i].kind, fw::HeadlessDrawOp::Kind::Put) << "operation " << i;
    EXPECT_TRUE(fw::Covers(picture, r)) << "a put outside the picture: " << r.left << "," << r.top;
    EXPECT_LE(std::int64_t{r.right - r.left} * (r.bottom - r.top), fw::kMaxPutPixels);
    for (std::size_t j = 1; j < i; ++j) EXPECT_TRUE(fw::IsEmpty(fw::Intersect(r, ops[j].rect))) << "put twice";
    put += std::int64_t{r.right - r.left} * (r.bottom - r.top);
  }
  EXPECT_EQ(put, std::int64_t{499} * 299) << "the picture is not put whole";
  EXPECT_GT(ops.size(), 2u) << "a picture of more pixels than one put takes goes in bands";
}

TEST_F(MojieDraw, ColourSwapShowsBackColourTextOnForeColour) {
  Show(std::string(kColours) + "ColorReverse=true\n" + Picture(Block(125, 15)));
  ExpectRect(262, 234, 499, 299, kRedPixel, kGreenPixel);
}

TEST_F(MojieDraw, MarginsShiftTheCentreAndAreClearedToo) {
  Show(std::string(kColours) + Picture(Block(125, 15)),
       {"Margin=True", "LeftMargin=100", "RightMargin=20", "TopMargin=10", "BottomMargin=50"});
  ExpectRect(302, 214, 499, 299, kGreenPixel, kRedPixel);
}

TEST_F(MojieDraw, MarginsWiderThanTheScreenLeaveOnlyTheClearedScreen) {
  Show(std::string(kColours) + Picture(Block(125, 15)), {"Margin=True", "LeftMargin=900", "RightMargin=900"});
  ExpectRect(0, 0, 0, 0, 0, kRedPixel);
}

TEST_F(MojieDraw, PreviewDrawsIntoTheHostsAreaWhateverTheMargins) {
  const HWND host = t.driver.AddForeignWindow("host", 320, 240);
  Show(std::string(kColours) + Picture(Block(25, 3)),
       {"Margin=True", "LeftMargin=100", "RightMargin=20", "TopMargin=10", "BottomMargin=50"}, host);
  // 100 x 60 at the same 12-point size, less one pixel each way: 99 x 59 at (110, 90).
  int wrong = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool in = x >= 110 && x < 209 && y >= 90 && y < 149;
      if (WindowAt(host, x, y) != (in ? kGreenPixel : kRedPixel)) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
  // The own window is hidden and never drawn on.
  for (std::uint32_t p : t.driver.Window(show->m_hWnd)->pixels) ASSERT_EQ(p, 0u);
}

// The "&" counts in the measure but is not drawn: the bitmap is 100 pixels wide (centred at 462,
// not 464) and the line holding the "&" leaves a 4-pixel strip of background at its right edge.
TEST_F(MojieDraw, MnemonicIsMeasuredButNotDrawn) {
  Show(std::string(kColours) + Picture({"&" + std::string(24, '#'), std::string(24, '#')}), {"Zooming=False"});
  const int x = (1024 - 100) / 2, y = (768 - 40) / 2;
  EXPECT_EQ(ScreenAt(x - 1, y), kRedPixel);
  EXPECT_EQ(ScreenAt(x, y), kGreenPixel);
  EXPECT_EQ(ScreenAt(x + 95, y), kGreenPixel);
  for (int dx = 96; dx < 100; ++dx) EXPECT_EQ(ScreenAt(x + dx, y), kRedPixel) << dx;
  EXPECT_EQ(ScreenAt(x + 95, y + 20), kGreenPixel);
  EXPECT_EQ(ScreenAt(x + 96, y + 20), kRedPixel);
}

TEST_F(MojieDraw, ZoomZeroShowsOnlyTheClearedArea) {
  Show(std::string(kColours) + "Zoom=0\n" + Picture(Block(125, 15)));
  ExpectRect(0, 0, 0, 0, 0, kRedPixel);
}

// Mirrored in both directions over the same rectangle: the solid upper-left quarter of the
// picture lands at the lower right.
TEST_F(MojieDraw, NegativeZoomMirrors) {
  Show(std::string(kColours) + "Zoom=-1\n" + Picture({"####    ", "        "}), {"Zooming=False"});
  // 32 x 40, spanning x 496..527 and y 364..403.
  ExpectRect(512, 384, 16, 20, kGreenPixel, kRedPixel);
}

TEST_F(MojieDraw, EmptyPicturesClearTheScreen) {
  for (const std::string& pic : {std::string("[MojieName=empty]\n[END]\n"), Picture({"", "", ""})}) {
    Show(std::string(kColours) + pic);
    ExpectRect(0, 0, 0, 0, 0, kRedPixel);
    show->DestroyWindow();
  }
}

// A picture too large for a bitmap (8192 x 8400 pixels) cannot be had: the screen is cleared and
// nothing else happens; a huge zoom costs no more than the screen and shows the picture's middle.
TEST_F(MojieDraw, PicturesBeyondTheLimitsAreGuarded) {
  Show(std::string(kColours) + Picture(Block(2048, 420)));
  ExpectRect(0, 0, 0, 0, 0, kRedPixel);
  show->DestroyWindow();
  Show(std::string(kColours) + "Zoom=1e9\n" + Picture(Block(2, 2)), {"Shrink=False"});
  ExpectRect(0, 0, 1024, 768, kGreenPixel, 0);
}

}  // namespace
