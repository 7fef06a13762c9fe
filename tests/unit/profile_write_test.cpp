// Writing profile files: one key changes and every other byte stays; file, section and key are
// created as needed; the replacement is atomic, and an interrupted one leaves the old file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <functional>
#include <string>

#include "framework/core/PrivateProfile.h"
#include "unit/core_temp_dir.h"

namespace {

// The default "<absent>" tells a missing key from an empty one. Values longer than 255 bytes would
// be cut by the buffer.
std::string GetValue(const char* section, const char* key, const char* file) {
  char buffer[256];
  GetPrivateProfileStringA(section, key, "<absent>", buffer, sizeof buffer, file);
  return buffer;
}

// Counts hidden names too, so a leftover temporary file, whose name begins with a dot, is noticed.
int Entries(const std::string& dir) {
  int n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

// `before` and `after` are the whole file, as std::string so that NUL bytes count. A null `value`
// removes the key, and a null `key` removes the whole section.
struct EditCase {
  const char* what;
  std::string before;
  const char *section, *key, *value;
  std::string after;
};

TEST(ProfileWriteTest, ChangesOneKeyAndKeepsEveryOtherByte) {
  using namespace std::string_literals;
  // A replaced line is written anew as key=value in the caller's spelling, without the old blanks:
  // "  b = 2 " set through "B" becomes "B=two", while the header "[General]", matched by
  // "general", stays as it is. Added lines take the line end the file already uses, and LF where
  // it has none. A last line without an end gets one before anything follows it, so "[S]\nk=1"
  // grows to "[S]\nk=1\nn=v\n" and not to "k=1n=v".
  const EditCase cases[] = {
      {"replace in place, CR LF kept", "; keep me\r\n[General]\r\nA=1\r\n  b = 2 \r\nC=3\r\n", "general", "B", "two",
       "; keep me\r\n[General]\r\nA=1\r\nB=two\r\nC=3\r\n"},
      {"first of duplicates", "[S]\nk=1\nk=2\n", "S", "k", "x", "[S]\nk=x\nk=2\n"},
      {"new key after the section's last line, before blank lines",
       "[S]\nk=1\n\n[T]\nk=9\n", "S", "new", "v", "[S]\nk=1\nnew=v\n\n[T]\nk=9\n"},
      {"new key in the file's last section without a line end", "[S]\nk=1", "S", "n", "v", "[S]\nk=1\nn=v\n"},
      {"new key in an empty section", "[S]\n[T]\n", "S", "n", "v", "[S]\nn=v\n[T]\n"},
      {"new section at the end, in the file's line end", "x=1\r\n[A]\r\na=1\r\n", "B", "k", "v",
       "x=1\r\n[A]\r\na=1\r\n[B]\r\nk=v\r\n"},
      {"new section after a last line without end", "[A]\na=1", "B", "k", "v", "[A]\na=1\n[B]\nk=v\n"},
      {"same key name in another section untouched", "[A]\nk=1\n[B]\nk=2\n", "B", "k", "3", "[A]\nk=1\n[B]\nk=3\n"},
      {"empty value", "[S]\nk=1\n", "S", "k", "", "[S]\nk=\n"},
      {"remove a key", "[S]\na=1\nk=2\nb=3\n", "S", "k", nullptr, "[S]\na=1\nb=3\n"},
      {"remove a section", "[A]\na=1\n[B]\nb=2\n[C]\n", "B", nullptr, nullptr, "[A]\na=1\n[C]\n"},
      {"code page 932 and NUL bytes elsewhere kept", "[S]\nj=\x83\x41\xff\x00z\nk=1\n"s, "S", "k", "2",
       "[S]\nj=\x83\x41\xff\x00z\nk=2\n"s},
      {"CR-only file, replace", "[S]\rk=1\rm=2\r", "S", "k", "x", "[S]\rk=x\rm=2\r"},
      {"CR-only file, new key in its line end", "[S]\rk=1\r[T]\r", "S", "n", "v", "[S]\rk=1\rn=v\r[T]\r"},
      {"CR-only file, last line without end", "[S]\rk=1", "S", "n", "v", "[S]\rk=1\rn=v\r"},
      {"CR CR LF file, replace", "[S]\r\r\nk=1\r\r\n", "S", "k", "2", "[S]\r\r\nk=2\r\r\n"},
      {"CR CR LF file, new key whole and in its line end", "[S]\r\r\nk=1\r\r\n", "S", "n", "v",
       "[S]\r\r\nk=1\r\r\nn=v\r\r\n"},
      {"the key after a lone CR", "[S]\nFilez=a;\rk=1\n", "S", "k", "2", "[S]\nFilez=a;\rk=2\n"},
      {"only the first section of a name is changed", "[S]\na=1\n[T]\n[s]\nb=2\n", "S", "b", "3",
       "[S]\na=1\nb=3\n[T]\n[s]\nb=2\n"},
      {"the caller's names trimmed", "[S]\nk=1\n", " S\t", "\x1a k\x0b", "v", "[S]\nk=v\n"},
      {"a new key under its trimmed name", "[S]\n", "S", "  n ", "v", "[S]\nn=v\n"},
      {"a new section under its trimmed name", "", "\x0c S ", "k", "v", "[S]\nk=v\n"},
  };
  CoreTempDir tmp;
  for (const EditCase& c : cases) {
    std::string path = tmp.Write("config/Edit.ini", c.before);
    EXPECT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, "Edit.ini")) << c.what;
    // Comparing the whole file, and not just the key read back, is what shows that the
    // neighbouring bytes survived.
    EXPECT_EQ(CoreTempDir::Read(path), c.after) << c.what;
  }
}

