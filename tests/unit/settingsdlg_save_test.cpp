// OK writes the fourteen keys in order in their text forms, in one replacement of the file, so a
// kill during OK leaves the old settings or the new ones; Cancel writes nothing.
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>

#include "framework/core/PrivateProfile.h"
#include "settings/LoadSettings.h"
#include "unit/settingsdlg_fixture.h"

namespace {

TEST_F(SettingsDlgTest, OkWritesTheFourteenKeysInOrder) {
  const std::string a = Picture("a.txt"), b = Picture("b.txt");
  // Not a settings file yet, so the keys land in the order they are written.
  tmp.Write("config/Gravnel.ini", "");
  std::filesystem::remove(IniPath());
  dialogs.driver.QueueFileChoice(std::vector<CString>{CString(a.c_str()), CString(b.c_str())});
  const INT_PTR result = Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.Click(h, IDC_ADD);
    d.Click(h, IDC_RANDOM);
    d.Click(h, IDC_ZOOMEFFECT);
    d.Type(h, IDC_ZOOMLEVEL, " 250 ");
    d.Click(h, IDC_FIXEDTIME);
    d.Type(h, IDC_FIXEDTIMECOUNT, "9999");
    d.Click(h, IDC_MARGIN);
    d.Type(h, IDC_TOPMARGIN, "0");
    d.Type(h, IDC_LEFTMARGIN, "1");
    d.Type(h, IDC_BOTTOMMARGIN, "2");
    d.Type(h, IDC_RIGHTMARGIN, "100");
    d.PressEnter(h);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Ini(), "[General]\n"
                   "Filez=" + a + ";" + b + ";\n"
                   "Random=True\n"
                   "Maximize=False\n"
                   "Shrink=True\n"
                   "ZoomEffect=False\n"
                   "Zooming=True\n"
                   "ZoomLevel=250\n"
                   "FixedTime=True\n"
                   "FixedTimeCount=9999\n"
                   "Margin=True\n"
                   "TopMargin=0\n"
                   "LeftMargin=1\n"
                   "BottomMargin=2\n"
                   "RightMargin=100\n");
}

TEST_F(SettingsDlgTest, OkReplacesTheFileOnceWithTheBytesOfTheFourteenWritesInOrder) {
  const std::string a = Picture("a.txt");
  // A file of the user's own shape: CR LF, a comment, keys in another order, a second section
  // of the same name, which is neither read nor written.
  const std::string old = "; mine\r\n[General]\r\nZoomLevel=100\r\nFilez=" + a +
                          ";\r\nRandom=False\r\n[Other]\r\nk=v\r\n[general]\r\nShrink=False\r\n";
  tmp.Write("config/Gravnel.ini", old);
  const std::string ref = tmp.Write("config/Ref.ini", old);
  const std::pair<const char*, std::string> writes[] = {
      {"Filez", a + ";"},        {"Random", "True"},        {"Maximize", "False"},   {"Shrink", "True"},
      {"ZoomEffect", "True"},    {"Zooming", "True"},       {"ZoomLevel", "250"},    {"FixedTime", "False"},
      {"FixedTimeCount", "50"},  {"Margin", "False"},       {"TopMargin", "16"},     {"LeftMargin", "16"},
      {"BottomMargin", "16"},    {"RightMargin", "16"}};
  for (const auto& [key, value] : writes) ASSERT_TRUE(WritePrivateProfileStringA("General", key, value.c_str(), "Ref.ini"));

  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, tmp.ConfigDir().c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO), 0);
  Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.Click(h, IDC_RANDOM);
    d.Type(h, IDC_ZOOMLEVEL, "250");
    d.PressEnter(h);
  });
  int created = 0, renamedOver = 0, modifiedInPlace = 0;
  alignas(inotify_event) char events[65536];
  for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
    for (char* p = events; p < events + n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(p);
      const std::string name = e->len > 0 ? e->name : "";
      if ((e->mask & IN_CREATE) != 0) ++created;
      if ((e->mask & IN_MOVED_TO) != 0 && name == "Gravnel.ini") ++renamedOver;
      if ((e->mask & IN_MODIFY) != 0 && name == "Gravnel.ini") ++modifiedInPlace;
      p += sizeof(inotify_event) + e->len;
    }
  }
  ::close(watch);
  EXPECT_EQ(Ini(), CoreTempDir::Read(ref));
  EXPECT_EQ(renamedOver, 1) << "one replacement for the fourteen keys";
  EXPECT_EQ(created, 1) << "one temporary file";
  EXPECT_EQ(modifiedInPlace, 0);
}

