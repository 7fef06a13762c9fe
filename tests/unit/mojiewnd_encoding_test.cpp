// The encoding of a picture file, decided when it is loaded, reaches the drawing: the same picture
// saved in code page 932 and in UTF-8 draws the same pixels, and a code page 932 line that
// happens to be UTF-8 (half-width katakana) is not drawn as UTF-8.
#include <string>
#include <vector>

#include "framework/text/FreeTypeTextDriver.h"
#include "mojiewnd_fixture.h"

namespace {

using mojie_test::Picture;
using mojie_test::ShowFixture;

class MojieEncoding : public ShowFixture {
protected:
  // The screen after each file's first (and only) picture is drawn, file after file.
  std::vector<std::vector<std::uint32_t>> Drawn(const std::vector<std::string>& files) {
    std::string filez;
    for (std::size_t i = 0; i < files.size(); ++i) filez += WritePictures("f" + std::to_string(i) + ".txt", files[i]) + ";";
    WriteSettings({"Filez=" + filez, "Shrink=False", "Zooming=False"});
    Start();
    std::vector<std::vector<std::uint32_t>> screens;
    for (std::size_t i = 0; i < files.size(); ++i) {
      show->m_nLimit = 0;
      show->Tick();
      const fw::HeadlessWindow* s = Screen();
      if (s == nullptr) {
        ADD_FAILURE() << "nothing drawn";
        return screens;
      }
      screens.push_back(s->pixels);
    }
    return screens;
  }
};

TEST_F(MojieEncoding, TheFontCarriesTheFilesEncoding) {
  const std::string cp932 = WritePictures("cp932.txt", Picture({"\xc9\xbc \xc9\xbc", "\x82\xa0"}));
  const std::string utf8 = WritePictures("utf8.txt", Picture({"\xe3\x81\x82"}));
  WriteSettings({"Filez=" + cp932 + ";" + utf8 + ";" + tmp.File("missing.txt") + ";"});
  Start();
  const bool expect[] = {false, true, false, false};  // the missing file shows the built-in pictures
  for (bool utf8Font : expect) {
    show->m_nLimit = 0;
    show->Tick();
    EXPECT_EQ(show->m_bUtf8 != FALSE, utf8Font) << "file " << show->m_nFile;
    EXPECT_EQ(fakeText.lastFont.utf8, utf8Font) << "file " << show->m_nFile;
  }
}

TEST_F(MojieEncoding, TheSamePictureInEitherEncodingDrawsTheSame) {
  fw::FreeTypeTextDriver engine;
  UseText(&engine);
  // ﾉｼ ﾉｼ and あ: in code page 932 the first line is also valid two-byte UTF-8.
  const std::string kana932 = "\xc9\xbc \xc9\xbc", kanaUtf8 = "\xef\xbe\x89\xef\xbd\xbc \xef\xbe\x89\xef\xbd\xbc";
  const auto screens = Drawn({Picture({kana932, "\x82\xa0"}), Picture({kanaUtf8, "\xe3\x81\x82"}), Picture({kana932}),
                              Picture({kanaUtf8})});
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_TRUE(screens[0] == screens[1]) << "the two files drew different pixels";
  // The katakana line alone, with no line beside it that could only be code page 932.
  EXPECT_TRUE(screens[2] == screens[3]) << "half-width katakana in code page 932 were drawn as UTF-8";
  EXPECT_FALSE(screens[0] == screens[2]) << "the pictures were not drawn at all";
}

}  // namespace