TEST(ProfileWriteTest, CreatesDirectoryFileAndSectionAndReadsBack) {
  CoreTempDir tmp;
  // The write below must make the directory itself, so the test is only meaningful while it does
  // not exist yet.
  ASSERT_FALSE(std::filesystem::exists(tmp.ConfigDir()));
  EXPECT_TRUE(WritePrivateProfileStringA("General", "Filez", "a;b;", "Gravnel.ini"));
  EXPECT_TRUE(WritePrivateProfileStringA("General", "Random", "True", "Gravnel.ini"));
  // Matches "Random" without regard to case and replaces that line, so the file ends up with one
  // entry, spelled "random".
  EXPECT_TRUE(WritePrivateProfileStringA("General", "random", "False", "Gravnel.ini"));
  EXPECT_EQ(CoreTempDir::Read(tmp.ConfigDir() + "/Gravnel.ini"), "[General]\nFilez=a;b;\nrandom=False\n");
  EXPECT_EQ(GetValue("General", "RANDOM", "Gravnel.ini"), "False");
  struct stat st {};
  ASSERT_EQ(::stat(tmp.ConfigDir().c_str(), &st), 0);
  // Only the nine permission bits are compared; st_mode also holds the file type.
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "the configuration directory is private";
  EXPECT_EQ(Entries(tmp.ConfigDir()), 1) << "no temporary file is left";
}

TEST(ProfileWriteTest, KeepsTheOldFilesPermissionsAndFollowsALink) {
  CoreTempDir tmp;
  // The target lies outside the configuration directory, so the write has to follow the link to
  // find the file to replace. Renaming over the link's own name would turn the link into a plain
  // file and leave the target old.
  std::string real = tmp.Write("real/Target.ini", "[S]\nk=1\n");
  // Set by chmod, which the umask does not affect. The replacement is a new file, so the old mode
  // has to be carried over to it.
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  std::filesystem::create_directories(tmp.ConfigDir());
  std::filesystem::create_symlink(real, tmp.ConfigDir() + "/Link.ini");
  EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "2", "Link.ini"));
  EXPECT_TRUE(std::filesystem::is_symlink(tmp.ConfigDir() + "/Link.ini")) << "the link stays a link";
  EXPECT_EQ(CoreTempDir::Read(real), "[S]\nk=2\n");
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  // The wider mask also checks that no set-id or sticky bit has appeared.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(ProfileWriteTest, InterruptedWriteLeavesTheOldFileIntact) {
  CoreTempDir tmp;
  const std::string old = "[General]\r\nRandom=True\r\nZoomLevel=100\r\n";
  std::string path = tmp.Write("config/Gravnel.ini", old);
  std::string seenTemp;
  // The hook gets the temporary file's path when its content is complete but not yet renamed.
  // Returning false stops the write there and leaves the temporary file behind, as a process that
  // ended at this point would.
  fw::ReplaceHooks stopBeforeRename;
  stopBeforeRename.beforeRename = [&](const std::string& temp) {
    seenTemp = temp;
    return false;  // the process ends here
  };
  EXPECT_FALSE(fw::WriteProfileEntry("General", "ZoomLevel", "250", "Gravnel.ini", &stopBeforeRename));

  // The new content was complete in the temporary file, but the user's file is the old one.
  ASSERT_FALSE(seenTemp.empty());
  EXPECT_EQ(CoreTempDir::Read(seenTemp), "[General]\r\nRandom=True\r\nZoomLevel=250\r\n");
  EXPECT_EQ(CoreTempDir::Read(path), old);
  EXPECT_EQ(std::filesystem::path(seenTemp).parent_path(), std::filesystem::path(path).parent_path())
      << "same directory, so the rename cannot cross file systems";
  // rfind with position 0 can match only at the start, so this tests for a prefix: the temporary
  // name is a dot, the real name, another dot and a further part.
  EXPECT_EQ(std::filesystem::path(seenTemp).filename().string().rfind(".Gravnel.ini.", 0), 0u);

  // Readers only ever see the real name: the leftover confuses neither a read nor the next write.
  EXPECT_EQ(GetValue("General", "ZoomLevel", "Gravnel.ini"), "100");
  // An ordinary write without the hook has to succeed although the leftover is still in the
  // directory.
  EXPECT_TRUE(WritePrivateProfileStringA("General", "ZoomLevel", "300", "Gravnel.ini"));
  EXPECT_EQ(CoreTempDir::Read(path), "[General]\r\nRandom=True\r\nZoomLevel=300\r\n");
  EXPECT_EQ(CoreTempDir::Read(seenTemp), "[General]\r\nRandom=True\r\nZoomLevel=250\r\n")
      << "the next write took its own temporary name";
}

