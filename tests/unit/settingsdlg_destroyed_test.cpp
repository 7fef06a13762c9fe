// Another program destroys the settings dialog's window, or a message box or the file chooser
// over it: the dialog ends as Cancel ends it, nothing is written, and input that still arrives
// does nothing.
#include <filesystem>
#include <functional>

#include "unit/settingsdlg_fixture.h"

namespace {

TEST_F(SettingsDlgTest, ADialogDestroyedFromOutsideEndsAsCancelAndWritesNothing) {
  const std::string a = Picture("a.txt"), semicolon = Picture("x;y.txt");
  struct Case {
    const char* name;
    std::string stored;                                  // the settings file's [General] keys
    std::function<void(fw::HeadlessDialogDriver&)> arm;  // before the dialog opens
    std::function<void(fw::HeadlessDialogDriver&, fw::DialogHandle)> act;
    std::size_t messages;                                // shown before the end
    bool shows;                                          // the dialog got as far as showing
  };
  const Case cases[] = {
      {"the dialog's window", "Filez=" + a + ";\nZoomLevel=100\n", [](fw::HeadlessDialogDriver&) {},
       [](fw::HeadlessDialogDriver& d, fw::DialogHandle h) { d.DestroyFromOutside(h); }, 0, true},
      {"the message box of a stored value out of range, before the dialog shows", "ZoomLevel=0\n",
       [](fw::HeadlessDialogDriver& d) { d.DestroyNextMessageBox(); },
       [](fw::HeadlessDialogDriver&, fw::DialogHandle) {}, 1, false},
      {"the message box refusing a name", "Filez=" + a + ";\nZoomLevel=100\n",
       [&](fw::HeadlessDialogDriver& d) {
         d.QueueFileChoice(std::vector<CString>{CString(semicolon.c_str()), CString(a.c_str())});
         d.DestroyNextMessageBox();
       },
       [](fw::HeadlessDialogDriver& d, fw::DialogHandle h) { d.Click(h, IDC_ADD); }, 1, true},
      {"the file chooser", "Filez=" + a + ";\nZoomLevel=100\n",
       [](fw::HeadlessDialogDriver& d) { d.DestroyNextFileChooser(); },
       [](fw::HeadlessDialogDriver& d, fw::DialogHandle h) { d.Click(h, IDC_ADD); }, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteIni(c.stored);
    const std::string before = Ini();
    dialogs.driver.ClearMessages();
    c.arm(dialogs.driver);
    bool ran = false;
    const INT_PTR result = Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
      ran = true;
      d.Click(h, IDC_RANDOM);
      d.Type(h, IDC_ZOOMLEVEL, "250");
      c.act(d, h);
      EXPECT_FALSE(d.IsOpen(h));
      // Keys that were on their way: OK must not save what the user was leaving behind.
      d.PressEnter(h);
      d.Click(h, IDOK);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Ini(), before);
    EXPECT_EQ(dialogs.driver.Messages().size(), c.messages);
    EXPECT_EQ(ran, c.shows) << "a dialog lost while it was set up never shows";
  }
}

// The message box that says the file cannot be written, destroyed: Cancel's end, the file (a
// folder in the settings file's place, which cannot be replaced) as it was.
TEST_F(SettingsDlgTest, TheWriteFailureMessageDestroyedFromOutsideEndsAsCancel) {
  std::filesystem::create_directories(IniPath());
  dialogs.driver.DestroyNextMessageBox();
  const INT_PTR result = Run([&](CSettingsDlg&, fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
    d.Click(h, IDC_RANDOM);
    d.PressEnter(h);
    EXPECT_FALSE(d.IsOpen(h));
    d.PressEnter(h);
  });
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(dialogs.driver.Messages().size(), 1u);
  EXPECT_NE(dialogs.driver.Messages()[0].text.Str().find("Is a directory"), std::string::npos)
      << dialogs.driver.Messages()[0].text.Str();
  EXPECT_TRUE(std::filesystem::is_directory(IniPath()));
  EXPECT_TRUE(std::filesystem::is_empty(IniPath()));
}

}  // namespace
