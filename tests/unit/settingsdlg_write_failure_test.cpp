// OK when the settings file cannot be written: a message names the file and the system's reason,
// the dialog stays open with every change, the old file stays as it was; once the cause is gone
// OK saves, and Cancel leaves the old settings.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "unit/settingsdlg_fixture.h"
#include "unit/settingsdlg_private_mount.h"

namespace {

// Uses up the inodes of the file system `dir` is on; the names of the files made.
std::vector<std::string> UseUpInodes(const std::string& dir) {
  std::vector<std::string> made;
  for (int i = 0; i < 100000; ++i) {
    const std::string path = dir + "/inode" + std::to_string(i);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) break;
    ::close(fd);
    made.push_back(path);
  }
  return made;
}

class SettingsWriteFailureTest : public SettingsDlgTest {
protected:
  struct Case {
    const char* name;
    int reason;                          // errno the message gives the text of
    bool asOrdinaryUser;                 // permission bits mean nothing to root
    std::function<std::string()> mount;  // before the stored settings are written; empty or why not
    std::function<void()> block;         // while the dialog is open: writes fail from now on
    std::function<void()> unblock;       // the cause is gone
  };

  enum class Then { Cancel, FreeAndOk };

  // Stored settings; the dialog opens, the user changes a box, an edit and the list, then OK,
  // which fails; then Cancel, or OK once the cause is gone. What went wrong, or empty.
  std::string Scenario(const Case& c, Then then) {
    std::string failures;
    auto check = [&failures](bool ok, const std::string& what) {
      if (!ok) failures += what + "\n";
    };
    const std::string a = Picture("a.txt"), b = Picture("b.txt");
    WriteIni("Filez=" + a + ";\nRandom=False\nZoomLevel=100\n");
    const std::string before = Ini();
    dialogs.driver.QueueFileChoice(std::vector<CString>{CString(b.c_str())});
    const INT_PTR result = Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
      d.Click(h, IDC_RANDOM);
      d.Type(h, IDC_ZOOMLEVEL, "250");
      d.Click(h, IDC_ADD);
      c.block();
      d.PressEnter(h);
      check(d.Messages().size() == 1, "one message, not " + std::to_string(d.Messages().size()));
      if (!d.Messages().empty()) {
        const std::string text = d.Messages()[0].text.Str();
        check(text.find(IniPath()) != std::string::npos, "the message names the file: " + text);
        check(text.find(std::strerror(c.reason)) != std::string::npos,
              std::string("the message gives the reason \"") + std::strerror(c.reason) + "\": " + text);
        check(d.Messages()[0].owner == h, "the message is over the dialog");
      }
      check(d.IsOpen(h), "the dialog stays open");
      check(d.ControlState(h, IDC_RANDOM).check == BST_CHECKED, "Random keeps its change");
      check(d.ControlState(h, IDC_ZOOMLEVEL).text == "250", "ZoomLevel keeps its change");
      check(Rows(d, h) == std::vector<std::string>{"b.txt", "a.txt"}, "the list keeps its change");
      check(Ini() == before, "the old file is unchanged:\n" + Ini());
      std::set<std::string> names;
      for (const auto& e : std::filesystem::directory_iterator(tmp.ConfigDir())) {
        const std::string name = e.path().filename().string();
        if (name.rfind("inode", 0) != 0 && name != "filler") names.insert(name);
      }
      check(names == std::set<std::string>{"Gravnel.ini"}, "no temporary file is left");
      if (then == Then::Cancel) {
        d.Click(h, IDCANCEL);
        return;
      }
      c.unblock();
      d.ClearMessages();
      d.PressEnter(h);
      check(d.Messages().empty(), "no message once the file can be written");
    });
    if (then == Then::Cancel) {
      check(result == IDCANCEL, "Cancel ends the dialog");
      check(Ini() == before, "Cancel leaves the old file:\n" + Ini());
    } else {
      check(result == IDOK, "OK ends the dialog once the file can be written");
      const std::string ini = Ini();
      check(ini.find("Filez=" + b + ";" + a + ";\n") != std::string::npos &&
                ini.find("Random=True\n") != std::string::npos && ini.find("ZoomLevel=250\n") != std::string::npos,
            "the new values are written:\n" + ini);
    }
    return failures;
  }
};

TEST_F(SettingsWriteFailureTest, OkThatCannotWriteSaysWhyAndKeepsTheDialogAndTheOldFile) {
  const std::string config = tmp.ConfigDir();
  std::filesystem::create_directories(config);
  const std::string filler = config + "/filler";
  PrivateMount mount;
  std::vector<std::string> inodes;
  const Case cases[] = {
      {"a full file system", ENOSPC, false, [&] { return mount.Tmpfs(config, "size=16k,mode=0700"); },
       [&] { PrivateMount::FillUp(filler); }, [&] { std::filesystem::remove(filler); }},
      {"no free inodes", ENOSPC, false, [&] { return mount.Tmpfs(config, "nr_inodes=16,mode=0700"); },
       [&] { inodes = UseUpInodes(config); }, [&] { std::filesystem::remove(inodes.back()); }},
      {"a read-only file system", EROFS, false, [&] { return PrivateMount::Possible(); },
       [&] {
         const std::string why = mount.ReadOnly(config);
         if (!why.empty()) ADD_FAILURE() << why;
       },
       [&] { mount.MakeWritable(); }},
      {"a folder the user may not write in", EACCES, true, [&] { return std::string(); },
       [&] { ::chmod(config.c_str(), 0500); }, [&] { ::chmod(config.c_str(), 0700); }},
  };
  std::string skipped;
  for (const Case& c : cases) {
    for (Then then : {Then::Cancel, Then::FreeAndOk}) {
      SCOPED_TRACE(std::string(c.name) + (then == Then::Cancel ? ", then Cancel" : ", then OK"));
      if (std::string why = c.mount(); !why.empty()) {
        skipped += std::string(c.name) + ": " + why + "\n";
        continue;
      }
      if (c.asOrdinaryUser) {
        const std::string outcome = AsOrdinaryUser(tmp, [&] {
          const std::string failures = Scenario(c, then);
          if (!failures.empty()) std::fprintf(stderr, "%s", failures.c_str());
          return failures.empty();
        });
        EXPECT_EQ(outcome, "passed");
      } else {
        EXPECT_EQ(Scenario(c, then), "");
      }
      // The next round starts with no mount, no filler and every permission back.
      mount.Unmount();
      ::chmod(config.c_str(), 0700);
      std::error_code ignored;
      for (const auto& e : std::filesystem::directory_iterator(config, ignored))
        std::filesystem::remove_all(e.path(), ignored);
      dialogs.driver.ClearMessages();
    }
  }
  if (!skipped.empty()) GTEST_SKIP() << "cases that need a mount did not run:\n" << skipped;
}

}  // namespace