// A writer process runs OK after OK, alternating between two settings that differ in every key,
// and is killed at random moments: every time, the file is exactly one of the two, and the
// temporaries the killed writers leave are gone after the next write.
TEST_F(SettingsDlgTest, AKillDuringOkLeavesTheOldSettingsOrTheNewOnes) {
  const std::string a = Picture("a.txt"), b = Picture("b.txt");
  auto ok = [&](bool first) {
    dialogs.driver.QueueFileChoice(std::vector<CString>{CString((first ? a : b).c_str())});
    Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
      while (!d.ControlState(h, IDC_FILES).rows.empty()) {
        d.SelectRow(h, IDC_FILES, 0);
        d.Click(h, IDC_DELETE);
      }
      d.Click(h, IDC_ADD);
      // Clicks, so that the edits are enabled for typing as a user would find them.
      auto check = [&](int id, bool on) {
        if ((d.ControlState(h, id).check == BST_CHECKED) != on) d.Click(h, id);
      };
      check(IDC_MAXIMIZE, false);
      for (int id : {IDC_ZOOMING, IDC_FIXEDTIME, IDC_MARGIN}) check(id, true);
      int n = first ? 11 : 22;
      for (int id : {IDC_ZOOMLEVEL, IDC_FIXEDTIMECOUNT, IDC_TOPMARGIN, IDC_LEFTMARGIN, IDC_BOTTOMMARGIN,
                     IDC_RIGHTMARGIN}) {
        d.Type(h, id, std::to_string(n++).c_str());
      }
      for (int id : {IDC_RANDOM, IDC_SHRINK, IDC_ZOOMEFFECT, IDC_ZOOMING, IDC_FIXEDTIME, IDC_MARGIN}) check(id, first);
      check(IDC_MAXIMIZE, !first);
      d.PressEnter(h);
    });
  };
  ok(false);
  const std::string second = Ini();
  ok(true);
  const std::string first = Ini();
  for (const char* key : {"Filez=", "Random=", "Maximize=", "Shrink=", "ZoomEffect=", "Zooming=", "ZoomLevel=",
                          "FixedTime=", "FixedTimeCount=", "Margin=", "TopMargin=", "LeftMargin=", "BottomMargin=",
                          "RightMargin="}) {
    const std::size_t at = first.find(std::string("\n") + key);
    ASSERT_NE(at, std::string::npos) << key;
    ASSERT_EQ(second.find(first.substr(at, first.find('\n', at + 1) - at + 1)), std::string::npos)
        << key << " must differ between the two settings";
  }

  std::mt19937 random(12);
  int seenFirst = 0, seenSecond = 0;
  for (int round = 0; round < 100; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
      ::close(ready[0]);
      for (long i = 0;; ++i) {
        ok(i % 2 == 1);
        if (::write(ready[1], "r", 1) != 1) ::_exit(1);
      }
    }
    ASSERT_GT(writer, 0);
    ::close(ready[1]);
    // After one or two finished OKs, so that either settings can be the last whole one however
    // slow the machine is; then a moment into the next.
    const int finished = std::uniform_int_distribution<int>(1, 2)(random);
    bool started = true;
    for (int i = 0; i < finished && started; ++i) {
      char c = 0;
      started = ::read(ready[0], &c, 1) == 1;
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(random));
    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ::close(ready[0]);  // only now: an earlier close would end the writer by SIGPIPE between OKs
    ASSERT_TRUE(started);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ran until it was killed";
    const std::string now = Ini();
    ASSERT_TRUE(now == first || now == second) << "round " << round << ", a mixture:\n" << now;
    (now == first ? seenFirst : seenSecond)++;
  }
  EXPECT_GT(seenFirst, 0);
  EXPECT_GT(seenSecond, 0);
  ok(Ini() != first);  // a write that changes the file: one that changes nothing writes nothing
  std::set<std::string> left;
  for (auto& e : std::filesystem::directory_iterator(tmp.ConfigDir())) left.insert(e.path().filename().string());
  EXPECT_EQ(left, std::set<std::string>{"Gravnel.ini"}) << "the killed writers' temporaries are removed";
}

