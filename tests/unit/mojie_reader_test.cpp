// Reading picture files: states, attribute lines, text-mode lines, and the built-in pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mojie/BuiltinMojie.h"
#include "mojie/MojieFileReader.h"
#include "unit/core_temp_dir.h"

namespace {

using namespace std::string_literals;

// Each test gets its own fixture object, so the list starts fresh per test but is shared by every
// load within one. That sharing lets a test check what a second file does to entries left by the
// first.
class MojieReaderTest : public ::testing::Test {
protected:
  CoreTempDir tmp;
  MojieList list;

  // Rewrites the same file name on each call and reads it into the same list, so a second call
  // replaces the earlier pictures. Taking a std::string rather than a C string lets NUL bytes be
  // part of the file.
  void Load(const std::string& bytes) {
    std::string path = tmp.Write("pictures.txt", bytes);
    ReadMojieFile(path.c_str(), list);
  }
  // Copies the texts through GetText, which turns CR LF into a line feed. Expected values
  // therefore use "\n" even where the file was written with "\r\n".
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetSize(); ++i) out.push_back(list.GetText(i).Str());
    return out;
  }
  void ExpectBuiltins() const {
    // A failed ASSERT leaves only this helper, not the calling test; here it keeps the indexing
    // below from running on a list of the wrong size.
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetText(0), BuiltinMojieA());
    EXPECT_EQ(list.GetText(1), BuiltinMojieB());
    for (int i = 0; i < 2; ++i) {
      const MojieInfo& info = list.GetInfo(i);
      EXPECT_EQ(info.time, 20);
      EXPECT_EQ(info.foreColor, 0x000000u);
      EXPECT_EQ(info.backColor, 0xEFEFEFu);
      EXPECT_EQ(info.colorReverse, FALSE);
      EXPECT_EQ(info.zoom, 1.0f);
    }
  }
};

TEST_F(MojieReaderTest, PicturesWithTheirTextAndDefaultAttributes) {
  // The file mixes CR LF and plain line feeds on purpose, and one line has spaces at both ends,
  // which must survive into the text.
  Load("A comment before the pictures\r\n"
       "[MojieName=first]\r\n"
       "\x81\x40\x83\x41\r\n"
       " line two \r\n"
       "[END]\r\n"
       "text between pictures is ignored\r\n"
       "[MojieName=second]\n"
       "only\n"
       "[END]\n");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"\x81\x40\x83\x41\n line two \n", "only\n"}));
  EXPECT_EQ(list.Ranges().GetSize(), list.Infos().GetSize());
  const MojieInfo& info = list.GetInfo(1);
  EXPECT_EQ(info.time, 20);
  EXPECT_EQ(info.backColor, 0xEFEFEFu);
  EXPECT_EQ(info.zoom, 1.0f);
}

TEST_F(MojieReaderTest, AttributesApplyToEveryLaterPictureOfTheFile) {
  // Only Time and ColorReverse are set again between the two pictures, so the second one must show
  // both the new values and the zoom and colours carried over from the top of the file.
  Load("Time=30\nZoom=1.5\nForeColor=0000FF\nBackColor=FF0000\nColorReverse=true\n"
       "[MojieName=a]\nA\n[END]\n"
       "Time=5\nColorReverse=no\n"
       "[MojieName=b]\nB\n[END]\n");
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.GetInfo(0).time, 30);
  EXPECT_EQ(list.GetInfo(0).zoom, 1.5f);
  EXPECT_EQ(list.GetInfo(0).foreColor, 0x0000FFu) << "COLORREF as written: red";
  EXPECT_EQ(list.GetInfo(0).backColor, 0xFF0000u) << "blue";
  EXPECT_EQ(list.GetInfo(0).colorReverse, TRUE);
  EXPECT_EQ(list.GetInfo(1).time, 5);
  EXPECT_EQ(list.GetInfo(1).zoom, 1.5f);
  EXPECT_EQ(list.GetInfo(1).backColor, 0xFF0000u);
  EXPECT_EQ(list.GetInfo(1).colorReverse, FALSE);
  // A new file starts again from the defaults.
  Load("[MojieName=c]\nC\n[END]\n");
  EXPECT_EQ(list.GetInfo(0).time, 20);
  EXPECT_EQ(list.GetInfo(0).backColor, 0xEFEFEFu);
}