TEST(ProfileWriteTest, UnreadableFileIsNotOverwritten) {
  CoreTempDir tmp;
  std::string path = tmp.Write("config/Locked.ini", "[S]\nk=1\n");
  // Mode 0200 lets the owner write but not read. Without the old content the other entries could
  // not be kept, so the write must fail instead of replacing the file with its one key.
  ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
  // Root is not held back by permission bits, hence the detour through AsOrdinaryUser. The lambda
  // is true when the write was refused.
  EXPECT_EQ(AsOrdinaryUser(tmp, [] { return !WritePrivateProfileStringA("S", "k", "2", "Locked.ini"); }), "passed");
  ::chmod(path.c_str(), 0600);
  // Readable again only because the mode was set to 0600 first.
  EXPECT_EQ(CoreTempDir::Read(path), "[S]\nk=1\n");
}

TEST(ProfileWriteTest, RemovingFromAMissingFileCreatesNothing) {
  CoreTempDir tmp;
  // The key is already gone, so removing it counts as success, and no empty file is made for it.
  EXPECT_TRUE(WritePrivateProfileStringA("S", "k", nullptr, "None.ini"));
  EXPECT_FALSE(std::filesystem::exists(tmp.ConfigDir() + "/None.ini"));
  // A key without a section has no place in the file and is refused.
  EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "k", "v", "None.ini"));
}

// A profile file holds one line per value. On this platform a file name may contain a line feed,
// and such a path in the picture list would otherwise split "Filez" in two: the entries after it
// lost at the next read, the rest left behind as a stray line, or read as a key of its own.
TEST(ProfileWriteTest, AValueOrNameWithALineEndIsRefusedAndTheFileKept) {
  CoreTempDir tmp;
  const std::string before = "[General]\nFilez=/p/a.txt;/p/b.txt;\nRandom=False\n";
  std::string path = tmp.Write("config/Lines.ini", before);
  // A line feed and a CR in the value, then a line feed in the key and in the section name. CR has
  // to be refused as well, because the reader ends a line at a lone CR.
  struct {
    const char *section, *key, *value;
  } cases[] = {
      {"General", "Filez", "/p/a.txt;/p/x\nRandom=True;/p/b.txt;"},
      {"General", "Filez", "/p/x\r.txt;"},
      {"General", "Ran\ndom", "True"},
      {"Gen\neral", "Random", "True"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, "Lines.ini")) << c.value;
    EXPECT_EQ(CoreTempDir::Read(path), before) << c.value;
  }
  // The refusal comes before anything is created, so a bad first write leaves no file.
  EXPECT_FALSE(WritePrivateProfileStringA("General", "New", "a\nb", "Fresh.ini"));
  EXPECT_FALSE(std::filesystem::exists(tmp.ConfigDir() + "/Fresh.ini"));
  // A single line still writes.
  EXPECT_TRUE(WritePrivateProfileStringA("General", "Random", "True", "Lines.ini"));
  EXPECT_EQ(GetValue("General", "Random", "Lines.ini"), "True");
}

