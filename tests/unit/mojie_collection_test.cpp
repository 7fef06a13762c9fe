// Reading the editors' collection files (MLT and AST): which names are collections, how each
// format splits its pictures, what a collection without a picture says, and the show of one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/CArray.h"
#include "framework/core/CStringArray.h"
#include "mojie/BuiltinMojie.h"
#include "mojie/CollectionReader.h"
#include "mojie/MojieFileReader.h"
#include "unit/mojiewnd_fixture.h"

namespace {

using Texts = std::vector<std::string>;

// "あ" and "い" in UTF-8, and the same in code page 932.
const std::string kUtf8A = "\xE3\x81\x82", kUtf8I = "\xE3\x81\x84";
const std::string kCpA = "\x82\xA0", kCpI = "\x82\xA2";
// Joined to other text with +, because a letter such as B directly after the last escape in one
// literal would be read as a further hex digit.
const std::string kBom = "\xEF\xBB\xBF";

// One file's bytes and the pictures expected from them, in file order. In `want` a picture's lines
// each end in a single "\n", whatever line ends the file used.
struct Case {
  const char* name;
  std::string bytes;
  Texts want;
};

// The tests go through ReadMojieFile on a real temporary file instead of calling a format's
// parser, so the choice of format by file name is exercised along with the splitting.
class CollectionReader : public mojie_test::ShowFixture {
protected:
  // The pictures ReadMojieFile gives for `bytes` in a file of that name; every one must have the
  // default attributes.
  Texts Read(const std::string& name, const std::string& bytes, std::string* why = nullptr) {
    CStringArray texts;
    CArray<MojieInfo> infos;
    // The returned text is the reason for trouble. It is empty when the file was read and gave
    // pictures.
    const CString trouble = ReadMojieFile(tmp.Write(name, bytes).c_str(), texts, infos);
    if (why != nullptr) *why = trouble.Str();
    // The two arrays run in parallel: infos[i] belongs to texts[i], and the loop below relies on
    // that.
    EXPECT_EQ(texts.GetSize(), infos.GetSize());
    Texts out;
    const MojieInfo defaults;
    for (int i = 0; i < texts.GetSize(); ++i) {
      out.push_back(texts[i].Str());
      const MojieInfo& info = infos[i];
      // A collection has no attribute lines. Something like "BackColor=0000FF" inside one is
      // picture text and must not reach the MojieInfo.
      EXPECT_TRUE(info.time == defaults.time && info.foreColor == defaults.foreColor &&
                  info.backColor == defaults.backColor && info.colorReverse == defaults.colorReverse &&
                  info.zoom == defaults.zoom)
          << name << ": picture " << i << " has attributes of its own";
    }
    return out;
  }
  // The same file name is written anew for each case, and its ending picks the format. The checks
  // do not stop at a failure, so one run shows all the cases that differ.
  void RunCases(const std::string& file, const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(Read(file, c.bytes), c.want) << c.name;
  }
};

// Only the ending of the whole path counts: "cats.mlt.txt" and "cats.mlt/x" are no collections,
// and neither is a name with a blank after the ending. The dot is required but a stem is not, so
// ".mlt" is a collection and "mlt" is not.
TEST(CollectionFormat, TheNamesEndingDecidesInAnyLetterCase) {
  const struct {
    const char* path;
    CollectionFormat want;
  } cases[] = {
      {"/p/cats.mlt", CollectionFormat::kMlt},   {"/p/CATS.MLT", CollectionFormat::kMlt},
      {"cats.Mlt", CollectionFormat::kMlt},      {".mlt", CollectionFormat::kMlt},
      {"/p/dogs.ast", CollectionFormat::kAst},   {"/p/DOGS.AsT", CollectionFormat::kAst},
      {"/p/cats.txt", CollectionFormat::kNone},  {"/p/cats.mlt.txt", CollectionFormat::kNone},
      {"/p/cats.mlt/x", CollectionFormat::kNone}, {"/p/catsmlt", CollectionFormat::kNone},
      {"/p/cats.mlt ", CollectionFormat::kNone}, {"mlt", CollectionFormat::kNone},
      {"", CollectionFormat::kNone},
  };
  // The quotes in the message make a trailing blank or an empty path visible.
  for (const auto& c : cases) EXPECT_EQ(CollectionFormatOf(c.path), c.want) << '"' << c.path << '"';
  EXPECT_EQ(CollectionFormatOf(nullptr), CollectionFormat::kNone);
}

// A line separates pictures when it starts with exactly "[SPLIT]" and holds nothing after it but
// spaces and tabs. Text before the first separator is a picture too. Empty lines are trimmed from
// both ends of a picture, and one left with no lines is dropped: in the consecutive case, four
// pieces (A, nothing, two empty lines, B) give two pictures.
TEST_F(CollectionReader, MltPicturesBetweenSplitLines) {
  RunCases("pictures.mlt",
           {
               {"LF", "A\n[SPLIT]\nB1\n B2 \n[SPLIT]\nC\n", {"A\n", "B1\n B2 \n", "C\n"}},
               {"CR LF", "A\r\n[SPLIT]\r\nB1\r\n B2 \r\n[SPLIT]\r\nC\r\n", {"A\n", "B1\n B2 \n", "C\n"}},
               {"no final line end", "A\r\n[SPLIT]\r\nB", {"A\n", "B\n"}},
               {"a separator ending the file without a line end", "A\n[SPLIT]", {"A\n"}},
               {"separators at the start and the end", "[SPLIT]\nA\n[SPLIT]\nB\n[SPLIT]\n", {"A\n", "B\n"}},
               {"consecutive separators", "A\n[SPLIT]\n[SPLIT]\n\n\n[SPLIT]\r\nB\n", {"A\n", "B\n"}},
               {"leading and trailing empty lines dropped, inner ones kept",
                "\n\r\n" + kCpA + "\n\n\n" + kCpI + "\n\r\n\n[SPLIT]\n\nB\n",
                {kCpA + "\n\n\n" + kCpI + "\n", "B\n"}},
               {"a line of blanks is not empty", "A\n[SPLIT]\n  \n", {"A\n", "  \n"}},
               {"trailing spaces and tabs after a separator", "A\n[SPLIT]  \t \nB\n[SPLIT]\t\r\nC", {"A\n", "B\n", "C\n"}},
               {"other letter case, leading blank or text after it: picture text",
                "A\n[split]\n[Split]\n [SPLIT]\n[SPLIT]x\n[SPLIT] x\n",
                {"A\n[split]\n[Split]\n [SPLIT]\n[SPLIT]x\n[SPLIT] x\n"}},
               {"the other formats' lines are text",
                "[MojieName=a]\nTime=5\nBackColor=0000FF\n[END]\n[AA][t]\n",
                {"[MojieName=a]\nTime=5\nBackColor=0000FF\n[END]\n[AA][t]\n"}},
               {"a CR alone stays in the line", "A\rB\n", {"A\rB\n"}},
               {"0x1A ends the file", "A\n[SPLIT]\nB\n\x1A[SPLIT]\nC\n", {"A\n", "B\n"}},
               {"UTF-8 without a byte order mark, as it is", kUtf8A + "\n[SPLIT]\n" + kUtf8I + "\n",
                {kUtf8A + "\n", kUtf8I + "\n"}},
               {"UTF-8 with a byte order mark before a separator", kBom + "[SPLIT]\r\n" + kUtf8A + "\r\n",
                {kUtf8A + "\n"}},
               {"UTF-8 with a byte order mark before a picture", kBom + kUtf8A + "\n[SPLIT]\n" + kUtf8I,
                {kUtf8A + "\n", kUtf8I + "\n"}},
               {"a byte order mark later in the file is text", "A\n[SPLIT]\n" + kBom + "B\n",
                {"A\n", kBom + "B\n"}},
           });
}

// A line starting with "[AA][" opens a picture, whatever follows on it, so even a title without
// its closing bracket works. Unlike in an MLT, text before the first such line is dropped.
// Trimming of empty lines and dropping of empty pictures are the same in both formats.
TEST_F(CollectionReader, AstPicturesAfterTitleLines) {
  RunCases("pictures.ast",
           {
               {"LF", "[AA][one]\nA\n[AA][two]\nB1\n B2 \n", {"A\n", "B1\n B2 \n"}},
               {"CR LF", "[AA][one]\r\nA\r\n[AA][two]\r\nB1\r\n B2 \r\n", {"A\n", "B1\n B2 \n"}},
               {"no final line end", "[AA][one]\r\nA\r\n[AA][two]\r\nB", {"A\n", "B\n"}},
               {"an empty title", "[AA][]\nA\n", {"A\n"}},
               {"titles with brackets and spaces",
                "[AA][ a [big] cat ]\nA\n[AA][x] y]\nB\n[AA][[[]\nC\n[AA][no closing bracket\nD\n",
                {"A\n", "B\n", "C\n", "D\n"}},
               {"a title in code page 932", "[AA][" + kCpA + "]\n" + kCpI + "\n", {kCpI + "\n"}},
               {"lines before the first title belong to no picture", "notes\n\n[SPLIT]\n[AA][t]\nA\n", {"A\n"}},
               {"title lines at the start and the end", "[AA][a]\nA\n[AA][end]\n", {"A\n"}},
               {"consecutive title lines", "[AA][a]\n[AA][b]\n\n\n[AA][c]\r\nC\n", {"C\n"}},
               {"leading and trailing empty lines dropped, inner ones kept",
                "[AA][t]\n\n\r\nA\n\nB\n\n\n[AA][u]\n\nC\n", {"A\n\nB\n", "C\n"}},
               {"other letter case, leading blank or one bracket: picture text",
                "[AA][t]\n[aa][x]\n[Aa][x]\n [AA][x]\n[AA]x\n[AA] [x]\n",
                {"[aa][x]\n[Aa][x]\n [AA][x]\n[AA]x\n[AA] [x]\n"}},
               {"the other formats' lines are text", "[AA][t]\n[SPLIT]\n[MojieName=a]\nZoom=2\n[END]\n",
                {"[SPLIT]\n[MojieName=a]\nZoom=2\n[END]\n"}},
               {"0x1A ends the file", "[AA][a]\nA\n\x1A[AA][b]\nB\n", {"A\n"}},
               {"UTF-8 without a byte order mark, as it is", "[AA][" + kUtf8A + "]\n" + kUtf8I + "\n",
                {kUtf8I + "\n"}},
               {"UTF-8 with a byte order mark", kBom + "[AA][t]\r\n" + kUtf8A + "\r\n[AA][u]\r\n" + kUtf8I,
                {kUtf8A + "\n", kUtf8I + "\n"}},
           });
}

// The extension decides, not the content: the same bytes read as either format.
TEST_F(CollectionReader, TheSameBytesUnderEachName) {
  // Holds the markers of all three formats, so each reader finds something to split and leaves the
  // others' markers as text or skips them.
  const std::string bytes = "[MojieName=a]\nA\n[END]\n[SPLIT]\nB\n[AA][c]\nC\n";
  // Only the lines between "[MojieName=a]" and "[END]" form the picture here; what follows belongs
  // to none.
  EXPECT_EQ(Read("p.txt", bytes), (Texts{"A\n"}));
  EXPECT_EQ(Read("p.MLT", bytes), (Texts{"[MojieName=a]\nA\n[END]\n", "B\n[AA][c]\nC\n"}));
  // Everything up to "[AA][c]" comes before the first title and is dropped.
  EXPECT_EQ(Read("p.Ast", bytes), (Texts{"C\n"}));
  // A name without an ending is read in the same way as .txt.
  EXPECT_EQ(Read("p", bytes), (Texts{"A\n"}));
}

// Pictures far longer than the file's read block, and more of them than fit one block.
TEST_F(CollectionReader, LargePicturesAcrossReadBlocks) {
  // Each line is 202 bytes (200 letters, the picture's digit, a line end), so a picture is 404,000
  // bytes and the file about 2 MB. The digit makes a line that lands in the wrong picture show up.
  std::string bytes, line(200, 'x');
  Texts want;
  for (int p = 0; p < 5; ++p) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += line + std::to_string(p) + "\n";
    // The empty CR LF line after the separator must be trimmed even though the picture's own lines
    // end in LF.
    bytes += "[SPLIT]\r\n\r\n" + text;
    want.push_back(text);
  }
  EXPECT_EQ(Read("big.mlt", bytes), want);
}

