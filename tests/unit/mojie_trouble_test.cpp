// Words when nothing can be shown: why a picture file gave no picture of its own, and the one
// line on standard error per file and run that the show writes about it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/core/CFileException.h"
#include "framework/core/CStdioFile.h"
#include "mojie/MojieFileReader.h"
#include "unit/mojiewnd_fixture.h"

namespace {

using mojie_test::Picture;

// Standard error goes to a file while the object lives; Text() is what was written.
class CapturedStderr {
public:
  CapturedStderr() : m_path(std::string(::testing::TempDir()) + "gravnel-stderr-" + std::to_string(getpid())) {
    std::fflush(stderr);
    m_saved = dup(STDERR_FILENO);
    std::FILE* f = std::fopen(m_path.c_str(), "w");
    dup2(fileno(f), STDERR_FILENO);
    std::fclose(f);
  }
  ~CapturedStderr() {
    Restore();
    std::remove(m_path.c_str());
  }
  std::string Text() {
    std::fflush(stderr);
    std::ifstream in(m_path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void Restore() {
    if (m_saved < 0) return;
    std::fflush(stderr);
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
    m_saved = -1;
  }

private:
  std::string m_path;
  int m_saved = -1;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

class MojieTrouble : public mojie_test::ShowFixture {};

TEST_F(MojieTrouble, TheReaderSaysWhyAFileGaveNoPictureOfItsOwn) {
  struct Case {
    const char* name;
    std::string path;
    std::string want;  // empty: the file gave pictures
  };
  const std::string dir = tmp.File("a-folder");
  mkdir(dir.c_str(), 0755);
  const std::vector<Case> cases{
      {"pictures", WritePictures("good.txt", Picture({"a"})), ""},
      {"a missing file", tmp.File("missing.txt"),
       "cannot be opened (No such file or directory): the built-in pictures are shown instead"},
      {"a folder", dir, "cannot be opened (Is a directory): the built-in pictures are shown instead"},
      {"an empty file", WritePictures("empty.txt", ""), "holds no picture: it is empty; it is passed over"},
      {"text without a picture", WritePictures("notes.txt", "just notes\r\nTime=5\r\n"),
       "holds no picture: no line begins with \"[MojieName=\"; it is passed over"},
      {"bytes that are not text", WritePictures("image.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
       "holds no picture: no line begins with \"[MojieName=\"; it is passed over"},
      {"a picture without its end", WritePictures("open.txt", "[MojieName=x]\r\nline\r\n"),
       "holds no picture: no \"[END]\" line ends its picture; it is passed over"},
  };
  for (const Case& c : cases) {
    CStringArray texts;
    CArray<MojieInfo> infos;
    EXPECT_EQ(ReadMojieFile(c.path.c_str(), texts, infos).Str(), c.want) << c.name;
  }
}

TEST_F(MojieTrouble, OpenSaysWhyItFailed) {
  CStdioFile file;
  CFileException error;
  char why[64];
  EXPECT_FALSE(file.Open(tmp.File("nothing-here").c_str(), CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  ASSERT_TRUE(error.GetErrorMessage(why, sizeof why));
  EXPECT_STREQ(why, "No such file or directory");

  EXPECT_FALSE(file.Open("", CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::badPath);
  ASSERT_TRUE(error.GetErrorMessage(why, sizeof why));
  EXPECT_STREQ(why, "no file name");

  // A reason longer than the buffer is cut, terminated.
  EXPECT_FALSE(file.Open(tmp.File("nothing-here").c_str(), CFile::modeRead, &error));
  char tiny[5];
  ASSERT_TRUE(error.GetErrorMessage(tiny, sizeof tiny));
  EXPECT_STREQ(tiny, "No s");

  if (geteuid() != 0) {  // root reads any file
    const std::string locked = WritePictures("locked.txt", Picture({"a"}));
    chmod(locked.c_str(), 0);
    EXPECT_FALSE(file.Open(locked.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
  }
  CFileException fine;
  EXPECT_TRUE(file.Open(WritePictures("ok.txt", "x").c_str(), CFile::modeRead, &fine));
  EXPECT_FALSE(fine.GetErrorMessage(why, sizeof why));
}

// The show goes round its list several times; each troubled file is named once, with its reason,
// the good one never, and the show is the one it would be without the words.
TEST_F(MojieTrouble, OneLinePerFileAndRunWhileTheShowGoesOn) {
  const std::string missing = tmp.File("missing.txt");
  const std::string empty = WritePictures("empty.txt", "");
  const std::string good = WritePictures("good.txt", "Time=0\n" + Picture({"g"}));
  // The missing file twice in the list: still one line.
  WriteSettings({"Filez=" + missing + ";" + empty + ";" + good + ";" + missing + ";"});
  CapturedStderr err;
  Start();
  // Round the list three times: the good file, third in the list, comes three times.
  int rounds = 0;
  for (int i = 0, file = -1; i < 2000 && rounds < 3; ++i) {
    show->Tick();
    if (show->m_nFile == 2 && file != 2) ++rounds;
    file = show->m_nFile;
  }
  const std::string text = err.Text();
  err.Restore();
  ASSERT_EQ(rounds, 3);
  const std::vector<std::string> want{
      "gravnel: picture file \"" + missing +
          "\" cannot be opened (No such file or directory): the built-in pictures are shown instead",
      "gravnel: picture file \"" + empty + "\" holds no picture: it is empty; it is passed over",
  };
  EXPECT_EQ(Lines(text), want) << text;
}

// No files at all is the show of the built-in pictures, not a trouble.
TEST_F(MojieTrouble, NoFilesSayNothing) {
  WriteSettings({});
  CapturedStderr err;
  Start();
  for (int i = 0; i < 50; ++i) show->Tick();
  EXPECT_EQ(err.Text(), "");
}

}  // namespace
