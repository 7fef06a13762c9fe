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
  // Each built-in picture stays two ticks, so that the show comes round quickly.
  s.WriteSettings("[General]\r\nFilez=" + missing + ";" + empty + ";" + binary + ";\r\nFixedTime=True\r\n"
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
  EXPECT_EQ(TroubleLines(log), want) << log;
}

}  // namespace
