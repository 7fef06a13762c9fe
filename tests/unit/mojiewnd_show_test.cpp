// The show's sequencing: built-in pictures, picture times, fixed time, empty and missing files,
// shuffling the show's own copy of the list, reshuffling on wrap, and the end of a preview.
#include <algorithm>
#include <ctime>

#include "framework/core/CRuntime.h"
#include "framework/wnd/WindowFunctions.h"
#include "mojie/BuiltinMojie.h"
#include "mojiewnd_fixture.h"

namespace {

using mojie_test::Picture;
using mojie_test::ShowFixture;

class MojieShow : public ShowFixture {
protected:
  // Ticks the show `n` times; the ticks (1-based) on which a picture was drawn, with its text.
  struct Drawn {
    int tick;
    CString text;
  };
  std::vector<Drawn> Run(int n) {
    std::vector<Drawn> drawn;
    for (int i = 1; i <= n; ++i) {
      const int before = Presented();
      show->Tick();
      if (Presented() != before) drawn.push_back({i, show->m_texts[show->m_nPicture - 1]});
    }
    return drawn;
  }
  static std::vector<int> Ticks(const std::vector<Drawn>& d) {
    std::vector<int> out;
    for (const Drawn& x : d) out.push_back(x.tick);
    return out;
  }
};

TEST_F(MojieShow, NoFilesShowsBuiltinsABAEachFor21Ticks) {
  Start();
  const auto drawn = Run(64);
  EXPECT_EQ(Ticks(drawn), (std::vector<int>{1, 22, 43, 64}));
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[0].text, BuiltinMojieA());
  EXPECT_EQ(drawn[1].text, BuiltinMojieB());
  EXPECT_EQ(drawn[2].text, BuiltinMojieA());
  EXPECT_EQ(drawn[3].text, BuiltinMojieB());
}

TEST_F(MojieShow, PictureTimesFixedTimeAndReloadOfTheOnlyFile) {
  const std::string file = WritePictures("three.txt", "Time=3\n" + Picture({"one"}) + Picture({"two"}) +
                                                          "Time=0\n" + Picture({"three"}));
  WriteSettings({"Filez=" + file + ";"});
  Start();
  auto drawn = Run(10);
  // Time 3 stays 4 ticks, time 0 one tick; then the file is read again and picture 0 follows.
  EXPECT_EQ(Ticks(drawn), (std::vector<int>{1, 5, 9, 10}));
  EXPECT_EQ(drawn[2].text, "three\n");
  EXPECT_EQ(drawn[3].text, "one\n");
}

TEST_F(MojieShow, FixedTimeOverridesEveryPicturesTime) {
  const std::string file = WritePictures("p.txt", "Time=3\n" + Picture({"a"}) + Picture({"b"}));
  WriteSettings({"Filez=" + file + ";", "FixedTime=True", "FixedTimeCount=50"});
  Start();
  EXPECT_EQ(Ticks(Run(103)), (std::vector<int>{1, 52, 103}));
}

TEST_F(MojieShow, EmptyFileCostsOneTickMissingFileGivesTheBuiltins) {
  const std::string empty = WritePictures("empty.txt", "no picture here\n[MojieName=unfinished\n");
  const std::string one = WritePictures("one.txt", "Time=0\n" + Picture({"x"}));
  WriteSettings({"Filez=" + empty + ";" + one + ";" + tmp.File("missing.txt") + ";"});
  Start();
  const auto drawn = Run(5);
  // Tick 1 reads the empty file and draws nothing; tick 2 the next file; then the missing file
  // shows built-in A and B; then the list starts over with the empty file again.
  EXPECT_EQ(Ticks(drawn), (std::vector<int>{2, 3}));
  EXPECT_EQ(drawn[0].text, "x\n");
  EXPECT_EQ(drawn[1].text, BuiltinMojieA());
  EXPECT_EQ(show->m_nFile, 2);
  // B after A's 21 ticks; then the empty file (no drawing), "x", and A again.
  EXPECT_EQ(Ticks(Run(42)), (std::vector<int>{19, 41, 42}));
}

