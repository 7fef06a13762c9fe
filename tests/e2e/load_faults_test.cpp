// Picture files that are no ordinary text files, in the real program's list: an 8 GB sparse
// file, /proc and /sys files, a FIFO, a device and a directory. None hangs the show or makes it
// grow, and SIGTERM ends it, also while it is loading a large file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <sys/wait.h>

#include "tests/e2e/support/Installation.h"
#include "tests/e2e/support/SaverSession.h"

namespace {

using e2e::DescribeStatus;
using e2e::SaverSession;

// Resident memory of a process in kB, from /proc; -1 when it cannot be read.
long RssKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// A file of `bytes` bytes that takes no disk: a picture, then holes.
std::string SparseFile(const SaverSession& s, const std::string& name, std::int64_t bytes) {
  const std::string path = s.WriteFile(name, "[MojieName=]\r\nx\r\n[END]\r\n");
  EXPECT_EQ(::truncate(path.c_str(), bytes), 0);
  return path;
}

struct FaultCase {
  const char* name;
  std::string (*make)(const SaverSession&);
};

const FaultCase kFaults[] = {
    {"SparseFileOf8Gb", [](const SaverSession& s) { return SparseFile(s, "sparse.txt", std::int64_t{8} << 30); }},
    {"ProcPagemap", [](const SaverSession&) { return std::string("/proc/self/pagemap"); }},
    {"SysFile",
     [](const SaverSession&) {
       for (const char* p : {"/sys/kernel/mm/transparent_hugepage/enabled", "/sys/devices/system/cpu/online"})
         if (::access(p, R_OK) == 0) return std::string(p);
       return std::string("/sys/kernel/uevent_seqnum");
     }},
    {"Fifo",
     [](const SaverSession& s) {
       const std::string path = s.Home().Path() + "/fifo.txt";
       EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
       return path;
     }},
    {"Device", [](const SaverSession&) { return std::string("/dev/zero"); }},
    {"Directory", [](const SaverSession& s) { return s.Home().Path(); }},
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class E2eLoadFaults : public ::testing::TestWithParam<FaultCase> {};

// The list goes round the strange file and an empty marker file, whose opens count the rounds.
TEST_P(E2eLoadFaults, TheShowGoesRoundWithoutGrowingAndEndsOnSigterm) {
  SaverSession s(320, 240);
  const std::string strange = GetParam().make(s);
  const std::string marker = s.WriteFile("marker.txt", "");
  s.WriteSettings("[General]\r\nFilez=" + strange + ";" + marker + ";\r\nFixedTime=True\r\nFixedTimeCount=0\r\n");
  e2e::FileOpens rounds(marker);
  auto saver = s.Start({"/S"});
  ASSERT_TRUE(rounds.WaitFor(2, 20000)) << "the show did not come round; " << DescribeStatus(saver.WaitExit(0));
  const long first = RssKb(saver.Pid());
  ASSERT_TRUE(rounds.WaitForMore(5, 20000)) << "the show stopped going round; " << DescribeStatus(saver.WaitExit(0));
  const long later = RssKb(saver.Pid());
  ASSERT_GT(first, 0);
  // Reading the file would take gigabytes; what the show keeps is a few megabytes.
  EXPECT_LT(later - first, 16 * 1024) << "resident memory grew from " << first << " kB to " << later << " kB";
  saver.Signal(SIGTERM);
  const auto status = saver.WaitExit(5000);
  ASSERT_TRUE(status.has_value()) << "SIGTERM did not end the show";
  EXPECT_TRUE(e2e::DiedOfSigterm(status)) << DescribeStatus(status);
}

INSTANTIATE_TEST_SUITE_P(FilesThatAreNoTextFiles, E2eLoadFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// A file just under the size limit is read whole on every tick (it holds no picture), so the
// show spends its time loading; SIGTERM sent as the file is opened comes during a load, and still
// ends it.
TEST(E2eLoadSigterm, EndsDuringALoad) {
  SaverSession s(320, 240);
  const std::string big = s.WriteFile("big.txt", "");
  ASSERT_EQ(::truncate(big.c_str(), std::int64_t{250} << 20), 0);  // 250 MB of holes, one long line
  s.WriteSettings("[General]\r\nFilez=" + big + ";\r\n");
  e2e::FileOpens loads(big);
  auto saver = s.Start({"/S"});
  ASSERT_TRUE(loads.WaitFor(3, 30000)) << "the show did not load its file; " << DescribeStatus(saver.WaitExit(0));
  const auto sent = std::chrono::steady_clock::now();
  saver.Signal(SIGTERM);
  const auto status = saver.WaitExit(5000);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent).count();
  ASSERT_TRUE(status.has_value()) << "SIGTERM did not end the show";
  EXPECT_TRUE(e2e::DiedOfSigterm(status)) << DescribeStatus(status);
  RecordProperty("sigterm_to_exit_ms", static_cast<int>(ms));
  std::printf("SIGTERM to exit: %lld ms\n", static_cast<long long>(ms));
}

}  // namespace