// A collection's encoding is decided once per file and its pictures have the same bounds as
// every picture file's: a cut line or a text past 16 MB skips that picture only.
TEST_F(CollectionReader, EncodingAndLimitsAsForEveryPictureFile) {
  struct EncodingCase {
    const char* name;
    std::string bytes;
    BOOL utf8;
  };
  // A three-byte sequence or a byte order mark makes the file UTF-8. Two-byte sequences alone do
  // not: "\xC9\xBC" is valid UTF-8 but is also two half-width katakana, and the file stays code
  // page 932.
  const std::vector<EncodingCase> cases{
      {"code page 932", "[SPLIT]\n" + kCpA + kCpI + "\n", FALSE},
      {"UTF-8 with a three-byte sequence", "[SPLIT]\n" + kUtf8A + "\n[SPLIT]\nx\n", TRUE},
      {"UTF-8 byte order mark, ASCII only", kBom + "[SPLIT]\nx\n", TRUE},
      {"half-width katakana that also reads as UTF-8", "[SPLIT]\n\xC9\xBC \xC9\xBC\n", FALSE},
  };
  for (const EncodingCase& c : cases) {
    for (const char* name : {"e.mlt", "e.ast"}) {
      // An AST needs a title line, or its text would belong to no picture; "[SPLIT]" is then part
      // of the picture. The byte order mark now comes after the title, where it is an ordinary
      // three-byte sequence, and the result is still UTF-8.
      const std::string bytes = std::string(name) == "e.ast" ? std::string("[AA][t]\n") + c.bytes : c.bytes;
      CStringArray texts;
      CArray<MojieInfo> infos;
      // Neither TRUE nor FALSE, so a reader that leaves the flag unset fails the comparison.
      BOOL utf8 = 2;
      ReadMojieFile(tmp.Write(name, bytes).c_str(), texts, infos, &utf8);
      EXPECT_EQ(utf8, c.utf8) << c.name << " in " << name;
      EXPECT_GT(texts.GetSize(), 0) << c.name << " in " << name;
    }
  }

  // The shift binds tighter than the |, so this is 1,048,577 bytes, one more than 1 MB.
  const std::string longLine(std::size_t{1} << 20 | 1, 'x');    // past the 1 MB a line keeps
  const std::string block(std::size_t{1} << 19, 'y');           // 512 KB lines: 33 of them pass 16 MB
  std::string huge;
  // With line ends this comes to 17,301,537 bytes against a limit of 16,777,216. Each line is well
  // under the line limit, so it is the total that gets the picture skipped.
  for (int i = 0; i < 33; ++i) huge += block + "\n";
  std::string why;
  // The good pictures stand on both sides of the bad ones, which shows that reading picks up again
  // at the next separator.
  EXPECT_EQ(Read("limits.mlt", "a\n[SPLIT]\n" + longLine + "\n[SPLIT]\n" + huge + "[SPLIT]\nb\n"),
            (Texts{"a\n", "b\n"}));
  // The oversized picture is the only one, so nothing is left and the reason must name the limit.
  EXPECT_EQ(Read("limits.ast", "[AA][x]\n" + huge, &why), Texts{});
  EXPECT_NE(why.find("larger than 16 MB"), std::string::npos) << why;
}