TEST_F(MojieReaderTest, AttributeValuesFollowTheCConversions) {
  // A value without digits gives 0, not the default: "Time=abc" is 0 rather than 20. Numbers stop
  // at the first character that does not fit, so "12G" is 0x12. Values too large are held at the
  // signed 32-bit maximum, hence FFFFFFFF reads as 0x7FFFFFFF while -1 gives 0xFFFFFFFF.
  // ColorReverse must be the whole word "true" in any letter case, and a trailing space spoils it.
  // The last two rows show that the key itself is case-sensitive and must start the line.
  struct {
    const char* line;
    int time;
    COLORREF fore, back;
    BOOL reverse;
    float zoom;
  } cases[] = {
      {"Time=abc", 0, 0, 0xEFEFEF, FALSE, 1.0f},
      {"Time= -7 ticks", -7, 0, 0xEFEFEF, FALSE, 1.0f},
      {"Time=99999999999", 2147483647, 0, 0xEFEFEF, FALSE, 1.0f},
      {"ForeColor=FFFFFFFF", 20, 0x7FFFFFFF, 0xEFEFEF, FALSE, 1.0f},
      {"ForeColor=0x00ff00", 20, 0x00FF00, 0xEFEFEF, FALSE, 1.0f},
      {"ForeColor=-1", 20, 0xFFFFFFFF, 0xEFEFEF, FALSE, 1.0f},
      {"BackColor=zz", 20, 0, 0, FALSE, 1.0f},
      {"BackColor=12G", 20, 0, 0x12, FALSE, 1.0f},
      {"ColorReverse=TrUe", 20, 0, 0xEFEFEF, TRUE, 1.0f},
      {"ColorReverse=TRUE ", 20, 0, 0xEFEFEF, FALSE, 1.0f},
      {"ColorReverse=1", 20, 0, 0xEFEFEF, FALSE, 1.0f},
      {"Zoom=x", 20, 0, 0xEFEFEF, FALSE, 0.0f},
      {"Zoom=2.5e0fold", 20, 0, 0xEFEFEF, FALSE, 2.5f},
      {"Zoom=1e300", 20, 0, 0xEFEFEF, FALSE, HUGE_VALF},
      {"zoom=3", 20, 0, 0xEFEFEF, FALSE, 1.0f},
      {" Time=3", 20, 0, 0xEFEFEF, FALSE, 1.0f},
  };
  for (const auto& c : cases) {
    // The attribute line comes before the picture because a picture takes the values in force when
    // it starts. Each load begins from the defaults, so no row influences the next.
    Load(std::string(c.line) + "\n[MojieName=x]\nx\n[END]\n");
    ASSERT_EQ(list.GetSize(), 1) << c.line;
    const MojieInfo& info = list.GetInfo(0);
    EXPECT_EQ(info.time, c.time) << c.line;
    EXPECT_EQ(info.foreColor, c.fore) << c.line;
    EXPECT_EQ(info.backColor, c.back) << c.line;
    EXPECT_EQ(info.colorReverse, c.reverse) << c.line;
    // Exact float comparison works here: 0, 1 and 2.5 have exact binary forms, and the overflowing
    // 1e300 is expected as HUGE_VALF, which equals itself.
    EXPECT_EQ(info.zoom, c.zoom) << c.line;
  }
}