// Several writes in one replacement: the file stays as it was until the batch commits, reads see
// the pending writes, and the result is the bytes the writes one by one would have left.
TEST(ProfileBatchTest, WritesReachTheFileOnceAsTheyWouldOneByOne) {
  CoreTempDir tmp;
  const std::string before = "; mine\r\n[Other]\r\nk=1\r\n[General]\r\nZoomLevel=100\r\nRandom=False\r\n";
  std::string path = tmp.Write("config/Gravnel.ini", before);
  // The yardstick: Ref.ini starts with the same bytes and gets the same writes one at a time,
  // outside any batch.
  std::string ref = tmp.Write("config/Ref.ini", before);
  // Section, key and value of each write: a new key, two replacements in an order other than the
  // file's, a new section and a removal.
  const char* writes[][3] = {{"General", "Filez", "a;b;"}, {"General", "Random", "True"},
                             {"General", "ZoomLevel", "250"}, {"New", "x", "1"}, {"Other", "k", nullptr}};
  for (auto& w : writes) EXPECT_TRUE(WritePrivateProfileStringA(w[0], w[1], w[2], "Ref.ini"));
  {
    // The writes below do not mention the batch. They are held back because they name its file
    // while the object is in scope.
    fw::ProfileWriteBatch batch("Gravnel.ini");
    for (auto& w : writes) EXPECT_TRUE(WritePrivateProfileStringA(w[0], w[1], w[2], "Gravnel.ini"));
    EXPECT_EQ(CoreTempDir::Read(path), before) << "nothing reaches the file before the flush";
    EXPECT_EQ(GetValue("General", "ZoomLevel", "Gravnel.ini"), "250") << "reads see the pending writes";
    EXPECT_EQ(GetValue("Other", "k", "Gravnel.ini"), "<absent>");
    EXPECT_FALSE(WritePrivateProfileStringA("General", "Filez", "a\nb", "Gravnel.ini"));
    EXPECT_EQ(GetValue("General", "Filez", "Gravnel.ini"), "a;b;") << "a refused write changes nothing";
    // Written at once, because the batch holds only its own file. This is also the third entry
    // counted at the end of the test.
    EXPECT_TRUE(WritePrivateProfileStringA("General", "Other", "x", "Elsewhere.ini")) << "other files as usual";
    EXPECT_EQ(GetValue("General", "Other", "Elsewhere.ini"), "x");
    // Three nulls with a file name are the platform's flush request; here they commit what is
    // pending while the batch stays open.
    EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, "Gravnel.ini"));
    EXPECT_EQ(CoreTempDir::Read(path), CoreTempDir::Read(ref)) << "the flush writes what the writes one by one gave";
    // Writes after the flush start from the file again and commit when the scope ends.
    EXPECT_TRUE(WritePrivateProfileStringA("General", "Margin", "True", "Gravnel.ini"));
    // Ref.ini has not had the Margin write yet, so equal bytes mean that the new pending write has
    // not reached the file.
    EXPECT_EQ(CoreTempDir::Read(path), CoreTempDir::Read(ref));
  }
  EXPECT_TRUE(WritePrivateProfileStringA("General", "Margin", "True", "Ref.ini"));
  EXPECT_EQ(CoreTempDir::Read(path), CoreTempDir::Read(ref)) << "the end of the scope commits";
  EXPECT_EQ(Entries(tmp.ConfigDir()), 3) << "no temporary file is left";
  EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, "Gravnel.ini")) << "no batch: nothing to do";
}

TEST(ProfileBatchTest, NewFileUnreadableFileAndNothingToDo) {
  CoreTempDir tmp;
  {
    fw::ProfileWriteBatch batch("Fresh.ini");
    // Removing from a file that does not exist must neither fail nor spoil the batch for the write
    // that follows.
    EXPECT_TRUE(WritePrivateProfileStringA("S", "gone", nullptr, "Fresh.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", "Fresh.ini"));
    EXPECT_FALSE(std::filesystem::exists(tmp.ConfigDir() + "/Fresh.ini"));
    // The end of the scope commits as well but cannot return a result, so a caller who needs to
    // know calls Commit itself.
    EXPECT_TRUE(batch.Commit());
  }
  EXPECT_EQ(CoreTempDir::Read(tmp.ConfigDir() + "/Fresh.ini"), "[S]\nk=v\n");
  {
    fw::ProfileWriteBatch batch("None.ini");
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", nullptr, "None.ini"));
    EXPECT_TRUE(batch.Commit());
  }
  EXPECT_FALSE(std::filesystem::exists(tmp.ConfigDir() + "/None.ini")) << "removing from nothing creates nothing";
  std::filesystem::create_directories(tmp.ConfigDir() + "/Dir.ini");
  // The folder cannot be read as a profile, so the write already fails, and Commit fails too
  // instead of reporting that there was nothing to do.
  fw::ProfileWriteBatch batch("Dir.ini");
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", "Dir.ini"));
  EXPECT_FALSE(batch.Commit());
}