// Each file replaces the show's texts and attributes, which stay equal in number, and the
// counters start over.
TEST_F(MojieShow, LoadMojieFileReplacesTheShowsPictures) {
  std::string big = "Time=7\n";
  for (int i = 0; i < 3000; ++i) big += Picture({"picture " + std::to_string(i), std::string(200, 'a')});
  const std::string large = WritePictures("large.txt", big);
  const std::string small = WritePictures("small.txt", "Zoom=2\n" + Picture({"s"}));
  WriteSettings({"Filez=" + large + ";"});
  Start();
  Run(1);
  ASSERT_EQ(show->m_texts.GetSize(), 3000);
  show->m_nPicture = 5;
  show->m_nElapsed = 3;
  show->m_nLimit = 9;
  show->m_fZoom = 4.0f;
  show->LoadMojieFile(large.c_str());
  EXPECT_EQ(show->m_nPicture, 0);
  EXPECT_EQ(show->m_nElapsed, 0);
  EXPECT_EQ(show->m_nLimit, 0);
  EXPECT_EQ(show->m_fZoom, 1.0f);
  ASSERT_EQ(show->m_texts.GetSize(), 3000);
  ASSERT_EQ(show->m_infos.GetSize(), 3000);
  EXPECT_EQ(show->m_texts[2999].Str(), "picture 2999\n" + std::string(200, 'a') + "\n");
  EXPECT_EQ(show->m_infos[2999].time, 7);

  show->LoadMojieFile(small.c_str());
  ASSERT_EQ(show->m_texts.GetSize(), 1);
  EXPECT_EQ(show->m_infos.GetSize(), 1);
  EXPECT_EQ(show->m_texts[0], "s\n");
  EXPECT_EQ(show->m_infos[0].zoom, 2.0f);
  EXPECT_EQ(show->m_infos[0].time, 20) << "attributes do not carry over from the earlier file";
  show->LoadMojieFile("");
  ASSERT_EQ(show->m_texts.GetSize(), 2);
  EXPECT_EQ(show->m_infos.GetSize(), 2);
  EXPECT_EQ(show->m_texts[0], BuiltinMojieA());
  EXPECT_EQ(show->m_texts[1], BuiltinMojieB());
}

TEST_F(MojieShow, ShuffleChangesOnlyTheShowsCopy) {
  std::string filez;
  for (int i = 0; i < 12; ++i) filez += tmp.File("f" + std::to_string(i) + ".txt") + ";";
  WriteSettings({"Filez=" + filez, "Random=True"});
  const std::string before = CoreTempDir::Read(tmp.File("config/Gravnel.ini"));
  Start();
  std::vector<std::string> order, sorted;
  for (int i = 0; i < show->m_settings.files.GetSize(); ++i) order.push_back(show->m_settings.files[i].Str());
  sorted = order;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> expect;
  for (int i = 0; i < 12; ++i) expect.push_back(tmp.File("f" + std::to_string(i) + ".txt"));
  std::sort(expect.begin(), expect.end());
  EXPECT_EQ(sorted, expect);  // a permutation of the user's list
  EXPECT_EQ(CoreTempDir::Read(tmp.File("config/Gravnel.ini")), before);  // the user's order stays

  // One entry stays; none is no error.
  show->m_settings.files.RemoveAll();
  show->ShuffleFiles();
  show->m_settings.files.Add("only");
  show->ShuffleFiles();
  ASSERT_EQ(show->m_settings.files.GetSize(), 1);
  EXPECT_EQ(show->m_settings.files[0], "only");
}