// The samples in res/samples, which the README shows: three pictures each, in file order.
TEST(CollectionSamples, EachHoldsThreePicturesOfTheirOwnLines) {
  // Built from the path this source had when it was compiled, so the samples must still be found
  // there when the test runs.
  const std::filesystem::path samples = std::filesystem::path(__FILE__).parent_path() / "../../res/samples";
  const struct {
    const char* file;
    std::vector<int> lines;  // of each picture
    std::string firstLine;   // of the first picture, code page 932
  } cases[] = {
      {"garden.mlt", {6, 5, 6}, "\x81\x40\x81\x40\x81\x40\x81\x51\x81\x51"},
      {"sea.ast", {6, 6, 6}, "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40 \x82\x8f"},
  };
  for (const auto& c : cases) {
    CStringArray texts;
    CArray<MojieInfo> infos;
    EXPECT_EQ(ReadMojieFile((samples / c.file).string().c_str(), texts, infos).Str(), "") << c.file;
    std::vector<int> lines;
    for (int i = 0; i < texts.GetSize(); ++i) {
      const std::string& t = texts[i].Str();
      // Counting line ends counts lines, because the reader gives the last line its "\n" even if
      // the file does not.
      lines.push_back(static_cast<int>(std::count(t.begin(), t.end(), '\n')));
      EXPECT_EQ(t.find('\r'), std::string::npos) << c.file << " picture " << i;
      // This holds only while the samples contain no byte 0x5B at all, not even as the second byte
      // of a double-byte character such as 0x81 0x5B. Keep that in mind when changing their
      // pictures.
      EXPECT_EQ(t.find('['), std::string::npos) << c.file << " picture " << i << " kept a separator";
    }
    EXPECT_EQ(lines, c.lines) << c.file;
    // The checks above do not stop the test, so a sample that gave no picture would otherwise be
    // indexed here.
    if (texts.GetSize() > 0) {
      EXPECT_EQ(texts[0].Str().substr(0, texts[0].Str().find('\n')), c.firstLine) << c.file;
    }
  }
}

