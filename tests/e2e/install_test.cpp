// What `cmake --install` and the Debian package put where, the man page, and the script that adds
// the program to a user's XScreenSaver list.
#include "settings/SettingsKeys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "tests/e2e/support/Installation.h"

namespace {

namespace fs = std::filesystem;
using e2e::Installation;
using e2e::ReadFile;
using e2e::RunCapturing;

// The tools' environment: LC_ALL=C keeps their messages in English for the comparisons, the
// missing HOME keeps a user's own configuration out, and dpkg looks for some of its helpers in the
// sbin folders.
const std::vector<std::string> kEnv{"PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin", "LC_ALL=C", "HOME=/nonexistent"};

// The second test is needed because access() also grants X_OK on a folder that can be entered.
// Both follow links.
bool Executable(const fs::path& p) { return access(p.c_str(), X_OK) == 0 && fs::is_regular_file(p); }

// A last line without its end still counts, and an end after the last line adds no empty one:
// "a\nb\n" gives "a" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every installed file, relative to the prefix, with GNUInstallDirs' folders.
const std::vector<std::string> kInstalled{
    "bin/gravnel",
    "libexec/gravnel/gravnel-gtk.so",
    "libexec/xscreensaver/gravnel",
    "libexec/xsecurelock/saver_gravnel",
    "libexec/gravnel/xscreensaver-add",
    "share/xscreensaver/config/gravnel.xml",
    "share/applications/gravnel.desktop",
    "share/icons/hicolor/scalable/apps/gravnel.svg",
    "share/man/man6/gravnel.6.gz",
    "share/doc/gravnel/copyright",
    "share/doc/gravnel/README.md",
    "share/doc/gravnel/changelog.gz",
    "share/gravnel/samples/animals.txt",
    "share/gravnel/samples/garden.mlt",
};

TEST(E2eInstall, EveryFileInItsPlaceUnderThePrefix) {
  Installation inst;
  for (const std::string& rel : kInstalled) EXPECT_TRUE(fs::exists(inst.Path(rel))) << rel << "\n" << inst.Log();

  EXPECT_TRUE(Executable(inst.Path("bin/gravnel")));
  // The hack is a link, relative so that the tree can move: it reaches the binary.
  const fs::path hack = inst.Path("libexec/xscreensaver/gravnel");
  // Asserted, because read_symlink below throws on a path that is not a link.
  ASSERT_TRUE(fs::is_symlink(hack));
  EXPECT_TRUE(fs::read_symlink(hack).is_relative()) << fs::read_symlink(hack);
  EXPECT_EQ(fs::canonical(hack), fs::canonical(inst.Path("bin/gravnel")));

  // xsecurelock gives its module no arguments: the module names the mode and this prefix's binary.
  const fs::path module = inst.Path("libexec/xsecurelock/saver_gravnel");
  EXPECT_TRUE(Executable(module));
  // The quoted path is the absolute one under this scratch prefix, and the line end right after
  // --root shows that nothing follows it.
  EXPECT_NE(ReadFile(module).find("exec \"" + inst.Path("bin/gravnel") + "\" --root\n"), std::string::npos)
      << ReadFile(module);
  EXPECT_TRUE(Executable(inst.Path("libexec/gravnel/xscreensaver-add")));

  std::string out;
  const std::string xml = inst.Path("share/xscreensaver/config/gravnel.xml");
  // No schema is named, so this checks only that the file is well-formed; the searches below look
  // at what it says.
  EXPECT_EQ(RunCapturing({"xmllint", "--noout", xml}, kEnv, out), 0) << out;
  const std::string description = ReadFile(xml);
  EXPECT_NE(description.find("<screensaver name=\"gravnel\""), std::string::npos);
  EXPECT_NE(description.find("<command arg=\"--root\"/>"), std::string::npos);
  EXPECT_NE(description.find("gravnel /C"), std::string::npos) << "the description does not say where settings are";

  const std::string icon = inst.Path("share/icons/hicolor/scalable/apps/gravnel.svg");
  EXPECT_EQ(RunCapturing({"xmllint", "--noout", icon}, kEnv, out), 0) << out;

  const std::string desktop = inst.Path("share/applications/gravnel.desktop");
  EXPECT_EQ(RunCapturing({"desktop-file-validate", desktop}, kEnv, out), 0) << out;
  // Remarks need not change the exit code, so the output has to be empty as well.
  EXPECT_EQ(out, "") << "desktop-file-validate has remarks";
  // The line ends on both sides make this match the whole line, so a longer command or another key
  // ending in "Exec" does not count.
  EXPECT_NE(ReadFile(desktop).find("\nExec=gravnel /C\n"), std::string::npos) << "it must open the settings dialog";
  EXPECT_NE(ReadFile(desktop).find("\nIcon=gravnel\n"), std::string::npos);
}

// A package build installs with the prefix of the package inside DESTDIR; nothing lands outside
// it, and the module names the binary where the package puts it, not the staging folder.
TEST(E2eInstall, DestdirAndPrefixAreHonoured) {
  e2e::TempDir stage;
  // This folder must not exist on the machine beforehand, since its absence after the install is
  // what shows that DESTDIR was used.
  const std::string prefix = "/opt/gravnel-install-test";
  std::vector<std::string> env = kEnv;
  // CMake puts DESTDIR in front of the prefix: the program lands in the staging folder under
  // opt/gravnel-install-test/bin.
  env.push_back("DESTDIR=" + stage.Path());
  std::string out;
  ASSERT_EQ(RunCapturing({"cmake", "--install", Installation::BuildDir(), "--prefix", prefix}, env, out), 0) << out;
  for (const std::string& rel : kInstalled)
    EXPECT_TRUE(fs::exists(stage.Path() + prefix + "/" + rel)) << rel << "\n" << out;
  EXPECT_FALSE(fs::exists(prefix)) << "installed outside DESTDIR";
  const std::string module = ReadFile(stage.Path() + prefix + "/libexec/xsecurelock/saver_gravnel");
  EXPECT_NE(module.find("exec \"" + prefix + "/bin/gravnel\" --root"), std::string::npos) << module;
  // The staging folder is gone once a package is built, so a module naming it would start nothing.
  EXPECT_EQ(module.find(stage.Path()), std::string::npos) << "the staging folder leaked into the module";
}

// Checks the page with groff and man, then looks in the rendered text for a fixed list of words,
// the settings keys and the options in the program's own usage text.
TEST(E2eInstall, ManPageRendersCleanAndNamesEveryArgumentKeyAndTag) {
  Installation inst;
  const std::string page = inst.Path("share/man/man6/gravnel.6.gz");
  std::string out;
  // groff reads the page before it was compressed; man reads the installed one.
  EXPECT_EQ(RunCapturing({"groff", "-man", "-ww", "-z", Installation::BuildDir() + "/dist/gravnel.6"}, kEnv, out), 0);
  // With -z groff prints no page, so whatever it does print is a warning.
  EXPECT_EQ(out, "") << "groff warns";

  // Wide enough that no word is broken at a line's end.
  std::vector<std::string> env = kEnv;
  env.push_back("MANWIDTH=300");
  ASSERT_EQ(RunCapturing({"man", "--warnings", "-l", page}, env, out), 0) << out;
  // The output holds the page together with man's messages, so the page's own text must not use
  // this word in lower case either.
  EXPECT_EQ(out.find("warning"), std::string::npos) << out;
  std::vector<std::string> words{"SYNOPSIS", "ENVIRONMENT", "FILES", "/S", "/P", "/C", "--root", "-root",
                                 "--window-id", "-window-id", "--help", "-h", "--version", "--window", "--display",
                                 "--fps", "--delay", "--install", "--visual", "--random", "--no-random",
                                 "--maximize", "--zoom-level", "--fixed-time", "--file", "extension", "SIGUSR1",
                                 "XSCREENSAVER_WINDOW",
                                 "XDG_CONFIG_HOME", "Gravnel.ini", "[General]", "[MojieName=", "[END]", "Time=",
                                 "ForeColor=", "BackColor=", "ColorReverse=", "Zoom=", "saver_gravnel",
                                 "xscreensaver-add", "XSECURELOCK_SAVER", "xss-lock", "xautolock"};
  // The keys come from the program's own table, so a setting added there fails this test until the
  // man page names it.
  for (const char* key : SettingsKeys::kOrder) words.push_back(key);
  for (const std::string& w : words) EXPECT_NE(out.find(w), std::string::npos) << "the man page does not name " << w;

  // And whatever the program's own usage text names.
  std::string usage;
  ASSERT_EQ(RunCapturing({inst.Path("bin/gravnel"), "--help"}, kEnv, usage), 0) << usage;
  // Group 2 is the option. What follows it is only looked at, not consumed, so it can also lead
  // the next match: in "[-h|--help]" the first match is "[-h" and the "|" begins the second.
  const std::regex option(R"((^|[\s\[|,])(--?[a-z][a-z-]*|/[A-Z])(?=[\s\]|,]|$))");
  int named = 0;
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it, ++named)
    EXPECT_NE(out.find((*it)[2].str()), std::string::npos) << "--help names " << (*it)[2] << ", the man page does not";
  // Without this the loop would pass when the pattern matched nothing at all.
  EXPECT_GE(named, 10) << "the usage text names fewer arguments than there are:\n" << usage;
}