// The shuffle follows its rule exactly: take the entry at i, put it back at rand() % n, with the
// generator seeded from the time in seconds on every call.
TEST_F(MojieShow, ShuffleFollowsTheRemoveAndInsertRule) {
  Start();
  for (int attempt = 0; attempt < 3; ++attempt) {
    show->m_settings.files.RemoveAll();
    for (char c = 'a'; c <= 'h'; ++c) show->m_settings.files.Add(CString(c));
    const std::time_t t0 = crt::time(nullptr);
    show->ShuffleFiles();
    if (crt::time(nullptr) != t0) continue;  // the second changed in between: try again
    std::vector<char> expect{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    crt::srand(static_cast<unsigned>(t0));
    for (int i = 0; i < 8; ++i) {
      const char e = expect[i];
      expect.erase(expect.begin() + i);
      expect.insert(expect.begin() + crt::rand() % 8, e);
    }
    for (int i = 0; i < 8; ++i) EXPECT_EQ(show->m_settings.files[i][0], expect[i]) << i;
    return;
  }
  FAIL() << "the clock's second changed during every attempt";
}

// A long list gets the same order as the rule done step by step, and keeps every path. Its
// shuffle may take seconds under a sanitizer, so the seed is any second it ran in.
TEST_F(MojieShow, ShuffleOfALongListFollowsTheSameRule) {
  Start();
  constexpr int n = 16000;
  CStringArray& files = show->m_settings.files;
  files.RemoveAll();
  for (int i = 0; i < n; ++i) files.Add(CString(("/pictures/p" + std::to_string(i) + ".txt").c_str()));
  const std::time_t before = crt::time(nullptr);
  show->ShuffleFiles();
  const std::time_t after = crt::time(nullptr);
  ASSERT_EQ(files.GetSize(), n);
  std::string firstMismatch;
  for (std::time_t seed = before; seed <= after; ++seed) {
    std::vector<int> expect(n);
    for (int i = 0; i < n; ++i) expect[i] = i;
    crt::srand(static_cast<unsigned>(seed));
    for (int i = 0; i < n; ++i) {
      const int e = expect[i];
      expect.erase(expect.begin() + i);
      expect.insert(expect.begin() + crt::rand() % n, e);
    }
    int i = 0;
    while (i < n && files[i] == CString(("/pictures/p" + std::to_string(expect[i]) + ".txt").c_str())) ++i;
    if (i == n) return;
    if (firstMismatch.empty())
      firstMismatch = "seed " + std::to_string(seed) + ": position " + std::to_string(i) + " holds " + files[i].Str();
  }
  FAIL() << "no second from " << before << " to " << after << " gives this order; " << firstMismatch;
}

TEST_F(MojieShow, WrapReshufflesAndLoadsTheFirstOfTheNewOrder) {
  std::string filez;
  for (int i = 0; i < 6; ++i) {
    filez += WritePictures("f" + std::to_string(i) + ".txt", "Time=0\n" + Picture({"picture " + std::to_string(i)})) + ";";
  }
  WriteSettings({"Filez=" + filez, "Random=True"});
  Start();
  for (int attempt = 0; attempt < 3; ++attempt) {
    Run(6 - (show->m_nFile + 1));  // up to the last file of the current order
    std::vector<CString> order;
    for (int i = 0; i < 6; ++i) order.push_back(show->m_settings.files[i]);
    const std::time_t t0 = crt::time(nullptr);
    const auto drawn = Run(1);  // wraps: reshuffle, then the first file of the new order
    if (crt::time(nullptr) != t0) continue;
    crt::srand(static_cast<unsigned>(t0));
    for (int i = 0; i < 6; ++i) {
      const CString e = order[i];
      order.erase(order.begin() + i);
      order.insert(order.begin() + crt::rand() % 6, e);
    }
    for (int i = 0; i < 6; ++i) EXPECT_EQ(show->m_settings.files[i], order[i]) << i;
    EXPECT_EQ(show->m_nFile, 0);
    ASSERT_EQ(drawn.size(), 1u);
    const std::string first = order[0].Str();
    const std::string number = first.substr(first.size() - 5, 1);  // ".../fN.txt"
    EXPECT_EQ(drawn[0].text, CString(("picture " + number + "\n").c_str()));
    return;
  }
  FAIL() << "the clock's second changed during every attempt";
}

// A preview whose files hold no picture never draws; it still ends within two ticks once its
// host window is gone, and one whose host goes away between drawings ends on the next tick.
class MojiePreviewEnd : public MojieShow, public ::testing::WithParamInterface<bool> {};

TEST_P(MojiePreviewEnd, EndsWithinTwoTicksOfItsHostsDestruction) {
  const bool pictures = GetParam();
  const std::string file = WritePictures("p.txt", pictures ? Picture({"x"}) : std::string("nothing\n"));
  WriteSettings({"Filez=" + file + ";"});
  const HWND host = t.driver.AddForeignWindow("host", 152, 112);
  Start(host);
  const HWND own = show->m_hWnd;
  EXPECT_EQ(t.AdvanceAndPump(1000), fw::LoopState::Idle);
  EXPECT_EQ(Presented() > 0, pictures);
  t.driver.DestroyForeignWindow(host);
  EXPECT_EQ(t.AdvanceAndPump(200), fw::LoopState::Quit);
  EXPECT_FALSE(IsWindow(own));
}

INSTANTIATE_TEST_SUITE_P(FilesWithAndWithoutPictures, MojiePreviewEnd, ::testing::Bool());

}  // namespace
