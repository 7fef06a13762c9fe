// The X server killed under a running show: the process notices at once (its connection closes)
// and ends without a crash, within a tick of the loss rather than the ten a second would allow.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "tests/e2e/support/SaverSession.h"

namespace {

using e2e::DescribeStatus;
using e2e::SaverSession;

constexpr int kExitMs = 20000;

class E2eServerLoss : public ::testing::TestWithParam<bool> {};

TEST_P(E2eServerLoss, TheShowEndsWithinATickOfTheServerGoing) {
  const bool preview = GetParam();
  SaverSession s;
  e2e::FileOpens ticks(s.WriteShowWithoutPictures());
  std::vector<std::string> args = {"/S"};
  if (preview) args = {"/P", std::to_string(s.Client().CreateHost(200, 150, "Display settings"))};
  auto p = s.Start(args);
  ASSERT_TRUE(ticks.WaitForMore(3)) << "the show does not tick; " << DescribeStatus(p.WaitExit(0));
  const int before = ticks.Count();
  s.Server().Kill();
  const auto status = p.WaitExit(kExitMs);
  const int after = ticks.Count() - before;
  ASSERT_TRUE(status) << "still running after the server went";
  EXPECT_TRUE(WIFEXITED(*status)) << DescribeStatus(status);
  // A tick already under way when the server went may still read its file.
  EXPECT_LE(after, 1) << "the show went on for " << after << " ticks without a server";
}

INSTANTIATE_TEST_SUITE_P(Modes, E2eServerLoss, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Preview" : "Saver"); });

}  // namespace