TEST_F(MojieReaderTest, WhatEndsAndStartsAPicture) {
  struct {
    const char* what;
    // Rows holding a NUL need the s suffix on the literal; a plain literal would be converted only
    // up to its first NUL.
    std::string bytes;
    // An empty list means no picture was stored, while a list with one empty string means a
    // picture without lines was stored. The two outcomes are kept apart deliberately.
    std::vector<std::string> texts;
  } cases[] = {
      {"[END] with a trailing space is text", "[MojieName=a]\nx\n[END] \ny\n[END]\n", {"x\n[END] \ny\n"}},
      {"[END] with a leading space is text", "[MojieName=a]\n [END]\n[END]\n", {" [END]\n"}},
      {"attribute lines inside are text", "[MojieName=a]\nTime=5\nZoom=2\n[END]\n", {"Time=5\nZoom=2\n"}},
      {"another [MojieName= inside is text", "[MojieName=a]\n[MojieName=b]\n[END]\n", {"[MojieName=b]\n"}},
      {"[MojieName= in another case is ignored", "[mojiename=a]\nx\n[END]\n", {}},
      {"[MojieName= with nothing after starts one", "[MojieName=\nx\n[END]\n", {"x\n"}},
      {"a picture with no lines", "[MojieName=a]\n[END]\n", {""}},
      {"[END] outside is ignored", "[END]\n[MojieName=a]\nx\n[END]\n", {"x\n"}},
      {"last picture without [END] is dropped", "[MojieName=a]\nx\n[END]\n[MojieName=b]\ny\n", {"x\n"}},
      {"empty lines inside are kept", "[MojieName=a]\n\n\n[END]\n", {"\n\n"}},
      {"CR LF ends lines, a lone CR stays", "[MojieName=a]\r\nx\ry\r\n[END]\r\n", {"x\ry\n"}},
      {"[END] followed by a lone CR is text", "[MojieName=a]\n[END]\r\r\n[END]", {"[END]\r\n"}},
      {"[END] as a last line without an end", "[MojieName=a]\nx\n[END]", {"x\n"}},
      {"0x1A ends the file", "[MojieName=a]\nx\n[END]\n[MojieName=b]\ny\x1A\n[END]\n", {"x\n"}},
      {"NUL bytes are kept", "[MojieName=a]\nx\0y\n[END]\n"s, {"x\0y\n"s}},
      {"empty file", "", {}},
      {"only attributes", "Time=3\nZoom=2\n", {}},
  };
  for (const auto& c : cases) {
    Load(c.bytes);
    EXPECT_EQ(Texts(), c.texts) << c.what;
    // A picture dropped for want of [END] must not leave its attributes behind, or every later
    // index would pair a text with the wrong info.
    EXPECT_EQ(list.Infos().GetSize(), list.GetSize()) << c.what;
  }
}

TEST_F(MojieReaderTest, UnopenableFileGivesExactlyTheBuiltinPictures) {
  Load("Time=3\nBackColor=0000FF\n[MojieName=a]\n1\n[END]\n[MojieName=b]\n2\n[END]\n[MojieName=c]\n3\n[END]\n");
  ASSERT_EQ(list.GetSize(), 3);
  // Three kinds of path must all end in the built-ins: a missing file, an empty name and the
  // temporary directory itself. A picture is loaded before each, so the built-ins have to replace
  // something and not merely fill an empty list.
  for (std::string path : {tmp.File("missing.txt"), std::string(""), tmp.Path()}) {
    Load("[MojieName=a]\n1\n[END]\n");
    ReadMojieFile(path.c_str(), list);
    ExpectBuiltins();
  }
  ReadMojieFile(nullptr, list);
  ExpectBuiltins();
}

TEST_F(MojieReaderTest, ALaterFileReplacesEveryEntryOfAnEarlierOne) {
  Load("Time=9\nColorReverse=TRUE\n[MojieName=a]\nlong long long text\n[END]\n"
       "[MojieName=b]\nb\n[END]\n[MojieName=c]\nc\n[END]\n");
  ASSERT_EQ(list.GetSize(), 3);
  // Time=4 stands between the pictures, so x must show the default 20 and not the 9 of the earlier
  // file, while y shows 4.
  Load("[MojieName=x]\nx\n[END]\nTime=4\n[MojieName=y]\n" + std::string(5000, 'y') + "\n[END]\n");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"x\n", std::string(5000, 'y') + "\n"}));
  ASSERT_EQ(list.Infos().GetSize(), 2);
  EXPECT_EQ(list.GetInfo(0).time, 20) << "no attribute is left from the earlier file";
  EXPECT_EQ(list.GetInfo(0).colorReverse, FALSE);
  EXPECT_EQ(list.GetInfo(1).time, 4);
}

TEST_F(MojieReaderTest, EmptyFileGivesAnEmptyListNotTheBuiltins) {
  // Puts the two built-ins in the list first, so that the zero size below can only come from the
  // empty file clearing it.
  ReadMojieFile("", list);
  ASSERT_EQ(list.GetSize(), 2);
  Load("");
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(list.Infos().GetSize(), 0);
}

TEST_F(MojieReaderTest, MegabyteLinesAndBinaryFiles) {
  std::string big(1 << 20, '\x82');  // a run of lead bytes, each taking the next as its trail
  // The run has an even length, 1,048,576 bytes, so the lead bytes pair up exactly and the line
  // feed after them stands alone. With that line feed the text is one byte longer than the run.
  Load("Time=" + std::string(1 << 20, '7') + "\n[MojieName=a]\n" + big + "\n[END]\n");
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list.GetText(0).GetLength(), (1 << 20) + 1);
  EXPECT_EQ(list.GetInfo(0).time, 2147483647);

  // Every byte value but the two that end a line or the file, NUL and lone CRs included.
  std::string binary;
  for (int round = 0; round < 16; ++round) {
    // Counting down puts 0x0C after each 0x0D and ends the data with a NUL. No CR therefore comes
    // right before a line feed, where it would be removed as part of a line end.
    for (int b = 255; b >= 0; --b) {
      if (b != '\n' && b != 0x1A) binary.push_back(static_cast<char>(b));
    }
  }
  // The second picture has the same bytes but no [END], so only the first may be stored.
  Load("[MojieName=b]\n" + binary + "\n[END]\n[MojieName=c]\n" + binary + "\n");
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list.GetText(0).Str(), binary + "\n");
}

