// The tests' own process handling: a compositor started under a launcher that ends without
// passing SIGTERM on must not outlive its test (it did, and kept a processor busy each time).
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>

#include "tests/e2e/support/ChildProcess.h"
#include "tests/e2e/support/TempDir.h"
#include "tests/e2e/support/WaitUntil.h"

namespace {

using e2e::ChildProcess;
using e2e::ProcessGroup;

// Running, or stopped: a zombie has ended, whoever reaps it.
bool Alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

// Starts a shell that leaves a long sleep behind and says its number in `pidFile`; with
// `waits`, the shell waits for it instead of ending (SIGTERM then reaches only what it is sent to).
ChildProcess Launcher(const std::string& pidFile, bool waits, ProcessGroup group) {
  const std::string script = "sleep 300 & echo $! > " + pidFile + (waits ? "; wait" : "");
  return ChildProcess({"/bin/sh", "-c", script}, {"PATH=/usr/bin:/bin"}, "", {}, group);
}

pid_t ReadPid(const std::string& pidFile) {
  pid_t pid = 0;
  e2e::WaitUntil(10000, [&] {
    std::ifstream in(pidFile);
    return static_cast<bool>(in >> pid) && pid > 0;
  });
  return pid;
}

TEST(ChildProcessGroup, WhatTheLeaderLeftBehindEndsWithTheObject) {
  e2e::TempDir dir;
  const std::string pidFile = dir.Path() + "/sleep.pid";
  pid_t left = 0;
  {
    ChildProcess launcher = Launcher(pidFile, false, ProcessGroup::kOwnGroup);
    left = ReadPid(pidFile);
    ASSERT_GT(left, 0);
    ASSERT_TRUE(launcher.WaitExit(10000)) << "the launcher should end by itself";
    EXPECT_TRUE(Alive(left)) << "the fixture's sleep should outlive its launcher";
  }
  EXPECT_TRUE(e2e::WaitUntil(10000, [&] { return !Alive(left); })) << "pid " << left << " outlived the test";
}

TEST(ChildProcessGroup, SigtermReachesEveryProcessOfTheGroup) {
  e2e::TempDir dir;
  const std::string pidFile = dir.Path() + "/sleep.pid";
  ChildProcess launcher = Launcher(pidFile, true, ProcessGroup::kOwnGroup);
  const pid_t child = ReadPid(pidFile);
  ASSERT_GT(child, 0);
  launcher.Signal(SIGTERM);
  EXPECT_TRUE(e2e::WaitUntil(10000, [&] { return !Alive(child); })) << "the group's sleep did not get SIGTERM";
  EXPECT_TRUE(launcher.WaitExit(10000));
}

}  // namespace
