// Running a program and waiting: the exact path, the exact arguments, no search path, no shell.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/core/Spawn.h"

namespace {

TEST(Spawn, WaitsAndReturnsTheExitStatus) {
  EXPECT_EQ(_spawnl(_P_WAIT, "/bin/sh", "sh", "-c", "exit 3", nullptr), 3);
  EXPECT_EQ(_spawnl(_P_WAIT, "/bin/sh", "sh", "-c", "kill -9 $$", nullptr), -1);
}

TEST(Spawn, ArgumentsArriveUnsplitAndUninterpreted) {
  // $1 must be exactly the one argument given, spaces and shell characters included.
  EXPECT_EQ(_spawnl(_P_WAIT, "/bin/sh", "sh", "-c", "[ \"$1\" = '/S; x' ] && [ $# -eq 1 ]", "sh", "/S; x", nullptr), 0);
}

TEST(Spawn, NoSearchPathLookup) {
  // "sh" is on the search path, but only a path that names the file is run.
  EXPECT_EQ(_spawnl(_P_WAIT, "sh", "sh", "-c", "exit 0", nullptr), -1);
  EXPECT_EQ(_spawnl(_P_WAIT, "/nonexistent/program", "x", nullptr), -1);
}

TEST(Spawn, OwnExecutableIsTheKernelsNameForIt) {
  char buffer[64];
  EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, sizeof buffer), std::strlen("/proc/self/exe"));
  EXPECT_STREQ(buffer, "/proc/self/exe");
  char small[5];
  EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 4u);
  EXPECT_STREQ(small, "/pro");
}

}  // namespace