TEST_F(SettingsDlgTest, OkWithAnEmptyListWritesAnEmptyFilez) {
  WriteIni("Filez=" + Picture("a.txt") + ";\n");
  Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.SelectRow(h, IDC_FILES, 0);
    d.Click(h, IDC_DELETE);
    EXPECT_TRUE(d.ControlState(h, IDC_FILES).rows.empty());
    d.PressEnter(h);
  });
  EXPECT_EQ(Ini().rfind("[General]\nFilez=\n", 0), 0u) << Ini();
}

TEST_F(SettingsDlgTest, ADeletedFileIsMissingAtOpenAndNotWrittenBack) {
  const std::string a = Picture("a.txt"), gone = Picture("gone.txt"), b = Picture("b.txt");
  const std::string dir = tmp.Path() + "/pics";  // a directory does not open as a picture file
  WriteIni("Filez=" + a + ";" + gone + ";;" + dir + ";" + b + ";\n");
  std::filesystem::remove(gone);
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    EXPECT_EQ(Rows(d, h), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(Strings(dlg.m_files), (std::vector<std::string>{a, b}));
    d.PressEnter(h);
  });
  EXPECT_NE(Ini().find("Filez=" + a + ";" + b + ";\n"), std::string::npos) << Ini();
}

TEST_F(SettingsDlgTest, CancelAndEscapeWriteNothing) {
  WriteIni("Filez=" + Picture("a.txt") + ";\nRandom=False\nZoomLevel=100\n");
  const std::string before = Ini();
  for (bool escape : {false, true}) {
    dialogs.driver.QueueFileChoice(std::vector<CString>{CString(Picture("b.txt").c_str())});
    const INT_PTR result = Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
      d.Click(h, IDC_RANDOM);
      d.Type(h, IDC_ZOOMLEVEL, "5");
      d.Click(h, IDC_ADD);
      if (escape) d.PressEscape(h);
      else d.Click(h, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Ini(), before);
  }
}

TEST_F(SettingsDlgTest, OpeningLoadsEveryStoredValueIntoItsControl) {
  WriteIni("Random=true\nMaximize=TRUE\nShrink=False\nZoomEffect=False\nZooming=False\nZoomLevel=55\n"
           "FixedTime=True\nFixedTimeCount=77\nMargin=True\nTopMargin=1\nLeftMargin=2\nBottomMargin=3\n"
           "RightMargin=4\n");
  Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    const std::pair<int, int> checks[] = {{IDC_RANDOM, 1},   {IDC_MAXIMIZE, 1}, {IDC_SHRINK, 0},
                                          {IDC_ZOOMEFFECT, 0}, {IDC_ZOOMING, 0}, {IDC_FIXEDTIME, 1},
                                          {IDC_MARGIN, 1}};
    for (auto [id, state] : checks) EXPECT_EQ(d.ControlState(h, id).check, state) << id;
    const std::pair<int, const char*> texts[] = {{IDC_ZOOMLEVEL, "55"}, {IDC_FIXEDTIMECOUNT, "77"},
                                                 {IDC_TOPMARGIN, "1"},  {IDC_LEFTMARGIN, "2"},
                                                 {IDC_BOTTOMMARGIN, "3"}, {IDC_RIGHTMARGIN, "4"}};
    for (auto [id, text] : texts) EXPECT_EQ(d.ControlState(h, id).text, text) << id;
    EXPECT_TRUE(d.Messages().empty());
    d.PressEscape(h);
  });
}

}  // namespace

