// A slide show on the headless window system with its own settings file and picture files, and
// the text stand-in (or the real engine) for drawing. Shared by the show's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_temp_dir.h"
#include "gdi_fakes.h"
#include "saver/MojieWnd.h"
#include "tests/unit/support/HeadlessApp.h"

namespace mojie_test {

class ShowFixture : public ::testing::Test {
protected:
  void SetUp() override { UseText(&fakeText); }
  void UseText(fw::TextDriver* text) { t.app.SetPlatform(fw::Platform{&t.driver, nullptr, text}); }

  // "[General]" with the given "Key=Value" lines.
  void WriteSettings(const std::vector<std::string>& lines) {
    std::string ini = "[General]\n";
    for (const std::string& l : lines) ini += l + "\n";
    tmp.Write("config/Gravnel.ini", ini);
  }
  std::string WritePictures(const std::string& name, const std::string& text) { return tmp.Write(name, text); }

  // Creates the show as the application does; host 0 is the full-screen saver.
  CMojieWnd* Start(HWND host = 0) {
    show = new CMojieWnd;
    show->m_hHost = host;
    EXPECT_TRUE(show->CreateSaver());
    t.app.m_pMainWnd = show;
    return show;
  }
  int Presented() const { return static_cast<int>(t.driver.Presented().size()); }
  const fw::HeadlessWindow* Screen() const { return t.driver.DrawTarget(0); }
  std::uint32_t ScreenAt(int x, int y) const {
    const fw::HeadlessWindow* w = Screen();
    return w->pixels[static_cast<std::size_t>(y) * w->width + x];
  }
  std::uint32_t WindowAt(HWND hwnd, int x, int y) const {
    const fw::HeadlessWindow* w = t.driver.Window(hwnd);
    return w->pixels[static_cast<std::size_t>(y) * w->width + x];
  }

  CoreTempDir tmp;
  gdi_test::FakeText fakeText;
  CMojieWnd* show = nullptr;
  test::HeadlessApp<> t;  // last: destroys the show's window while the rest still exists
};

// One picture: "[MojieName=" line, its lines, "[END]".
inline std::string Picture(const std::vector<std::string>& lines) {
  std::string s = "[MojieName=p]\n";
  for (const std::string& l : lines) s += l + "\n";
  return s + "[END]\n";
}

// `rows` lines of `cols` "#": a solid block in the text stand-in.
inline std::vector<std::string> Block(int cols, int rows) { return std::vector<std::string>(rows, std::string(cols, '#')); }

}  // namespace mojie_test