// The reasons tell apart a file of zero bytes, an AST without a title line, and a file whose
// pictures are all empty. A byte order mark alone is three bytes, so it falls under the last of
// these and not under "it is empty".
TEST_F(CollectionReader, WhyACollectionGaveNoPicture) {
  const struct {
    const char* name;
    std::string file;
    std::string bytes;
    std::string want;
  } cases[] = {
      {"an empty MLT", "e.mlt", "", "holds no picture: it is empty; it is passed over"},
      {"an empty AST", "e.ast", "", "holds no picture: it is empty; it is passed over"},
      {"separators and empty lines", "s.mlt", "\r\n[SPLIT]\r\n\r\n[SPLIT]\r\n",
       "holds no picture: every picture between its \"[SPLIT]\" lines is empty; it is passed over"},
      {"a byte order mark alone", "b.mlt", kBom,
       "holds no picture: every picture between its \"[SPLIT]\" lines is empty; it is passed over"},
      {"no title line", "n.ast", "just\nnotes\n", "holds no picture: no line begins with \"[AA][\"; it is passed over"},
      {"only empty pictures", "t.ast", "[AA][a]\n\n[AA][b]\n",
       "holds no picture: every picture after its \"[AA][\" lines is empty; it is passed over"},
      {"one picture", "one.ast", "[AA][a]\nA", ""},
  };
  for (const auto& c : cases) {
    std::string why;
    const Texts got = Read(c.file, c.bytes, &why);
    EXPECT_EQ(why, c.want) << c.name;
    // A reason and a picture exclude each other in these cases: the reason is empty exactly when
    // something was read.
    EXPECT_EQ(got.empty(), !c.want.empty()) << c.name;
  }
}