TEST(BuiltinMojieTest, FourLinesOfMixedWidthEachEndingWithASpace) {
  for (const CString& picture : {BuiltinMojieA(), BuiltinMojieB()}) {
    std::string text = picture.Str();
    int lines = 0;
    bool fullWidth = false, halfWidth = false;
    std::size_t start = 0;
    // Each pass handles one line and moves start past its line feed. The check that lf is beyond
    // start makes sure that text[lf - 1] belongs to this line, not to the previous one.
    for (std::size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1) {
      ++lines;
      ASSERT_GT(lf, start);
      EXPECT_EQ(text[lf - 1], ' ') << "line " << lines;
    }
    // After the loop start is just past the last line feed, so it equals the size only if nothing
    // follows that line feed.
    EXPECT_EQ(start, text.size()) << "the text ends with a line feed";
    EXPECT_EQ(lines, 4);
    for (std::size_t i = 0; i < text.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      // The trail byte is skipped together with its lead byte, since a trail byte can have the
      // value of a Latin letter and would wrongly count as half-width.
      if (fw::IsLeadByte932(c)) {
        fullWidth = true;
        ++i;
      } else if (c != ' ' && c != '\n') {
        halfWidth = true;
      }
    }
    EXPECT_TRUE(fullWidth);
    EXPECT_TRUE(halfWidth);
  }
  EXPECT_NE(BuiltinMojieA(), BuiltinMojieB());
}

TEST(MojieListTest, TextsAndInfosGrowAndEmptyTogether) {
  MojieList list;
  MojieInfo info;
  info.time = 7;
  list.Add("a\n", info);
  info.time = 8;
  list.Add("b\n", info);
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.Ranges().GetSize(), list.Infos().GetSize());
  EXPECT_EQ(list.GetInfo(1).time, 8);
  EXPECT_EQ(list.GetText(1), "b\n");
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Ranges().GetSize(), 0);
  EXPECT_EQ(list.Infos().GetSize(), 0);
  EXPECT_EQ(list.TextEnd(), 0u);
}

TEST(MojieListTest, TextsComeFromTheirPlaceInTheBlockWithLineFeedsOnly) {
  MojieList list;
  // Filling the list by hand follows the order a loader needs: empty it, append bytes to the
  // block, register each stretch with AddFromBlock, then call FinishLoad.
  list.RemoveAll();
  // A file's bytes as a loader reads them into the block, and the stretch of each picture.
  struct {
    std::string stored;
    std::string text;
  } cases[] = {
      {"\x81\x40one\r\n\r\n", "\x81\x40one\n\n"},
      {"", ""},
      {"nul\0byte\n"s, "nul\0byte\n"s},
      {"lone\rCR\r\n", "lone\rCR\n"},
      {"own CR\r\r\n", "own CR\r\n"},
      {"mixed\nends\r\n", "mixed\nends\n"},
  };
  MojieInfo info;
  for (const auto& c : cases) {
    list.Block().Append("between\r\n", 9);  // lines outside pictures stay unused
    // Taken after the filler, so the stretch leaves the filler out. The filler is 9 bytes and so
    // is the first stored text: the first stretch is 9 to 18, and the empty second one starts and
    // ends at 27.
    const std::size_t begin = list.Block().Size();
    list.Block().Append(c.stored.data(), c.stored.size());
    // The time starts at its default of 20 and grows before each add, so entry i carries 21 + i
    // and a mix-up of entries would show.
    ++info.time;
    list.AddFromBlock(begin, list.Block().Size(), info);
  }
  list.Block().Append("never ended\n", 12);
  list.FinishLoad();
  ASSERT_EQ(list.GetSize(), 6);
  std::size_t last = 0;
  for (int i = 0; i < list.GetSize(); ++i) {
    EXPECT_EQ(list.GetText(i).Str(), cases[i].text) << i;
    // The view shows the stored bytes with their CRs still in place; only GetText drops a CR, and
    // only one directly before a line feed.
    EXPECT_EQ(list.GetTextView(i), cases[i].stored) << i;
    EXPECT_EQ(list.GetInfo(i).time, 21 + i);
    EXPECT_GE(list.Ranges()[i].offset, last) << "in file order";
    last = list.Ranges()[i].offset + list.Ranges()[i].length;
  }
  EXPECT_EQ(list.TextEnd(), last);
  EXPECT_EQ(list.Block().Size(), last) << "what follows the last picture is dropped";
  // A place before the last picture's end, or beyond the block, cannot reach into other texts.
  list.AddFromBlock(0, last + 100, info);
  // The bad stretch still becomes entry 6, but with an empty text.
  EXPECT_EQ(list.GetTextView(6), "");
  // A copy handed out stays as it was when the list is refilled under it.
  const CString kept = list.GetText(0);
  list.RemoveAll();
  list.Add("overwrites the block\n", info);
  EXPECT_EQ(kept.Str(), "\x81\x40one\n\n");
  EXPECT_EQ(list.GetText(0), "overwrites the block\n");
}

