// Settings mode runs the settings dialog modally and ends the process when it closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SaverApp.h"
#include "framework/drivers/headless/HeadlessDialogDriver.h"
#include "unit/core_temp_dir.h"

namespace {

// Starts CSaverApp on a headless dialog driver for five command lines, closing the dialog once
// with Escape and once with Enter for each. The script runs while the dialog is up and has to
// close it; InitInstance then returns FALSE both times and leaves no main window.
TEST(SettingsMode, ShowsTemplate130ModallyAndReturnsFalseWhateverItsResult) {
  CoreTempDir tmp;
  const std::vector<std::vector<std::string>> lines = {
      {"gravnel"}, {"gravnel", "/C"}, {"gravnel", "/c:4711"}, {"gravnel", "/P"}, {"gravnel", "-x"}};
  for (const auto& args : lines) {
    for (bool ok : {false, true}) {
      // A new driver and app for each run keep a script or leftover state from reaching the next
      // one.
      fw::HeadlessDialogDriver driver;
      CSaverApp app;
      app.SetPlatform(fw::Platform{nullptr, &driver});
      app.SetCommandLine(args);
      int shown = 0;
      driver.SetScript([&](fw::HeadlessDialogDriver& d, fw::DialogHandle h) {
        ++shown;
        ASSERT_NE(d.TemplateOf(h), nullptr);
        EXPECT_EQ(d.TemplateOf(h)->id, 130u);
        EXPECT_STREQ(d.TemplateOf(h)->caption, "Pictalune Version2.2");
        if (ok) d.PressEnter(h);
        else d.PressEscape(h);
      });
      ASSERT_TRUE(app.InitApplication());
      EXPECT_EQ(app.InitInstance(), FALSE) << args.back();
      EXPECT_EQ(shown, 1) << args.back();
      EXPECT_EQ(app.m_pMainWnd, nullptr);
    }
  }
}

}  // namespace