// A file that cannot be opened is treated differently from one without pictures: it returns a
// reason and pictures together, so a caller cannot take a non-empty reason to mean that the arrays
// are empty.
TEST_F(CollectionReader, AMissingCollectionGivesTheBuiltInPictures) {
  CStringArray texts;
  CArray<MojieInfo> infos;
  const CString why = ReadMojieFile(tmp.File("missing.mlt").c_str(), texts, infos);
  // The words in parentheses are the system's own text for the error, so this comparison depends
  // on the platform and its message language.
  EXPECT_EQ(why.Str(), "cannot be opened (No such file or directory): the built-in pictures are shown instead");
  // Stops the test here on a wrong count, since the next lines index both entries.
  ASSERT_EQ(texts.GetSize(), 2);
  EXPECT_EQ(texts[0], BuiltinMojieA());
  EXPECT_EQ(texts[1], BuiltinMojieB());
}

// The show takes a collection's pictures in order, each for the default time (20 ticks: it stays
// 21), then reads the file again; a collection without a picture is named once on standard error
// as every such file is, and passed over.
TEST_F(CollectionReader, TheShowPlaysACollectionAndNamesOneWithoutPictures) {
  const std::string good = WritePictures("three.mlt", "one\r\n[SPLIT]\r\ntwo\r\n[SPLIT]\r\nthree\r\n");
  const std::string bare = WritePictures("bare.ast", "notes only\r\n");
  // The bare file is listed first, so each round begins with a file that has nothing to show.
  WriteSettings({"Filez=" + bare + ";" + good + ";"});
  ::testing::internal::CaptureStderr();
  Start();
  std::vector<std::pair<int, std::string>> drawn;
  // Tick 1 reads the bare file and tick 2 draws "one". Steps of 21 lead to 23 and 44, then tick 65
  // goes to the bare file and 66 starts the second round. Going on to 130 reaches the first
  // picture of the third round.
  for (int i = 1; i <= 130; ++i) {
    const int before = Presented();
    show->Tick();
    // A changed count of presented drawings means that this tick drew. By then m_nPicture is one
    // past the index of the picture on show, hence the - 1.
    if (Presented() != before) drawn.emplace_back(i, show->m_texts[show->m_nPicture - 1].Str());
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The bare file takes one tick each time round (read, nothing drawn); the good one follows.
  const std::vector<std::pair<int, std::string>> want{{2, "one\n"},   {23, "two\n"},  {44, "three\n"},
                                                      {66, "one\n"},  {87, "two\n"},  {108, "three\n"},
                                                      {130, "one\n"}};
  EXPECT_EQ(drawn, want);
  // Comparing the whole output also proves that the message came once, though the bare file had
  // its turn at ticks 1, 65 and 129.
  EXPECT_EQ(err, "gravnel: picture file \"" + bare +
                     "\" holds no picture: no line begins with \"[AA][\"; it is passed over\n");
}

}  // namespace