// A write that fails leaves errno saying why, for the message that names the reason; a batch keeps
// the reason of its failed read for its Commit.
TEST(ProfileWriteTest, EveryFailedWriteLeavesItsReason) {
  CoreTempDir tmp;
  tmp.Write("config/Lines.ini", "[S]\nk=1\n");
  std::filesystem::create_directories(tmp.ConfigDir() + "/Dir.ini");
  struct Case {
    const char* name;
    // Returns the result of the failing call, so that one loop can check plain writes, batched
    // writes and a Commit alike.
    std::function<BOOL()> write;
    int reason;
  };
  const Case cases[] = {
      {"a line feed in the value", [] { return WritePrivateProfileStringA("S", "k", "a\nb", "Lines.ini"); }, EINVAL},
      {"a line feed, in a batch",
       [] {
         // The batch is destroyed on the way out of the lambda, before the loop looks at errno, so
         // its destructor must not change the reason.
         fw::ProfileWriteBatch batch("Lines.ini");
         return WritePrivateProfileStringA("S", "k", "a\rb", "Lines.ini");
       },
       EINVAL},
      {"a folder in the file's place", [] { return WritePrivateProfileStringA("S", "k", "v", "Dir.ini"); }, EISDIR},
      {"a folder, at a batch's commit",
       [] {
         fw::ProfileWriteBatch batch("Dir.ini");
         WritePrivateProfileStringA("S", "k", "v", "Dir.ini");
         // Clears the reason left by the write above. The EISDIR expected afterwards can then come
         // only from Commit, which has to restore what the batch kept.
         errno = 0;
         return batch.Commit();
       },
       EISDIR},
      {"a configuration folder that cannot be made",
       [&tmp] {
         // A plain file as the parent of the configuration directory: no directory can be made
         // below it, which gives ENOTDIR.
         const std::string file = tmp.Write("plain", "");
         ::setenv("XDG_CONFIG_HOME", (file + "/config").c_str(), 1);
         // Held until XDG_CONFIG_HOME points back to the test's directory, which the checks after
         // the loop rely on.
         const BOOL ok = WritePrivateProfileStringA("S", "k", "v", "New.ini");
         ::setenv("XDG_CONFIG_HOME", tmp.ConfigDir().c_str(), 1);
         return ok;
       },
       ENOTDIR},
  };
  for (const Case& c : cases) {
    // Keeps the reason of the case before from passing for this one's.
    errno = 0;
    EXPECT_FALSE(c.write()) << c.name;
    EXPECT_EQ(errno, c.reason) << c.name;
    // Set again because the assertions in between may have changed errno, from which
    // ProfileErrorText takes its message.
    errno = c.reason;
    EXPECT_EQ(fw::ProfileErrorText().Str(), std::strerror(c.reason)) << c.name;
  }
  // The refused writes, the batched one included, must have left the file alone.
  EXPECT_EQ(CoreTempDir::Read(tmp.ConfigDir() + "/Lines.ini"), "[S]\nk=1\n");
  EXPECT_EQ(fw::ProfileLocation("Lines.ini").Str(), tmp.ConfigDir() + "/Lines.ini");
}

TEST(ProfileBatchTest, DiscardedWritesNeverReachTheFile) {
  CoreTempDir tmp;
  const std::string path = tmp.Write("config/Gravnel.ini", "[S]\nk=1\n");
  {
    fw::ProfileWriteBatch batch("Gravnel.ini");
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "2", "Gravnel.ini"));
    // Drops the pending write, so the end of the scope has nothing left to commit.
    batch.Discard();
    EXPECT_EQ(GetValue("S", "k", "Gravnel.ini"), "1") << "reads see the file again";
  }
  EXPECT_EQ(CoreTempDir::Read(path), "[S]\nk=1\n");
}

}  // namespace
