// The atomic replacement of a file: the temporary never gives more access than the file, keeps
// owner and group, goes through links, is cleaned up after a dead writer, and a failed write
// leaves the old file as it was.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "framework/winapi/core/AtomicFile.h"
#include "unit/core_temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

struct stat Stat(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

// Runs `body` in a child process; its exit status, or -1 when it did not exit.
int InChild(const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A process id that is certainly not running: a child that has ended and been reaped.
long DeadPid() {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

TEST(AtomicFileTest, TemporaryNamesAreKnownByTheirForm) {
  struct {
    const char* name;
    long pid;
  } cases[] = {
      {".Gravnel.ini.tmp-123-0", 123},  {".Gravnel.ini.tmp-99999-42", 99999}, {".Gravnel.ini.4567.3.tmp", 4567},
      {"Gravnel.ini.tmp-123-0", 0},     {".Gravnel.ini", 0},                  {".Gravnel.ini.tmp-", 0},
      {".Gravnel.ini.tmp-12-", 0},      {".Gravnel.ini.tmp-x-0", 0},          {".Gravnel.ini.tmp-12-3x", 0},
      {".Gravnel.ini.tmp-0-1", 0},      {".Other.ini.tmp-123-0", 0},          {".Gravnel.ini.12.3.tmpx", 0},
      {".Gravnel.ini.tmp-1234567890123456789-0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(fw::TempFileOwner(c.name, "Gravnel.ini"), c.pid) << c.name;
}

TEST(AtomicFileTest, TemporariesOfDeadOrLongGoneWritersAreRemovedByTheNextWrite) {
  CoreTempDir tmp;
  const std::string dir = tmp.Path() + "/d";
  const std::string dead = std::to_string(DeadPid()), live = std::to_string(::getppid());
  tmp.Write("d/Gravnel.ini", "old");
  const std::set<std::string> removed = {".Gravnel.ini.tmp-" + dead + "-0", ".Gravnel.ini." + dead + ".1.tmp",
                                         ".Gravnel.ini.tmp-" + live + "-7"};
  const std::set<std::string> kept = {"Gravnel.ini", ".Gravnel.ini.tmp-" + live + "-0", ".Other.ini.tmp-" + dead + "-0",
                                      ".Gravnel.ini.tmp-x-0", "Gravnel.ini.tmp-" + dead + "-0"};
  for (const std::string& name : removed) tmp.Write("d/" + name, "leftover");
  for (const std::string& name : kept) tmp.Write("d/" + name, "other");
  // A live writer's temporary counts as left behind once it is old: process ids come round again.
  const fs::path aged = dir + "/.Gravnel.ini.tmp-" + live + "-7";
  fs::last_write_time(aged, fs::file_time_type::clock::now() - std::chrono::seconds(fw::kStaleTempSeconds + 60));
  fs::create_directory(dir + "/.Gravnel.ini.tmp-" + dead + "-9");  // not a regular file: left alone

  ASSERT_TRUE(fw::ReplaceFileContents(dir + "/Gravnel.ini", "new"));
  std::set<std::string> want = kept;
  want.insert(".Gravnel.ini.tmp-" + dead + "-9");
  EXPECT_EQ(Names(dir), want);
  EXPECT_EQ(CoreTempDir::Read(dir + "/Gravnel.ini"), "new");
}

TEST(AtomicFileTest, LinksAreWrittenThroughAlsoWhenDangling) {
  CoreTempDir tmp;
  const std::string d = tmp.Path();
  fs::create_directories(d + "/real");
  fs::create_directories(d + "/links");
  fs::create_symlink("../real/Target.ini", d + "/links/Dangling.ini");  // relative, target missing
  ASSERT_TRUE(fw::ReplaceFileContents(d + "/links/Dangling.ini", "one"));
  EXPECT_TRUE(fs::is_symlink(d + "/links/Dangling.ini"));
  EXPECT_EQ(CoreTempDir::Read(d + "/real/Target.ini"), "one");

  // A chain: link to link to the file.
  fs::create_symlink(d + "/links/Dangling.ini", d + "/Chain.ini");
  ASSERT_TRUE(fw::ReplaceFileContents(d + "/Chain.ini", "two"));
  EXPECT_TRUE(fs::is_symlink(d + "/Chain.ini"));
  EXPECT_TRUE(fs::is_symlink(d + "/links/Dangling.ini"));
  EXPECT_EQ(CoreTempDir::Read(d + "/real/Target.ini"), "two");
  EXPECT_EQ(Names(d + "/real"), std::set<std::string>{"Target.ini"});

  // A loop and a link into a missing directory fail and change nothing.
  fs::create_symlink(d + "/LoopB.ini", d + "/LoopA.ini");
  fs::create_symlink(d + "/LoopA.ini", d + "/LoopB.ini");
  EXPECT_FALSE(fw::ReplaceFileContents(d + "/LoopA.ini", "x"));
  fs::create_symlink(d + "/nowhere/File.ini", d + "/Lost.ini");
  EXPECT_FALSE(fw::ReplaceFileContents(d + "/Lost.ini", "x"));
  EXPECT_TRUE(fs::is_symlink(d + "/LoopA.ini"));
  EXPECT_TRUE(fs::is_symlink(d + "/Lost.ini"));
  EXPECT_FALSE(fs::exists(d + "/nowhere"));
}

TEST(AtomicFileTest, TheTemporaryHasTheFilesModeBeforeTheRename) {
  CoreTempDir tmp;
  const std::string path = tmp.Write("Gravnel.ini", "old");
  for (mode_t mode : {0600, 0640, 0604, 0400, 0660}) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    mode_t seen = 0;
    fw::ReplaceHooks hooks;
    hooks.beforeRename = [&](const std::string& temp) {
      seen = Stat(temp).st_mode & 07777;
      return true;
    };
    ASSERT_TRUE(fw::ReplaceFileContents(path, "new", &hooks));
    EXPECT_EQ(seen, mode) << std::oct << mode;
    EXPECT_EQ(Stat(path).st_mode & 07777, mode) << std::oct << mode;
  }
  // A new file takes 0666 less the umask.
  const mode_t oldMask = ::umask(027);
  ASSERT_TRUE(fw::ReplaceFileContents(tmp.Path() + "/New.ini", "x"));
  ::umask(oldMask);
  EXPECT_EQ(Stat(tmp.Path() + "/New.ini").st_mode & 07777, 0640u);
}

// Another user's reader running beside the writer must never find a temporary it could open
// while the file itself is private.
TEST(AtomicFileTest, NoTemporaryIsEverSeenWithMoreAccessThanThePrivateFile) {
  CoreTempDir tmp;
  const std::string dir = tmp.Path();
  const std::string path = tmp.Write("Gravnel.ini", "[General]\nRandom=True\n");
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  const mode_t oldMask = ::umask(022);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t watcher = ::fork();
  if (watcher == 0) {
    // Looks at every temporary it finds until the writer is done: 1 when one had group or other
    // access, 3 when it never saw one (the check would prove nothing).
    ::close(ready[0]);
    int wide = 0;
    long looks = 0;
    if (::write(ready[1], "r", 1) != 1) ::_exit(100);
    std::error_code ec;
    while (::getppid() != 1 && !fs::exists(dir + "/stop", ec)) {
      for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        struct stat st {};
        if (it->path().filename().string().rfind(".Gravnel.ini.tmp-", 0) == 0 && ::lstat(it->path().c_str(), &st) == 0) {
          ++looks;
          if ((st.st_mode & 0077) != 0) ++wide;
        }
      }
    }
    ::_exit(wide > 0 ? 1 : looks == 0 ? 3 : 0);
  }
  ::close(ready[1]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  for (int i = 0; i < 400; ++i) {
    ASSERT_TRUE(fw::ReplaceFileContents(path, "[General]\nRandom=" + std::to_string(i) + "\n"));
  }
  tmp.Write("stop", "");
  ::umask(oldMask);
  int status = 0;
  ASSERT_EQ(::waitpid(watcher, &status, 0), watcher);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a temporary with group or other access was seen; 3: none seen at all";
  EXPECT_EQ(Stat(path).st_mode & 07777, 0600u);
}

TEST(AtomicFileTest, OwnerAndGroupAreKeptWhereTheWriterMayKeepThem) {
  if (!RunningAsRoot()) GTEST_SKIP() << "giving a file to another owner needs root";
  CoreTempDir tmp;
  const std::string path = tmp.Write("Owned.ini", "old");
  ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(fw::ReplaceFileContents(path, "new"));
  struct stat st = Stat(path);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 4322u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // A writer who may not give its file the old group drops the group's access instead: members
  // of its own group must not become readers.
  const std::string shared = tmp.Write("shared/Group.ini", "old");
  ASSERT_EQ(::chmod(tmp.Path().c_str(), 0711), 0);
  ASSERT_EQ(::chown((tmp.Path() + "/shared").c_str(), 4321, 4321), 0);
  ASSERT_EQ(::chown(shared.c_str(), 4321, 0), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 0664), 0);
  int wrote = InChild([&] {
    if (::setgroups(0, nullptr) != 0 || ::setgid(4321) != 0 || ::setuid(4321) != 0) return 2;
    return fw::ReplaceFileContents(shared, "new") ? 0 : 1;
  });
  ASSERT_EQ(wrote, 0);
  st = Stat(shared);
  EXPECT_EQ(CoreTempDir::Read(shared), "new");
  EXPECT_EQ(st.st_gid, 4321u);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
}

TEST(AtomicFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  CoreTempDir tmp;
  const std::string path = tmp.Write("Gravnel.ini", "[General]\nRandom=True\n");
  // The file size limit makes the write fail part way, as a full disk would.
  int result = InChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {16, 16};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    return fw::ReplaceFileContents(path, std::string(4096, 'x')) ? 0 : 1;
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(CoreTempDir::Read(path), "[General]\nRandom=True\n");
  EXPECT_EQ(Names(tmp.Path()), std::set<std::string>{"Gravnel.ini"});

  // A target that is no regular file is not replaced.
  fs::create_directory(tmp.Path() + "/Dir.ini");
  EXPECT_FALSE(fw::ReplaceFileContents(tmp.Path() + "/Dir.ini", "x"));
  EXPECT_TRUE(fs::is_directory(tmp.Path() + "/Dir.ini"));
}

}  // namespace
