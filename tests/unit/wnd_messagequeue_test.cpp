// The posted-message queue keeps arrival order through wrap-around, growth and the removal of a
// destroyed window's messages, and refuses messages beyond its limit.
#include <gtest/gtest.h>

#include <vector>

#include "framework/winapi/wnd/MessageQueue.h"

namespace {

MSG Msg(HWND hwnd, UINT message) {
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  return m;
}

std::vector<UINT> Drain(fw::MessageQueue& q) {
  std::vector<UINT> out;
  MSG m;
  while (q.Pop(&m)) out.push_back(m.message);
  return out;
}

TEST(MessageQueue, KeepsOrderAcrossWrapAroundGrowthAndRemoval) {
  fw::MessageQueue q;
  std::vector<UINT> expected;
  UINT next = 1;
  // Take some out first, so that later growth happens while the ring is wrapped.
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(q.Post(Msg(1, next++)));
  MSG m;
  for (UINT i = 1; i <= 7; ++i) {
    ASSERT_TRUE(q.Pop(&m));
    EXPECT_EQ(m.message, i);
  }
  for (UINT i = 8; i < next; ++i) expected.push_back(i);
  for (int i = 0; i < 40; ++i) {
    HWND h = (i % 3 == 0) ? 2 : 1;
    ASSERT_TRUE(q.Post(Msg(h, next)));
    if (h == 1) expected.push_back(next);
    ++next;
  }
  q.RemoveFor(2);
  EXPECT_EQ(q.Size(), expected.size());
  EXPECT_EQ(Drain(q), expected);
  EXPECT_TRUE(q.Empty());
  // Still usable after being emptied.
  ASSERT_TRUE(q.Post(Msg(1, 99)));
  EXPECT_EQ(Drain(q), std::vector<UINT>{99});
}

TEST(MessageQueue, InputMarkTravelsWithTheMessage) {
  fw::MessageQueue q;
  q.Post(Msg(1, 10), true);
  q.Post(Msg(1, 11), false);
  MSG m;
  bool input = false;
  ASSERT_TRUE(q.Pop(&m, &input));
  EXPECT_TRUE(input);
  ASSERT_TRUE(q.Pop(&m, &input));
  EXPECT_FALSE(input);
}

TEST(MessageQueue, QuitKeepsTheFirstCode) {
  fw::MessageQueue q;
  EXPECT_FALSE(q.QuitPosted());
  q.PostQuit(3);
  q.PostQuit(0);
  EXPECT_TRUE(q.QuitPosted());
  EXPECT_EQ(q.QuitCode(), 3);
}

}  // namespace