// What XScreenSaver's settings program shows of the description is its first and last paragraph;
// what it passes is the command and each widget's option. The program takes every one of them.
TEST(E2eInstall, TheXscreensaverEntryTellsWhereTheSettingsAreAndEachOfItsOptionsIsAccepted) {
  Installation inst;
  const std::string xml = ReadFile(inst.Path("share/xscreensaver/config/gravnel.xml"));
  const std::size_t start = xml.find("<_description>");
  ASSERT_NE(start, std::string::npos);
  // 14 is the length of "<_description>", so the text starts right after the tag.
  const std::string description = xml.substr(start + 14, xml.find("</_description>") - start - 14);
  // The search starts at 1 so that a blank line at the very start does not give an empty first
  // paragraph.
  const std::string first = description.substr(0, description.find("\n\n", 1));
  EXPECT_NE(first.find("text-art pictures"), std::string::npos) << first;
  EXPECT_NE(first.find("\"gravnel /C\""), std::string::npos) << "the visible paragraph does not say where the settings are";
  const std::string last = description.substr(description.rfind("\n\n"));
  EXPECT_NE(last.find("settings file unchanged"), std::string::npos) << last;

  // Each widget's option with a value it can take: a number's highest, a file's path.
  std::vector<std::vector<std::string>> options;
  // Group 3 is the option text, from arg or arg-set; arg-unset does not match. The raw string
  // needs its own delimiter because the pattern contains a parenthesis followed by a quote.
  const std::regex widget(R"re(<(number|file|boolean|option)\b[^>]*?\barg(-set)?="([^"]*)"[^>]*>)re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), widget); it != std::sregex_iterator(); ++it) {
    std::string arg = (*it)[3];
    std::smatch high;
    // Kept in a variable because the match in "high" points into it and is read after the search.
    const std::string tag = (*it)[0];
    std::string value = std::regex_search(tag, high, std::regex(R"re(\bhigh="([0-9]+)")re")) ? high[1].str() : "/tmp/kite.txt";
    std::vector<std::string> words;
    std::istringstream in(arg);
    // A "%" standing alone is replaced by the value: "--delay %" with high="200000" becomes the
    // two words "--delay" and "200000".
    for (std::string word; in >> word;) words.push_back(word == "%" ? value : word);
    options.push_back(words);
  }
  // Guards the loop below, which would have next to nothing to try if the pattern stopped matching
  // the entry.
  EXPECT_GE(options.size(), 6u) << "the entry offers fewer options than the program has";
  std::smatch command;
  ASSERT_TRUE(std::regex_search(xml, command, std::regex(R"re(<command arg="([^"]*)")re")));

  // Without a display, an accepted command line ends in the display's absence (1), a refused one
  // in its own error (2).
  const std::vector<std::string> env{"PATH=/usr/bin:/bin", "HOME=/nonexistent", "DISPLAY=:65000"};
  std::vector<std::vector<std::string>> lines = options;
  // The empty set runs the entry's command with the common options alone.
  lines.push_back({});
  for (const auto& option : lines) {
    // Runs through the hack's link, as XScreenSaver does, with the command taken from the entry
    // itself.
    std::vector<std::string> argv{inst.Path("libexec/xscreensaver/gravnel"), command[1], "--fps", "--delay", "20000"};
    argv.insert(argv.end(), option.begin(), option.end());
    std::string out;
    EXPECT_EQ(RunCapturing(argv, env, out), 1) << option.front() << ": " << out;
    EXPECT_NE(out.find("cannot open the X display \":65000\""), std::string::npos) << out;
  }
  std::string out;
  // The opposite case: a zoom level out of range ends in 2 although there is no display, so the
  // arguments are checked before the connection.
  EXPECT_EQ(RunCapturing({inst.Path("bin/gravnel"), "--root", "--zoom-level", "1000"}, env, out), 2) << out;
  // -display names the display to connect to, over DISPLAY.
  for (const char* form : {"-display", "--display"}) {
    // DISPLAY still names :65000 here, so an error that names :65001 shows that the option won.
    EXPECT_EQ(RunCapturing({inst.Path("bin/gravnel"), "-root", form, ":65001"}, env, out), 1) << out;
    EXPECT_NE(out.find("cannot open the X display \":65001\""), std::string::npos) << out;
  }
}

// Before and after of ~/.xscreensaver; a second run leaves the file as the first left it.
struct AddCase {
  // Only shown as a trace in a failure, so unlike the name of a parameterized case it may hold
  // spaces and commas.
  const char* name;
  std::optional<std::string> before;  // none: no file
  std::vector<std::string> args;
  // Compared byte for byte, tabs and spaces included.
  std::string after;
};

// The end is a backslash and the letter n, the two characters that close an entry in the file, not
// a line break. Where a case adds "\\\n", that is a backslash before a real line break, which
// continues the resource on the next line.
const std::string kOurs = "\t\t\t\tgravnel --root\t\t\t    \\n";

// A new entry goes to the head of the list, and a list that began on the programs line moves to
// lines of its own below it. Where the program is already listed, even disabled or by its full
// path, before and after are the same.
const std::vector<AddCase> kAddCases{
    {"no file", std::nullopt, {}, "programs:" + kOurs + "\n"},
    {"no programs resource", "mode: one\nlock: False\n", {}, "mode: one\nlock: False\nprograms:" + kOurs + "\n"},
    {"a last line without its end", "mode: one", {}, "mode: one\nprograms:" + kOurs + "\n"},
    {"the list on the next lines, as XScreenSaver writes it",
     "timeout: 0:10:00\nprograms:\t\t\\\n\t\t\t\tmaze --root\t\t\\n\\\n- GL:\t\tsuperquadrics --root\t\\n\n\n"
     "pointerPollTime: 0:00:05\n",
     {},
     "timeout: 0:10:00\nprograms:\t\t\\\n" + kOurs + "\\\n\t\t\t\tmaze --root\t\t\\n\\\n- GL:\t\tsuperquadrics --root\t\\n\n\n"
     "pointerPollTime: 0:00:05\n"},
    {"the list on the programs line", "programs: maze --root\nlock: False\n", {},
     "programs:\t\t\t\t\t\t\t      \\\n" + kOurs + "\\\n\t\t\t\tmaze --root\nlock: False\n"},
    {"an empty list", "programs:\nlock: True\n", {}, "programs:" + kOurs + "\nlock: True\n"},
    {"already listed", "programs:\t\\\n\t\tgravnel --root\t\\n\\\n\t\tmaze --root\t\\n\n", {},
     "programs:\t\\\n\t\tgravnel --root\t\\n\\\n\t\tmaze --root\t\\n\n"},
    {"already listed, disabled, with a visual, a description and a path",
     "programs:\t\\\n- GL: \"Text art\" /usr/libexec/xscreensaver/gravnel --root\t\\n\n", {},
     "programs:\t\\\n- GL: \"Text art\" /usr/libexec/xscreensaver/gravnel --root\t\\n\n"},
    {"a program whose name only begins like ours", "programs: gravnelish --root\n", {},
     "programs:\t\t\t\t\t\t\t      \\\n" + kOurs + "\\\n\t\t\t\tgravnelish --root\n"},
    {"a command of the user's", "lock: False\n", {"/opt/g/libexec/xscreensaver/gravnel", "--root"},
     "lock: False\nprograms:\t\t\t\t/opt/g/libexec/xscreensaver/gravnel --root\t\t\t    \\n\n"},
};

TEST(E2eInstall, XscreensaverAddKeepsTheRestOfTheFile) {
  Installation inst;
  for (const AddCase& c : kAddCases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir home;
    const std::string file = home.Path() + "/.xscreensaver";
    if (c.before) {
      std::ofstream(file, std::ios::binary) << *c.before;
      // Narrower than the usual mode of a new file, so a script that replaced the file without
      // carrying its mode over would be noticed below.
      chmod(file.c_str(), 0600);
    }
    std::vector<std::string> argv{inst.Path("libexec/gravnel/xscreensaver-add")};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const std::vector<std::string> env{"PATH=/usr/bin:/bin", "HOME=" + home.Path()};
    std::string out;
    ASSERT_EQ(RunCapturing(argv, env, out), 0) << out;
    EXPECT_EQ(ReadFile(file), c.after);
    // The same command again: the file must stay as it is, and the output must say that the
    // program is listed already.
    ASSERT_EQ(RunCapturing(argv, env, out), 0) << out;
    EXPECT_EQ(ReadFile(file), c.after) << "a second run changed the file";
    EXPECT_NE(out.find("already lists"), std::string::npos) << out;
    if (c.before) {
      struct stat st {};
      ASSERT_EQ(stat(file.c_str(), &st), 0);
      // The mask drops the file type, which st_mode holds beside the permissions.
      EXPECT_EQ(st.st_mode & 0777, 0600u) << "the file's permissions changed";
    }
    std::error_code ec;
    // Any other name in this folder would be a temporary or backup file of the script's.
    for (const auto& entry : fs::directory_iterator(home.Path(), ec))
      EXPECT_EQ(entry.path().filename(), ".xscreensaver") << "left behind";
  }
}

// `cpack -G DEB` of the build: the listing, the dependencies, and an install into a scratch root.
TEST(E2ePackage, DebListsTheFilesDependsOnItsFontAndLibrariesAndInstalls) {
  e2e::TempDir work;
  std::string out;
  ASSERT_EQ(RunCapturing({"cpack", "-G", "DEB", "--config", Installation::BuildDir() + "/CPackConfig.cmake", "-B",
                          work.Path()},
                         kEnv, out),
            0)
      << out;
  std::string deb;
  // Found by its ending, because a package's file name also holds its version and architecture.
  for (const auto& entry : fs::directory_iterator(work.Path()))
    if (entry.path().extension() == ".deb") deb = entry.path().string();
  ASSERT_FALSE(deb.empty()) << out;

  ASSERT_EQ(RunCapturing({"dpkg-deb", "-c", deb}, kEnv, out), 0) << out;
  // The space before "./usr/" ties the match to the start of the path column.
  for (const std::string& rel : kInstalled) EXPECT_NE(out.find(" ./usr/" + rel), std::string::npos) << rel << "\n" << out;
  // The link sits in /usr/libexec/xscreensaver, so two steps up is /usr and the target is
  // /usr/bin/gravnel.
  EXPECT_NE(out.find("./usr/libexec/xscreensaver/gravnel -> ../../bin/gravnel"), std::string::npos) << out;

  ASSERT_EQ(RunCapturing({"dpkg-deb", "-f", deb, "Depends"}, kEnv, out), 0) << out;
  // Found as parts of the field, so version limits do not matter, and "libgtk-3-0" also matches a
  // package called libgtk-3-0t64.
  for (const char* dep : {"fonts-mona", "libc6", "libx11-6", "libxrandr2", "libgtk-3-0", "libfreetype6",
                          "libfontconfig1", "libstdc++6"})
    EXPECT_NE(out.find(dep), std::string::npos) << "no dependency on " << dep << ": " << out;

  // Debian's own checks of a package: no error and no warning (the notes it only mentions, its
  // "I:" lines, are kept: see the README).
  ASSERT_EQ(RunCapturing({"lintian", "--tag-display-limit", "0", deb}, kEnv, out, 300000), 0) << out;
  for (const std::string& line : Lines(out))
    EXPECT_FALSE(line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) << line;

  const std::string extracted = work.Sub("extracted");
  // Only unpacks the files; no package database is touched and no dependency is checked.
  ASSERT_EQ(RunCapturing({"dpkg", "-x", deb, extracted}, kEnv, out), 0) << out;
  EXPECT_TRUE(Executable(extracted + "/usr/bin/gravnel"));
  EXPECT_NE(ReadFile(extracted + "/usr/libexec/xsecurelock/saver_gravnel").find("exec \"/usr/bin/gravnel\" --root"),
            std::string::npos);
  // Compressed without a time stamp, so the same sources make the same package.
  for (const char* gz : {"/usr/share/man/man6/gravnel.6.gz", "/usr/share/doc/gravnel/changelog.gz"}) {
    const std::string bytes = ReadFile(extracted + gz);
    // The header's time ends at byte 8, so a shorter file has to stop here, before the bytes are
    // compared.
    ASSERT_GE(bytes.size(), 8u) << gz;
    EXPECT_EQ(bytes.substr(0, 2), "\x1f\x8b") << gz;
    // Bytes 4 to 7 of a gzip header are the modification time, and zero means none. The string is
    // built by length because a literal would end at its first zero byte.
    EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << gz << " holds a time stamp";
  }
  const std::string copyright = ReadFile(extracted + "/usr/share/doc/gravnel/copyright");
  EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u)
      << copyright;
  EXPECT_EQ(ReadFile(extracted + "/usr/share/doc/gravnel/README.md").rfind("# Gravnel\n", 0), 0u);

  // dpkg itself, into a root of its own: the dependencies are not there, which is all it may say.
  const std::string root = work.Sub("root");
  // dpkg expects these folders and the status file in its root; the empty status file means that
  // no package is installed.
  fs::create_directories(root + "/var/lib/dpkg/info");
  fs::create_directories(root + "/var/lib/dpkg/updates");
  std::ofstream(root + "/var/lib/dpkg/status").flush();
  // --force-depends turns the missing dependencies into warnings, and --force-not-root lets the
  // test run as an ordinary user.
  ASSERT_EQ(RunCapturing({"dpkg", "--root=" + root, "--force-depends", "--force-not-root", "-i", deb}, kEnv, out), 0)
      << out;
  ASSERT_EQ(RunCapturing({"dpkg", "--root=" + root, "-L", "gravnel"}, kEnv, out), 0) << out;
  for (const std::string& rel : kInstalled) {
    // The line end keeps a longer path that merely begins with this one from matching.
    EXPECT_NE(out.find("/usr/" + rel + "\n"), std::string::npos) << rel << "\n" << out;
    // exists() follows a link to its target, so the second test lets a link count for itself.
    EXPECT_TRUE(fs::exists(fs::path(root + "/usr/" + rel)) || fs::is_symlink(root + "/usr/" + rel)) << rel;
  }
}

}  // namespace
