// The script's texts and statements: what the resource compiler must read back as the template's.
#include <gtest/gtest.h>

#include <string>

#include "tools/rcscript/ResourceScript.h"

namespace {

// Pins the text that QuotedText and ResourceScript produce, without running a resource compiler.
// Quoting is compared whole, case by case; a script is only searched for fragments, so what lies
// between them is not checked. The script tests build from the same constant program and dialog,
// so a changed field there can alter the expected lines of several tests.
struct QuoteCase {
  const char* name;
  std::string cp932;
  std::string quoted;
};

TEST(QuotedText, EscapesWhatTheCompilerWouldMisread) {
  // A hex escape in a C++ literal runs on while hex digits follow, so a new case with such a
  // letter or digit after a byte must split the literal. B1 lies between the lead ranges 81-9F and
  // E0-FC, so the 5C after it is a backslash of its own. 22 is below 40 and cannot be a trail
  // byte: 82 becomes \202 and the quote is doubled separately.
  const QuoteCase cases[] = {
      {"plain", "Add", "\"Add\""},
      {"quote doubled", "a\"b", "\"a\"\"b\""},
      {"backslash", "C:\\x", "\"C:\\\\x\""},
      // 表 is 95 5C: the second byte is a backslash and must not start an escape.
      {"trail backslash", "\x95\x5C\x8E\xA6", "\"\x95\\\\\x8E\xA6\""},
      {"double-byte kept", "\x83\x89\x83\x93", "\"\x83\x89\x83\x93\""},
      // A half-width katakana is one byte in the lead-byte gap.
      {"half-width", "\xB1\x5C", "\"\xB1\\\\\""},
      {"control byte", "a\tb", "\"a\\011b\""},
      {"lead byte at end", "a\x82", "\"a\\202\""},
      {"lead byte without trail", "\x82\x22", "\"\\202\"\"\""},
  };
  for (const QuoteCase& c : cases) EXPECT_EQ(rcscript::QuotedText(c.cp932), c.quoted) << c.name;
}

namespace is = fw::item_style;
using fw::DialogItemKind;

// Each kind's odd cases: defaults the template leaves out, hidden controls, each alignment.
constexpr fw::DialogItemTemplate kOddItems[] = {
    {10, DialogItemKind::ListBox, "", 1, 2, 3, 4, is::kVScroll},
    {11, DialogItemKind::AutoCheckBox, "c", 1, 2, 3, 4, is::kHidden},
    {12, DialogItemKind::Edit, "", 1, 2, 3, 4, is::kTabStop},
    {13, DialogItemKind::DefPushButton, "d", 1, 2, 3, 4, is::kTabStop | is::kHidden},
    {fw::kNoItemId, DialogItemKind::Static, "s", 1, 2, 3, 4, is::kAlignCentre},
    {fw::kNoItemId, DialogItemKind::GroupBox, "g", 1, 2, 3, 4, 0},
};

// The non-zero place keeps DS_CENTER out of the STYLE line.
constexpr fw::DialogTemplate kPlaced = {
    7, "T", 5, 6, 100, 50,
    fw::dialog_style::kPopup | fw::dialog_style::kCaption | fw::dialog_style::kSystemMenu,
    9, "F", kOddItems,
};

// The quote inside the name shows that it is escaped wherever it is written, and three different
// version numbers would reveal a swapped order.
constexpr rcscript::ProgramResources kProgram = {128, "i.ico", "m.manifest", "Na\"me", "Says what", "n.scr", {3, 14, 15}};

TEST(ResourceScript, WritesEachStatementWithTheTemplatesStyles) {
  const std::string script = rcscript::ResourceScript(kProgram, kPlaced);
  // Columns matter: indent and keyword are padded to 20 characters, so LISTBOX gets nine spaces.
  // Styles the item has come first, then NOT for each default it lacks, then NOT WS_VISIBLE.
  const char* lines[] = {
      "#pragma code_page(932)\n",
      "\n128 ICON \"i.ico\"\n",
      "\n7 DIALOGEX 5, 6, 100, 50\n",
      "\nSTYLE WS_POPUP | WS_CAPTION | WS_SYSMENU\n",  // placed: not centred; no modal frame asked
      "\nCAPTION \"T\"\nFONT 9, \"F\"\nBEGIN\n",
      "    LISTBOX         10, 1, 2, 3, 4, WS_VSCROLL | NOT LBS_NOTIFY | NOT WS_BORDER\n",
      "    AUTOCHECKBOX    \"c\", 11, 1, 2, 3, 4, NOT WS_TABSTOP | NOT WS_VISIBLE\n",
      "    EDITTEXT        12, 1, 2, 3, 4, WS_TABSTOP | NOT WS_BORDER\n",
      "    DEFPUSHBUTTON   \"d\", 13, 1, 2, 3, 4, WS_TABSTOP | NOT WS_VISIBLE\n",
      "    CTEXT           \"s\", -1, 1, 2, 3, 4\n",
      "    GROUPBOX        \"g\", -1, 1, 2, 3, 4\nEND\n",
  };
  for (const char* line : lines) EXPECT_NE(script.find(line), std::string::npos) << line << "in:\n" << script;
}

TEST(ResourceScript, CentresAnUnplacedDialog) {
  // A changed copy; the new style also drops the caption and system menu, so neither may appear.
  fw::DialogTemplate unplaced = kPlaced;
  unplaced.x = 0;
  unplaced.y = 0;
  unplaced.style = fw::dialog_style::kPopup | fw::dialog_style::kModalFrame;
  EXPECT_NE(rcscript::ResourceScript(kProgram, unplaced).find("\nSTYLE DS_MODALFRAME | DS_CENTER | WS_POPUP\n"),
            std::string::npos);
  // Only both at 0 leave the place to the dialog manager.
  unplaced.y = 3;
  EXPECT_NE(rcscript::ResourceScript(kProgram, unplaced).find("\nSTYLE DS_MODALFRAME | WS_POPUP\n"),
            std::string::npos);
}

TEST(ResourceScript, WritesTheManifestTheNameAndTheVersion) {
  const std::string script = rcscript::ResourceScript(kProgram, kPlaced);
  // The numeric version takes a fourth part, 0, while the dotted text keeps three.
  const char* lines[] = {
      "\n1 24 \"m.manifest\"\n",
      "\nSTRINGTABLE\nBEGIN\n    1, \"Na\"\"me\"\nEND\n",
      "\nFILEVERSION 3, 14, 15, 0\nPRODUCTVERSION 3, 14, 15, 0\n",
      "\n            VALUE \"FileDescription\", \"Says what\"\n",
      "\n            VALUE \"FileVersion\", \"3.14.15\"\n",
      "\n            VALUE \"OriginalFilename\", \"n.scr\"\n",
      "\n            VALUE \"ProductName\", \"Na\"\"me\"\n",
      "\n            VALUE \"ProductVersion\", \"3.14.15\"\n",
      "\n        VALUE \"Translation\", 0x409, 1200\n",
  };
  for (const char* line : lines) EXPECT_NE(script.find(line), std::string::npos) << line << "in:\n" << script;
  // The dialog comes after them, whole.
  EXPECT_LT(script.find("VS_VERSION_INFO"), script.find("DIALOGEX"));
}

}  // namespace
