// Words when nothing can be shown: the real program names each picture file it cannot show on
// standard error, once, however often the show comes round to it, and the show goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/support/Installation.h"
#include "tests/e2e/support/SaverSession.h"

namespace {

using e2e::DescribeStatus;
using e2e::SaverSession;

std::vector<std::string> TroubleLines(const std::string& log) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < log.size();) {
    std::size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(at, end - at);
    if (line.rfind("gravnel: picture file ", 0) == 0) out.push_back(line);
    at = end + 1;
  }
  return out;
}

TEST(E2eDiagnostics, EachFileThatShowsNothingIsNamedOnceAndTheShowGoesOn) {
  SaverSession s(320, 240);
  const std::string missing = s.Home().Path() + "/gone.txt";
  const std::string empty = s.WriteFile("empty.txt", "");
  const std::string binary = s.WriteFile("photo.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20));
  // 513 x 513 full-width characters: a bitmap past the 2^26 pixels one may have.
  std::string wall = "[MojieName=wall]\r\n";
  for (int row = 0; row < 513; ++row) {
    for (int column = 0; column < 513; ++column) wall += "\x81\x94";
    wall += "\r\n";
  }
  const std::string large = s.WriteFile("wall.txt", wall + "[END]\r\n");
  // Each built-in picture stays two ticks, so that the show comes round quickly.
  s.WriteSettings("[General]\r\nFilez=" + missing + ";" + empty + ";" + binary + ";" + large + ";\r\nFixedTime=True\r\n"
                  "FixedTimeCount=1\r\n");
  e2e::FileOpens rounds(empty);
  auto saver = s.Start({"/S"});
  ASSERT_TRUE(rounds.WaitFor(3, 20000)) << "the show did not come round three times; " << DescribeStatus(saver.WaitExit(0));
  EXPECT_TRUE(saver.Running()) << DescribeStatus(saver.WaitExit(0));

  const std::string log = e2e::ReadFile(s.Home().Path() + "/gravnel.log");
  const std::vector<std::string> want{
      "gravnel: picture file \"" + missing +
          "\" cannot be opened (No such file or directory): the built-in pictures are shown instead",
      "gravnel: picture file \"" + empty + "\" holds no picture: it is empty; it is passed over",
      "gravnel: picture file \"" + binary + "\" holds no picture: no line begins with \"[MojieName=\"; it is passed over",
  };
  std::vector<std::string> lines = TroubleLines(log);
  ASSERT_EQ(lines.size(), want.size() + 1) << log;
  const std::string tooLarge = lines.back();
  lines.pop_back();
  EXPECT_EQ(lines, want) << log;
  // The size in pixels is the text engine's; the words around it are fixed.
  const std::string head = "gravnel: picture file \"" + large + "\" holds a picture too large to draw (";
  const std::string tail = " pixels): its background is shown instead";
  EXPECT_EQ(tooLarge.rfind(head, 0), 0u) << tooLarge;
  EXPECT_TRUE(tooLarge.size() > tail.size() && tooLarge.compare(tooLarge.size() - tail.size(), tail.size(), tail) == 0)
      << tooLarge;
}

}  // namespace