// The list shows each file's title as code page 932 text, while the path that OK writes back is
// the file system's own bytes, so the file still opens at the next start.
TEST_F(SettingsDlgTest, AJapaneseFileNameShowsAsItselfAndIsWrittenBackUnchanged) {
  const std::string cat = Picture("\xE7\x8C\xAB\xE3\x81\xAE\xE7\xB5\xB5.txt");  // 猫の絵.txt
  WriteIni("Filez=" + cat + ";\n");
  Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    EXPECT_EQ(Rows(d, h), (std::vector<std::string>{"\x94\x4C\x82\xCC\x8A\x47.txt"}));
    d.PressEnter(h);
  });
  EXPECT_NE(Ini().find("Filez=" + cat + ";\n"), std::string::npos) << Ini();
}

// The check boxes with control objects are written as checked only in exactly the checked state;
// Margin goes through m_bMargin, which holds whatever state the exchange read, so a box that
// reports the indeterminate state counts as on there (and enables the margin edits).
TEST_F(SettingsDlgTest, OnlyMarginTakesAnIndeterminateBoxAsOn) {
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    for (int id : {IDC_RANDOM, IDC_MAXIMIZE, IDC_FIXEDTIME, IDC_MARGIN}) d.SetCheck(h, id, BST_INDETERMINATE);
    d.Click(h, IDC_ZOOMEFFECT);  // a refresh that leaves the indeterminate boxes as they are
    EXPECT_EQ(dlg.m_bMargin, BST_INDETERMINATE);
    EXPECT_TRUE(d.ControlState(h, IDC_TOPMARGIN).enabled);
    EXPECT_TRUE(d.ControlState(h, IDC_SHRINK).enabled);  // Maximize is not "checked"
    EXPECT_FALSE(d.ControlState(h, IDC_FIXEDTIMECOUNT).enabled);
    d.PressEnter(h);
  });
  const std::string ini = Ini();
  EXPECT_NE(ini.find("Random=False\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Maximize=False\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("FixedTime=False\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Margin=True\n"), std::string::npos) << ini;
}

// A list far past the platform's 32 KB value buffer: OK writes every file, the dialog reopened
// shows every one, and the show reads them in the same order; a second OK keeps them all.
TEST_F(SettingsDlgTest, FiveThousandFilesGoThroughOkAndComeBackWholeInOrder) {
  std::vector<std::string> paths;
  for (int i = 0; i < 5000; ++i) paths.push_back(Picture("picture-" + std::to_string(10000 + i) + ".txt"));
  // Several Adds, as one chooser selection holds at most 32 KB of names; each goes after the last.
  for (std::size_t from = 0; from < paths.size(); from += 500) {
    std::vector<CString> chunk;
    for (std::size_t i = from; i < from + 500; ++i) chunk.emplace_back(paths[i].c_str());
    dialogs.driver.QueueFileChoice(chunk);
  }
  Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    for (int i = 0; i < 10; ++i) d.Click(h, IDC_ADD);
    EXPECT_EQ(dlg.m_files.GetSize(), 5000);
    d.PressEnter(h);
  });
  ASSERT_GT(Ini().size(), 0x8000u * 4);
  for (int round = 0; round < 2; ++round) {
    Run([&](CSettingsDlg& dlg, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
      EXPECT_EQ(Strings(dlg.m_files), paths);
      const std::vector<std::string> rows = Rows(d, h);
      ASSERT_EQ(rows.size(), 5000u);
      EXPECT_EQ(rows.front(), "picture-10000.txt");
      EXPECT_EQ(rows.back(), "picture-14999.txt");
      d.PressEnter(h);
    });
    SaverSettings show;
    LoadSettings(show);
    EXPECT_EQ(Strings(show.files), paths) << "round " << round;
  }
}