// A text of `bytes` bytes over lines of 99 bytes and their line feeds.
std::string PictureFile(std::size_t bytes) {
  std::string file = "[MojieName=big]\r\n";
  const std::string line(99, 'w');
  // Each step counts 100 bytes, the line and its line feed, but writes 101 because of the CR. The
  // text is rounded up to whole lines: 3 MiB, or 3,145,728 bytes, becomes 31,458 lines.
  for (std::size_t done = 0; done < bytes; done += 100) file += line + "\r\n";
  return file + "[END]\r\n";
}

TEST_F(MojieReaderTest, ALoadReusesTheBlockOfThePreviousOne) {
  const std::string file = PictureFile(std::size_t{3} << 20) + "[MojieName=s]\nsmall\n[END]\n";
  Load(file);
  ASSERT_EQ(list.GetSize(), 2);
  const char* block = list.GetTextView(0).data();
  const std::size_t capacity = list.TextCapacity();
  // The 2 MiB of slack is less than the file's own size of just over 3 MiB, so a block holding
  // twice the file would fail here.
  EXPECT_LE(capacity, file.size() + (std::size_t{2} << 20)) << "room for the file, not twice over";
  Load(file);
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.GetTextView(0).data(), block) << "the same memory takes the same file again";
  EXPECT_EQ(list.TextCapacity(), capacity);
  EXPECT_EQ(list.GetText(1), "small\n");
  // The block holds the file as it is, so the texts lie as far apart as in the file.
  EXPECT_EQ(static_cast<std::size_t>(list.GetTextView(1).data() - block), file.find("small") - file.find('w'));
}

TEST_F(MojieReaderTest, ASmallFileAfterALargeOneGivesTheMemoryBack) {
  std::string many;
  // Many tiny pictures make the range and info arrays large as well, so their shrinking can be
  // checked apart from that of the text block.
  for (int i = 0; i < 20000; ++i) many += "[MojieName=]\nx\n[END]\n";
  Load(PictureFile(std::size_t{24} << 20) + many);
  ASSERT_EQ(list.GetSize(), 20001);
  EXPECT_GE(list.TextCapacity(), std::size_t{24} << 20);
  EXPECT_GE(list.Infos().GetAllocSize(), 20001);

  Load("[MojieName=]\nsmall\n[END]\n");
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list.GetText(0), "small\n");
  EXPECT_LT(list.TextCapacity(), std::size_t{1} << 20);
  EXPECT_LT(list.Ranges().GetAllocSize(), 20001);
  EXPECT_LT(list.Infos().GetAllocSize(), 20001);

  // The built-in pictures after a large file keep no more than they need either.
  Load(PictureFile(std::size_t{24} << 20));
  // Confirms that the block is large again, so that the small capacity checked after the built-ins
  // shows memory really given back.
  EXPECT_GE(list.TextCapacity(), std::size_t{24} << 20);
  ReadMojieFile(nullptr, list);
  ExpectBuiltins();
  EXPECT_LT(list.TextCapacity(), std::size_t{1} << 20);

  // A large file without a complete picture leaves nothing behind.
  Load(PictureFile(std::size_t{24} << 20).substr(0, std::size_t{20} << 20));
  // Cutting the file at 20 MiB removes its [END], so its only picture never completes, yet the
  // block still had to take in all those bytes before being reduced.
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_LT(list.TextCapacity(), std::size_t{1} << 20);
}

}  // namespace
