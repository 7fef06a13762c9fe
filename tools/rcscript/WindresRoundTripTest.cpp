// The script through the real resource compiler: the dialog resource windres makes holds every
// control of the template with the platform's class, styles, place and text, and the icon.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "GravnelConfig.h"
#include "framework/winapi/core/Cp932Utf8.h"
#include "res/SettingsDialogTemplate.h"
#include "res/resource.h"
#include "tools/rcscript/ResourceScript.h"

namespace {

// The platform's numbers, as the compiled resource holds them.
constexpr std::uint32_t WS_POPUP = 0x80000000, WS_VISIBLE = 0x10000000, WS_CAPTION = 0x00C00000,
                        WS_BORDER = 0x00800000, WS_SYSMENU = 0x00080000, WS_VSCROLL = 0x00200000,
                        WS_TABSTOP = 0x00010000, WS_CHILD = 0x40000000, DS_MODALFRAME = 0x80,
                        DS_SETFONT = 0x40, DS_CENTER = 0x800, LBS_NOTIFY = 0x1, LBS_NOINTEGRALHEIGHT = 0x100,
                        ES_AUTOHSCROLL = 0x80;
// Class numbers of the built-in controls, found in a control's class field after the 0xFFFF
// marker. A class given by name would leave the number at 0 and match none of them.
constexpr std::uint16_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83;
constexpr std::uint16_t RT_ICON = 3, RT_DIALOG = 5, RT_STRING = 6, RT_GROUP_ICON = 14, RT_VERSION = 16,
                        RT_MANIFEST = 24;

// Decodes each UTF-8 sequence to a code point and writes it as one or two UTF-16 units. The input
// is taken as well-formed; a sequence cut off by the end of the string just stops early.
std::u16string Utf16(const std::string& utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes. E8 A1 A8 starts as 8, becomes 0x221 and ends as 0x8868.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
    i += 1 + extra;
    if (cp >= 0x10000) {
      // Code points above 0xFFFF need a surrogate pair: U+1F600 leaves 0xF600, whose upper bits
      // give 0xD83D and lower ten bits 0xDE00.
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

// Template texts are code page 932 bytes while the compiled resource holds UTF-16, so the expected
// text goes through UTF-8 to become comparable.
std::u16string Expected(const char* cp932) { return Utf16(fw::Cp932ToUtf8(CString(cp932))); }

// A reader of the little-endian words of a compiled resource; a read past the end fails the test.
class Reader {
public:
  // Keeps a reference to the data, so the vector must outlive the reader. Reads are checked
  // against `end` alone, which therefore must not exceed the size of the data.
  Reader(const std::vector<unsigned char>& data, std::size_t at, std::size_t end) : m_data(data), m_at(at), m_end(end) {}
  bool ok() const { return m_ok; }
  std::size_t at() const { return m_at; }
  // Rounds up to a multiple of four counted from `base`, not from the start of the file: 38 bytes
  // past the base becomes 40. The result may lie past the end; the next Get notices.
  void Align4(std::size_t base) { m_at = base + ((m_at - base + 3) & ~std::size_t{3}); }
  std::uint32_t Get(int bytes) {
    // A failed read returns 0 without moving, and m_ok never becomes true again, so one check of
    // ok() after a run of reads covers them all.
    if (m_at + bytes > m_end) {
      m_ok = false;
      return 0;
    }
    std::uint32_t v = 0;
    // Goes from the highest byte down, so the bytes 34 12 give 0x1234.
    for (int k = bytes - 1; k >= 0; --k) v = (v << 8) | m_data[m_at + k];
    m_at += bytes;
    return v;
  }
  std::uint16_t Word() { return static_cast<std::uint16_t>(Get(2)); }
  std::uint32_t Dword() { return Get(4); }
  std::u16string Text() {
    std::u16string s;
    // Stops at the terminating zero word, which is consumed. A read past the end also yields 0, so
    // an unterminated text ends the loop too.
    while (m_ok)
      if (char16_t c = Word()) s += c;
      else break;
    return s;
  }
  // A name or number: 0xFFFF and a number, or a text.
  std::u16string NameOrNumber(std::uint16_t* number) {
    *number = 0;
    // Looks at the marker without consuming it, since without one the same word is already the
    // first character of the text. An empty text and a number both return an empty string; only
    // `number` tells them apart.
    if (m_at + 2 <= m_end && m_data[m_at] == 0xFF && m_data[m_at + 1] == 0xFF) {
      Word();
      *number = Word();
      return u"";
    }
    return Text();
  }

private:
  const std::vector<unsigned char>& m_data;
  std::size_t m_at, m_end;
  bool m_ok = true;
};

// `type` and `name` stay 0 when the file gives them as text. `at` and `size` mark the data inside
// the file's bytes, without the entry's header.
struct Resource {
  std::uint16_t type = 0, name = 0;
  std::size_t at = 0, size = 0;
};

// Walks the entries of a .res file: data size, header size, type, name, the rest of the header,
// then the data. A broken entry ends the walk and keeps those before it.
std::vector<Resource> Resources(const std::vector<unsigned char>& res) {
  std::vector<Resource> out;
  std::size_t at = 0;
  while (at + 8 <= res.size()) {
    Reader r(res, at, res.size());
    const std::uint32_t dataSize = r.Dword(), headerSize = r.Dword();
    Resource item;
    r.NameOrNumber(&item.type);
    r.NameOrNumber(&item.name);
    // The header size counts from the start of the entry, so adding it skips the header fields
    // that are not read here.
    item.at = at + headerSize;
    item.size = dataSize;
    // A header under 8 bytes could not hold its own two sizes, and with both sizes 0 `at` would
    // never advance.
    if (!r.ok() || headerSize < 8 || item.at + dataSize > res.size()) break;
    // A 32-bit .res file opens with an empty marker entry, which is no resource.
    if (dataSize > 0) out.push_back(item);
    // Entries start on four-byte boundaries: data ending at offset 37 puts the next entry at 40.
    at = (item.at + dataSize + 3) & ~std::size_t{3};
  }
  return out;
}

// Compiles the script at `rcPath` with windres, after writing `script` there unless it is empty.
std::optional<std::vector<unsigned char>> Compile(const std::string& script, const char* rcPath) {
  // The temporary stream closes at the end of this statement, so the script is fully on disk
  // before windres reads it.
  if (!script.empty()) std::ofstream(rcPath, std::ios::binary) << script;
  // One output per test: ctest runs the tests of this file side by side.
  const std::string res =
      testing::TempDir() + "rcscript_" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".res";
  const std::string command = std::string("'" RCSCRIPT_WINDRES "' -O res -o '") + res + "' '" + rcPath + "'";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  std::ifstream in(res, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Each template bit against the compiled style, control by control.
void ExpectDialogIsTemplate(const std::vector<unsigned char>& res, const fw::DialogTemplate& t) {
  const Resource* dialog = nullptr;
  // `dialog` points into this vector, so it has to live until the end of the function.
  const std::vector<Resource> all = Resources(res);
  for (const Resource& r : all)
    if (r.type == RT_DIALOG && r.name == t.id) dialog = &r;
  // ASSERT leaves only this function, not the test that called it. Here it keeps the null pointer
  // from being used below.
  ASSERT_NE(dialog, nullptr) << "no dialog " << t.id;
  Reader r(res, dialog->at, dialog->at + dialog->size);
  // From here the fields are read strictly in the order they are stored. Those not compared must
  // still be read, or all later ones would shift.
  EXPECT_EQ(r.Word(), 1);       // extended template
  EXPECT_EQ(r.Word(), 0xFFFF);
  r.Dword();                    // help id
  r.Dword();                    // extended style
  const std::uint32_t style = r.Dword();
  namespace ds = fw::dialog_style;
  EXPECT_EQ((style & DS_MODALFRAME) != 0, (t.style & ds::kModalFrame) != 0);
  // A template placed at 0,0 is expected to be centred; any other place must come without the
  // centring bit.
  EXPECT_EQ((style & DS_CENTER) != 0, t.x == 0 && t.y == 0);
  EXPECT_EQ((style & WS_POPUP) != 0, (t.style & ds::kPopup) != 0);
  // WS_CAPTION is two bits, one of them WS_BORDER, so the whole mask is compared; a border alone
  // would pass a test for nonzero.
  EXPECT_EQ((style & WS_CAPTION) == WS_CAPTION, (t.style & ds::kCaption) != 0);
  EXPECT_EQ((style & WS_SYSMENU) != 0, (t.style & ds::kSystemMenu) != 0);
  // The font fields exist only with this bit. Without it the reads after the caption would take
  // the first control for a font.
  ASSERT_NE(style & DS_SETFONT, 0u);
  EXPECT_EQ(r.Word(), t.items.size());
  // Places are signed 16-bit values: the word 0xFFFF has to compare as -1.
  EXPECT_EQ(static_cast<short>(r.Word()), t.x);
  EXPECT_EQ(static_cast<short>(r.Word()), t.y);
  EXPECT_EQ(static_cast<short>(r.Word()), t.cx);
  EXPECT_EQ(static_cast<short>(r.Word()), t.cy);
  std::uint16_t number = 0;
  EXPECT_EQ(r.NameOrNumber(&number), u"");  // no menu
  EXPECT_EQ(r.NameOrNumber(&number), u"");  // the dialog class
  EXPECT_EQ(r.Text(), Expected(t.caption));
  EXPECT_EQ(r.Word(), t.pointSize);
  r.Word();  // weight
  r.Get(1);  // italic
  r.Get(1);  // character set
  EXPECT_EQ(r.Text(), Expected(t.faceName));

  namespace is = fw::item_style;
  for (const fw::DialogItemTemplate& item : t.items) {
    // Each control starts on a four-byte boundary counted from the start of the dialog, and the
    // texts before it can end off one.
    r.Align4(dialog->at);
    r.Dword();  // help id
    r.Dword();  // extended style
    const std::uint32_t s = r.Dword();
    const short x = static_cast<short>(r.Word()), y = static_cast<short>(r.Word());
    const short cx = static_cast<short>(r.Word()), cy = static_cast<short>(r.Word());
    const int id = static_cast<int>(r.Dword());
    std::uint16_t kind = 0;
    r.NameOrNumber(&kind);
    std::uint16_t textNumber = 0;
    const std::u16string text = r.NameOrNumber(&textNumber);
    // The size of the creation data, whose bytes are skipped so that the next control is read from
    // the right place.
    const std::uint16_t extra = r.Word();
    for (std::uint16_t k = 0; k < extra; ++k) r.Get(1);
    ASSERT_TRUE(r.ok()) << "cut short at control " << item.id;

    // Several controls can share kNoItemId, so the trace gives the place as well as the id.
    SCOPED_TRACE("control " + std::to_string(item.id) + " at " + std::to_string(item.x) + "," + std::to_string(item.y));
    EXPECT_EQ(id, item.id);
    EXPECT_EQ(x, item.x);
    EXPECT_EQ(y, item.y);
    EXPECT_EQ(cx, item.cx);
    EXPECT_EQ(cy, item.cy);
    EXPECT_NE(s & WS_CHILD, 0u);
    EXPECT_EQ((s & WS_VISIBLE) != 0, (item.style & is::kHidden) == 0);
    EXPECT_EQ((s & WS_TABSTOP) != 0, (item.style & is::kTabStop) != 0);
    EXPECT_EQ((s & WS_BORDER) != 0, (item.style & is::kBorder) != 0);
    EXPECT_EQ((s & WS_VSCROLL) != 0, (item.style & is::kVScroll) != 0);
    using fw::DialogItemKind;
    // The low style bits mean different things for each class: 0x1 is LBS_NOTIFY on a list box but
    // the default push button on a button. They are compared only once the kind is known.
    switch (item.kind) {
      case DialogItemKind::ListBox:
        EXPECT_EQ(kind, kListBox);
        EXPECT_EQ((s & LBS_NOTIFY) != 0, (item.style & is::kNotify) != 0);
        EXPECT_EQ((s & LBS_NOINTEGRALHEIGHT) != 0, (item.style & is::kNoIntegralHeight) != 0);
        break;
      case DialogItemKind::Edit:
        EXPECT_EQ(kind, kEdit);
        EXPECT_EQ((s & ES_AUTOHSCROLL) != 0, (item.style & is::kAutoHScroll) != 0);
        break;
      case DialogItemKind::Static:
        EXPECT_EQ(kind, kStatic);
        // SS_LEFT 0, SS_CENTER 1, SS_RIGHT 2
        EXPECT_EQ(s & 0xF, (item.style & is::kAlignMask) >> 8);
        break;
      default: {
        EXPECT_EQ(kind, kButton);
        // The button type is a number in the low four bits, not a set of flags, so it is compared
        // whole.
        const std::uint32_t type = item.kind == DialogItemKind::PushButton      ? 0   // BS_PUSHBUTTON
                                   : item.kind == DialogItemKind::DefPushButton ? 1   // BS_DEFPUSHBUTTON
                                   : item.kind == DialogItemKind::AutoCheckBox  ? 3   // BS_AUTOCHECKBOX
                                                                                : 7;  // BS_GROUPBOX
        EXPECT_EQ(s & 0xF, type);
      }
    }
    if (item.kind != DialogItemKind::ListBox && item.kind != DialogItemKind::Edit) {
      EXPECT_EQ(text, Expected(item.text));
    }
  }
}

// The result points into `all`, so the caller must keep that vector; it is null when nothing
// matches.
const Resource* Find(const std::vector<Resource>& all, std::uint16_t type, std::uint16_t name) {
  for (const Resource& r : all)
    if (r.type == type && r.name == name) return &r;
  return nullptr;
}

// A value of the version resource's string table: the text after its key and the padding.
std::u16string VersionValue(const std::vector<unsigned char>& res, const Resource& version, const std::u16string& key) {
  // Searches the resource as one run of 16-bit words instead of walking its nested blocks.
  std::u16string words;
  for (std::size_t at = version.at; at + 1 < version.at + version.size; at += 2)
    words += static_cast<char16_t>(res[at] | (res[at + 1] << 8));
  // The zero after the key keeps a longer key that merely begins with it from matching.
  const std::size_t found = words.find(key + u'\0');
  // This text matches no expected value, so the failed comparison names the absent key.
  if (found == std::u16string::npos) return u"(no " + key + u")";
  // Skips the key's terminator and the padding alike. The value must not be empty, or the skip
  // would run on into the next entry.
  std::size_t at = found + key.size();
  while (at < words.size() && words[at] == 0) ++at;
  return words.substr(at, words.find(u'\0', at) - at);
}

class WindresRoundTrip : public testing::Test {
protected:
  std::string Path(const char* name) const { return testing::TempDir() + "rcscript_" + name; }
};

TEST_F(WindresRoundTrip, CommittedScriptCompilesToTheSettingsTemplateAndTheIcon) {
  // Compiled from the build directory: windres finds the icon beside the script.
  const auto res = Compile("", RCSCRIPT_COMMITTED_RC);
  ASSERT_TRUE(res) << "windres failed on " RCSCRIPT_COMMITTED_RC;
  ExpectDialogIsTemplate(*res, SettingsDialogTemplate());

  int icons = 0;
  bool group = false;
  for (const Resource& r : Resources(*res)) {
    if (r.type == RT_ICON) ++icons;
    if (r.type == RT_GROUP_ICON && r.name == IDI_GRAVNEL) {
      group = true;
      Reader g(*res, r.at, r.at + r.size);
      // The group opens with a reserved word, the type and the count. Each 14-byte entry then
      // starts with the image's width, the only field kept.
      g.Word();
      EXPECT_EQ(g.Word(), 1);  // icons
      const int count = g.Word();
      std::vector<int> sizes;
      for (int k = 0; k < count; ++k) {
        sizes.push_back(static_cast<int>(g.Get(1)));
        g.Get(1), g.Get(1), g.Get(1), g.Word(), g.Word(), g.Dword(), g.Word();
      }
      // The order counts as well as the sizes.
      EXPECT_EQ(sizes, (std::vector<int>{48, 32, 16}));
    }
  }
  EXPECT_TRUE(group) << "no icon group " << IDI_GRAVNEL;
  // Every image in the group is stored as an RT_ICON resource of its own.
  EXPECT_EQ(icons, 3);
}

TEST_F(WindresRoundTrip, CommittedScriptHoldsTheManifestTheNameAndTheVersion) {
  const auto res = Compile("", RCSCRIPT_COMMITTED_RC);
  ASSERT_TRUE(res) << "windres failed on " RCSCRIPT_COMMITTED_RC;
  const std::vector<Resource> all = Resources(*res);

  const Resource* manifest = Find(all, RT_MANIFEST, 1);
  ASSERT_NE(manifest, nullptr) << "no manifest 1";
  std::ifstream in(RCSCRIPT_MANIFEST, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), {});
  // The manifest has to be embedded byte for byte, which is why the file is read in binary.
  EXPECT_EQ(std::string(res->begin() + manifest->at, res->begin() + manifest->at + manifest->size), file);

  // Strings 0 to 15 make block 1, each a count of characters and the characters.
  const Resource* strings = Find(all, RT_STRING, 1);
  ASSERT_NE(strings, nullptr) << "no string block 1";
  Reader r(*res, strings->at, strings->at + strings->size);
  // An unused string is just a zero count, so the next word is already the count of string 1.
  EXPECT_EQ(r.Word(), 0) << "string 0";
  const std::uint16_t length = r.Word();
  std::u16string name;
  // These strings have no terminator, so the count sets the length and Text() would read too far.
  for (std::uint16_t k = 0; k < length; ++k) name += static_cast<char16_t>(r.Word());
  EXPECT_EQ(name, u"Gravnel");

  const Resource* version = Find(all, RT_VERSION, 1);
  ASSERT_NE(version, nullptr) << "no version 1";
  // The fixed part follows the key "VS_VERSION_INFO": its signature, then the numbers.
  Reader v(*res, version->at, version->at + version->size);
  // Three words come before the key: the length, the value's length and the type. With the key's
  // 32 bytes that makes 38, so the fixed part starts at 40.
  v.Word(), v.Word(), v.Word();
  EXPECT_EQ(v.Text(), u"VS_VERSION_INFO");
  v.Align4(version->at);
  EXPECT_EQ(v.Dword(), 0xFEEF04BDu);
  v.Dword();
  const std::uint32_t ms = v.Dword(), ls = v.Dword();
  // Two version numbers share each 32-bit word, the first in the upper half: 1.2.3 gives
  // 0x00010002 and 0x00030000.
  EXPECT_EQ(ms, (std::uint32_t{GRAVNEL_VERSION_MAJOR} << 16) | GRAVNEL_VERSION_MINOR);
  EXPECT_EQ(ls, std::uint32_t{GRAVNEL_VERSION_PATCH} << 16);
  const std::u16string dotted = Utf16(GRAVNEL_VERSION);
  EXPECT_EQ(VersionValue(*res, *version, u"ProductName"), u"Gravnel");
  EXPECT_EQ(VersionValue(*res, *version, u"OriginalFilename"), u"gravnel.scr");
  EXPECT_EQ(VersionValue(*res, *version, u"FileVersion"), dotted);
  EXPECT_EQ(VersionValue(*res, *version, u"ProductVersion"), dotted);
  EXPECT_NE(VersionValue(*res, *version, u"FileDescription").find(u"screen saver"), std::u16string::npos);
}

namespace is = fw::item_style;
using fw::DialogItemKind;

// Texts the compiler could misread and every kind's odd styles, in a placed dialog with a close box.
constexpr fw::DialogItemTemplate kOddItems[] = {
    {10, DialogItemKind::ListBox, "", 1, 2, 30, 40, is::kVScroll},
    {11, DialogItemKind::AutoCheckBox, "a\"b\\c", 1, 2, 3, 4, is::kHidden},
    {12, DialogItemKind::Edit, "", -1, 2, 3, 4, is::kTabStop | is::kAutoHScroll},
    {13, DialogItemKind::DefPushButton, "\x95\x5C\x8E\xA6", 1, 2, 3, 4, is::kTabStop | is::kHidden},
    {14, DialogItemKind::PushButton, "\xB1\x5C\x5C", 1, 2, 3, 4, is::kBorder},
    {fw::kNoItemId, DialogItemKind::Static, "\x83\x5C", 1, 2, 3, 4, is::kAlignCentre},
    {fw::kNoItemId, DialogItemKind::Static, "r", 1, 2, 3, 4, is::kAlignRight},
    {fw::kNoItemId, DialogItemKind::GroupBox, "g", 1, 2, 3, 4, is::kTabStop},
};

// In code page 932 the bytes 95 5C are one character whose second byte equals a backslash, here
// followed by a real quote. The place 5,6 also covers a dialog that must not be centred.
constexpr fw::DialogTemplate kOdd = {
    7, "\x95\x5C\"", 5, 6, 100, 50,
    fw::dialog_style::kPopup | fw::dialog_style::kCaption | fw::dialog_style::kSystemMenu,
    9, "\x82\x6C\x82\x72", kOddItems,
};

TEST_F(WindresRoundTrip, OddTextsAndStylesCompileToTheTemplate) {
  const std::string rc = Path("odd.rc");
  {
    // The script names its icon and manifest without a directory, so both are copied beside it.
    // Path() adds the prefix that makes odd.ico the rcscript_odd.ico named below.
    std::ifstream icon(RCSCRIPT_ICON, std::ios::binary);
    std::ofstream(Path("odd.ico"), std::ios::binary) << icon.rdbuf();
    std::ifstream manifest(RCSCRIPT_MANIFEST, std::ios::binary);
    std::ofstream(Path("odd.manifest"), std::ios::binary) << manifest.rdbuf();
  }
  const rcscript::ProgramResources program = {1, "rcscript_odd.ico", "rcscript_odd.manifest", "\x95\x5C\"", "d", "f", {1, 2, 3}};
  const auto res = Compile(rcscript::ResourceScript(program, kOdd), rc.c_str());
  ASSERT_TRUE(res) << "windres failed on " << rc;
  ExpectDialogIsTemplate(*res, kOdd);
}

}  // namespace
