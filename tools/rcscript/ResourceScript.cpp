// Dialog template data to resource-script statements: each control kind to its statement, and
// each style bit to the platform's style, added or taken away from the statement's own defaults.
#include "tools/rcscript/ResourceScript.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace rcscript {

namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

void AppendOctal(std::string* out, unsigned char c) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\%03o", c);
  *out += escape;
}

// The styles windres gives a control statement unasked (besides WS_CHILD | WS_VISIBLE) that the
// template has a bit for. A text statement's WS_GROUP stays: the template has no groups.
struct Statement {
  const char* keyword;
  bool hasText;
  std::vector<const char*> defaults;
};

Statement StatementFor(const fw::DialogItemTemplate& item) {
  using fw::DialogItemKind;
  switch (item.kind) {
    case DialogItemKind::ListBox:
      return {"LISTBOX", false, {"LBS_NOTIFY", "WS_BORDER"}};
    case DialogItemKind::PushButton:
      return {"PUSHBUTTON", true, {"WS_TABSTOP"}};
    case DialogItemKind::DefPushButton:
      return {"DEFPUSHBUTTON", true, {"WS_TABSTOP"}};
    case DialogItemKind::AutoCheckBox:
      return {"AUTOCHECKBOX", true, {"WS_TABSTOP"}};
    case DialogItemKind::Edit:
      return {"EDITTEXT", false, {"WS_BORDER", "WS_TABSTOP"}};
    case DialogItemKind::GroupBox:
      return {"GROUPBOX", true, {}};
    case DialogItemKind::Static:
      break;
  }
  switch (item.style & fw::item_style::kAlignMask) {
    case fw::item_style::kAlignCentre:
      return {"CTEXT", true, {}};
    case fw::item_style::kAlignRight:
      return {"RTEXT", true, {}};
    default:
      return {"LTEXT", true, {}};
  }
}

// The platform's style for each bit that means one for this kind of control, in the order a
// resource editor writes them.
std::vector<const char*> StylesFor(const fw::DialogItemTemplate& item) {
  namespace is = fw::item_style;
  const bool list = item.kind == fw::DialogItemKind::ListBox;
  const bool edit = item.kind == fw::DialogItemKind::Edit;
  std::vector<const char*> styles;
  if (list && (item.style & is::kNotify)) styles.push_back("LBS_NOTIFY");
  if (edit && (item.style & is::kAutoHScroll)) styles.push_back("ES_AUTOHSCROLL");
  if (item.style & is::kVScroll) styles.push_back("WS_VSCROLL");
  if (item.style & is::kBorder) styles.push_back("WS_BORDER");
  if (list && (item.style & is::kNoIntegralHeight)) styles.push_back("LBS_NOINTEGRALHEIGHT");
  if (item.style & is::kTabStop) styles.push_back("WS_TABSTOP");
  return styles;
}

bool Contains(const std::vector<const char*>& styles, std::string_view style) {
  for (const char* s : styles)
    if (style == s) return true;
  return false;
}

std::string StyleExpression(const fw::DialogItemTemplate& item, const Statement& statement) {
  const std::vector<const char*> wanted = StylesFor(item);
  std::string out;
  auto add = [&out](std::string_view part) {
    if (!out.empty()) out += " | ";
    out += part;
  };
  for (const char* style : wanted) add(style);
  // The statement's defaults are added to whatever is written, so one the template lacks is
  // written away with NOT.
  for (const char* style : statement.defaults)
    if (!Contains(wanted, style)) add(std::string("NOT ") + style);
  if (item.style & fw::item_style::kHidden) add("NOT WS_VISIBLE");
  return out;
}

std::string Number(long n) { return std::to_string(n); }

std::string VersionResource(const ProgramResources& p) {
  const std::string dotted =
      Number(p.version[0]) + "." + Number(p.version[1]) + "." + Number(p.version[2]);
  const std::string numbers =
      Number(p.version[0]) + ", " + Number(p.version[1]) + ", " + Number(p.version[2]) + ", 0";
  std::string out;
  out += "VS_VERSION_INFO VERSIONINFO\n";
  out += "FILEVERSION " + numbers + "\n";
  out += "PRODUCTVERSION " + numbers + "\n";
  out += "FILEFLAGSMASK VS_FFI_FILEFLAGSMASK\nFILEFLAGS 0\nFILEOS VOS_NT_WINDOWS32\nFILETYPE VFT_APP\n"
         "FILESUBTYPE VFT2_UNKNOWN\n";
  // U.S. English in Unicode, the block every reader of version resources looks at first.
  out += "BEGIN\n    BLOCK \"StringFileInfo\"\n    BEGIN\n        BLOCK \"040904B0\"\n        BEGIN\n";
  const std::pair<const char*, std::string> values[] = {
      {"FileDescription", std::string(p.description)}, {"FileVersion", dotted},
      {"InternalName", std::string(p.name)},           {"OriginalFilename", std::string(p.fileName)},
      {"ProductName", std::string(p.name)},            {"ProductVersion", dotted},
  };
  for (const auto& [key, value] : values)
    out += "            VALUE \"" + std::string(key) + "\", " + QuotedText(value) + "\n";
  out += "        END\n    END\n    BLOCK \"VarFileInfo\"\n    BEGIN\n"
         "        VALUE \"Translation\", 0x409, 1200\n    END\nEND\n\n";
  return out;
}

}  // namespace

std::string QuotedText(std::string_view cp932) {
  std::string out = "\"";
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(cp932[i]);
    if (IsLeadByte(c) && i + 1 < cp932.size() && IsTrailByte(static_cast<unsigned char>(cp932[i + 1]))) {
      // The character's second byte can be a backslash (as in 表), which the compiler would take
      // for an escape: it is escaped itself, and the pair reaches the code page conversion whole.
      out += static_cast<char>(c);
      const char trail = cp932[++i];
      if (trail == '\\') out += "\\\\";
      else out += trail;
    } else if (c == '"') {
      out += "\"\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7F || IsLeadByte(c)) {
      // Control bytes, and a first byte without its second, as escapes: the script stays readable
      // text whatever the template holds.
      AppendOctal(&out, c);
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
  return out;
}

std::string ResourceScript(const ProgramResources& program, const fw::DialogTemplate& dialog) {
  namespace ds = fw::dialog_style;
  std::string out;
  out +=
      "// Generated by tools/rcscript from res/SettingsDialogTemplate.cpp and the project's version;\n"
      "// do not edit. After a change of either: cmake --build build --target update_rc. Texts are\n"
      "// code page 932 bytes.\n"
      "#pragma code_page(932)\n"
      "#include <winresrc.h>\n\n";
  out += Number(program.iconId) + " ICON " + QuotedText(program.iconFile) + "\n";
  out += "1 24 " + QuotedText(program.manifestFile) + "\n\n";
  out += "STRINGTABLE\nBEGIN\n    1, " + QuotedText(program.name) + "\nEND\n\n";
  out += VersionResource(program);

  out += Number(dialog.id) + " DIALOGEX " + Number(dialog.x) + ", " + Number(dialog.y) + ", " + Number(dialog.cx) +
         ", " + Number(dialog.cy) + "\n";
  std::string style;
  auto add = [&style](std::string_view part) {
    if (!style.empty()) style += " | ";
    style += part;
  };
  if (dialog.style & ds::kModalFrame) add("DS_MODALFRAME");
  // An unplaced dialog is centred on the screen (or on its owner) by the dialog manager.
  if (dialog.x == 0 && dialog.y == 0) add("DS_CENTER");
  if (dialog.style & ds::kPopup) add("WS_POPUP");
  if (dialog.style & ds::kCaption) add("WS_CAPTION");
  if (dialog.style & ds::kSystemMenu) add("WS_SYSMENU");
  out += "STYLE " + style + "\n";
  out += "CAPTION " + QuotedText(dialog.caption) + "\n";
  out += "FONT " + Number(dialog.pointSize) + ", " + QuotedText(dialog.faceName) + "\n";
  out += "BEGIN\n";
  for (const fw::DialogItemTemplate& item : dialog.items) {
    const Statement statement = StatementFor(item);
    std::string line = "    ";
    line += statement.keyword;
    line.resize(std::max<std::size_t>(line.size() + 1, 20), ' ');
    if (statement.hasText) line += QuotedText(item.text) + ", ";
    line += Number(item.id) + ", " + Number(item.x) + ", " + Number(item.y) + ", " + Number(item.cx) + ", " +
            Number(item.cy);
    const std::string styles = StyleExpression(item, statement);
    if (!styles.empty()) line += ", " + styles;
    out += line + "\n";
  }
  out += "END\n";
  return out;
}

}  // namespace rcscript
