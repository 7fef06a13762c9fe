// The settings dialog: loads the settings, keeps the dependent controls enabled or disabled,
// edits the file list and writes every key back on OK.
#include "dialog/CSettingsDlg.h"

#include <iterator>

#include "framework/core/CFile.h"
#include "framework/core/PrivateProfile.h"
#include "framework/core/Spawn.h"
#include "framework/dlg/AfxMessageBox.h"
#include "framework/dlg/CFileDialog.h"
#include "res/SettingsDialogTemplate.h"
#include "settings/LoadSettings.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsText.h"

namespace {
BOOL WriteKey(LPCSTR key, LPCSTR value) {
  return WritePrivateProfileStringA(SettingsKeys::kSection, key, value, SettingsKeys::kProfileFile);
}
CString NumberText(UINT value) { return IntText(static_cast<int>(value)); }
CString CheckText(const CButton& box) { return BoolText(box.GetCheck() == BST_CHECKED); }

// A file name in a message: as the user knows it, with a line feed or any other control byte
// shown as \xNN rather than breaking the message's line.
CString ShownName(const CString& path) {
  const CString text = fw::PathText(path);
  CString shown;
  for (int i = 0; i < text.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      CString hex;
      hex.Format("\\x%02X", c);
      shown += hex;
    } else {
      shown += text[i];
    }
  }
  return shown;
}

// Names past this many are counted, not listed, so the message stays on the screen.
constexpr int kRefusedNamesShown = 10;

CString RefusedMessage(const CStringArray& refused) {
  CString text(refused.GetSize() == 1 ? "This file cannot be added" : "These files cannot be added");
  text += ": the settings file keeps the list on one line with ';' after each name, so a name may not "
          "hold ';', a line feed or a carriage return.\n";
  for (int i = 0; i < refused.GetSize() && i < kRefusedNamesShown; ++i) text += "\n" + ShownName(refused[i]);
  if (refused.GetSize() > kRefusedNamesShown) {
    CString more;
    more.Format("\n... and %d more", refused.GetSize() - kRefusedNamesShown);
    text += more;
  }
  return text;
}

// A number edit's exchange, followed at once by its range check.
void ExchangeNumber(CDataExchange* pDX, int nIDC, UINT& value, UINT minVal, UINT maxVal) {
  DDX_Text(pDX, nIDC, value);
  DDV_MinMaxUInt(pDX, value, minVal, maxVal);
}
}  // namespace

CSettingsDlg::CSettingsDlg(CWnd* pParent)
    : CDialog(SettingsDialogTemplate(), pParent),
      m_bMaximize(FALSE),
      m_bRandom(FALSE),
      m_bShrink(FALSE),
      m_bZoomEffect(FALSE),
      m_bZooming(FALSE),
      m_nZoomLevel(0),
      m_nFixedTimeCount(0),
      m_bFixedTime(FALSE),
      m_bMargin(FALSE),
      m_nBottomMargin(0),
      m_nLeftMargin(0),
      m_nRightMargin(0),
      m_nTopMargin(0),
      m_nSel(-1) {}

void CSettingsDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TOPMARGIN, m_editTopMargin);
  DDX_Control(pDX, IDC_RIGHTMARGIN, m_editRightMargin);
  DDX_Control(pDX, IDC_LEFTMARGIN, m_editLeftMargin);
  DDX_Control(pDX, IDC_BOTTOMMARGIN, m_editBottomMargin);
  DDX_Control(pDX, IDC_FIXEDTIMECOUNT, m_editFixedTimeCount);
  DDX_Control(pDX, IDC_FIXEDTIME, m_chkFixedTime);
  DDX_Control(pDX, IDC_ZOOMLEVEL, m_editZoomLevel);
  DDX_Control(pDX, IDC_ZOOMING, m_chkZooming);
  DDX_Control(pDX, IDC_ZOOMEFFECT, m_chkZoomEffect);
  DDX_Control(pDX, IDC_SHRINK, m_chkShrink);
  DDX_Control(pDX, IDC_RANDOM, m_chkRandom);
  DDX_Control(pDX, IDC_MAXIMIZE, m_chkMaximize);
  DDX_Control(pDX, IDC_UP, m_btnUp);
  DDX_Control(pDX, IDC_PREVIEW, m_btnPreview);
  DDX_Control(pDX, IDC_DOWN, m_btnDown);
  DDX_Control(pDX, IDC_DELETE, m_btnDelete);
  DDX_Control(pDX, IDC_ADD, m_btnAdd);
  DDX_Control(pDX, IDC_FILES, m_lstFiles);
  DDX_Check(pDX, IDC_MAXIMIZE, m_bMaximize);
  DDX_Check(pDX, IDC_RANDOM, m_bRandom);
  DDX_Check(pDX, IDC_SHRINK, m_bShrink);
  DDX_Check(pDX, IDC_ZOOMEFFECT, m_bZoomEffect);
  DDX_Check(pDX, IDC_ZOOMING, m_bZooming);
  ExchangeNumber(pDX, IDC_ZOOMLEVEL, m_nZoomLevel, 1, 999);
  ExchangeNumber(pDX, IDC_FIXEDTIMECOUNT, m_nFixedTimeCount, 1, 9999);
  DDX_Check(pDX, IDC_FIXEDTIME, m_bFixedTime);
  DDX_Check(pDX, IDC_MARGIN, m_bMargin);
  ExchangeNumber(pDX, IDC_BOTTOMMARGIN, m_nBottomMargin, 0, 100);
  ExchangeNumber(pDX, IDC_LEFTMARGIN, m_nLeftMargin, 0, 100);
  ExchangeNumber(pDX, IDC_RIGHTMARGIN, m_nRightMargin, 0, 100);
  ExchangeNumber(pDX, IDC_TOPMARGIN, m_nTopMargin, 0, 100);
}

BEGIN_MESSAGE_MAP(CSettingsDlg, CDialog)
  ON_BN_CLICKED(IDC_RANDOM, UpdateControls)
  ON_BN_CLICKED(IDC_MAXIMIZE, UpdateControls)
  ON_BN_CLICKED(IDC_SHRINK, UpdateControls)
  ON_BN_CLICKED(IDC_ZOOMEFFECT, UpdateControls)
  ON_BN_CLICKED(IDC_ZOOMING, UpdateControls)
  ON_BN_CLICKED(IDC_FIXEDTIME, UpdateControls)
  ON_BN_CLICKED(IDC_MARGIN, UpdateControls)
  ON_BN_CLICKED(IDC_ADD, OnAdd)
  ON_BN_CLICKED(IDC_DELETE, OnDelete)
  ON_BN_CLICKED(IDC_PREVIEW, OnPreview)
  ON_BN_CLICKED(IDC_UP, OnUp)
  ON_BN_CLICKED(IDC_DOWN, OnDown)
  ON_LBN_SELCHANGE(IDC_FILES, OnSelchangeFiles)
END_MESSAGE_MAP()

BOOL CSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  m_files.RemoveAll();
  m_nSel = -1;

  SaverSettings settings;
  LoadSettings(settings);
  m_files.Append(settings.files);
  m_bRandom = settings.random;
  m_bMaximize = settings.maximize;
  m_bShrink = settings.shrink;
  m_bZoomEffect = settings.zoomEffect;
  m_bZooming = settings.zooming;
  // Stored numbers go into unsigned members as the platform converts them: -1 becomes
  // 4294967295, which the edit shows and the range check then refuses.
  m_nZoomLevel = static_cast<UINT>(settings.zoomLevel);
  m_bFixedTime = settings.fixedTime;
  m_nFixedTimeCount = static_cast<UINT>(settings.fixedTimeCount);
  m_bMargin = settings.margin;
  m_nTopMargin = static_cast<UINT>(settings.topMargin);
  m_nLeftMargin = static_cast<UINT>(settings.leftMargin);
  m_nRightMargin = static_cast<UINT>(settings.rightMargin);
  m_nBottomMargin = static_cast<UINT>(settings.bottomMargin);

  UpdateData(FALSE);
  UpdateControls();
  return TRUE;
}

void CSettingsDlg::UpdateControls() {
  UpdateData(TRUE);

  // Files that no longer open leave the list. The selection follows the entry it named: an
  // entry dropped before it moves it up by one, and when the selected entry itself is dropped
  // the one that moves into its place is selected (none when it was the last), as Delete does.
  // So m_nSel always names an entry of m_files or is -1, and no handler acts outside the list.
  m_lstFiles.ResetContent();
  for (int i = 0; i < m_files.GetSize();) {
    CFile file;
    if (file.Open(m_files[i], CFile::modeRead)) {
      m_lstFiles.AddString(file.GetDisplayName());
      file.Close();
      ++i;
      continue;
    }
    m_files.RemoveAt(i);
    if (i < m_nSel) --m_nSel;
    else if (i == m_nSel && m_nSel >= m_files.GetSize()) m_nSel = -1;
  }
  if (m_nSel >= m_files.GetSize()) m_nSel = -1;
  m_lstFiles.SetCurSel(m_nSel);

  m_btnDelete.EnableWindow(m_nSel >= 0);
  m_btnPreview.EnableWindow(m_nSel >= 0);
  m_btnUp.EnableWindow(m_nSel > 0);
  m_btnDown.EnableWindow(m_nSel >= 0 && m_nSel != m_files.GetSize() - 1);

  const bool maximize = m_chkMaximize.GetCheck() == BST_CHECKED;
  m_chkShrink.EnableWindow(!maximize);
  m_chkZoomEffect.EnableWindow(!maximize);
  m_chkZooming.EnableWindow(!maximize);
  m_editZoomLevel.EnableWindow(m_chkZooming.GetCheck() == BST_CHECKED && !maximize);
  m_editFixedTimeCount.EnableWindow(m_chkFixedTime.GetCheck() == BST_CHECKED);
  m_editLeftMargin.EnableWindow(m_bMargin);
  m_editTopMargin.EnableWindow(m_bMargin);
  m_editRightMargin.EnableWindow(m_bMargin);
  m_editBottomMargin.EnableWindow(m_bMargin);
}

void CSettingsDlg::OnOK() {
  if (!UpdateData(TRUE)) return;

  namespace key = SettingsKeys;
  const CString values[] = {
      FileListText(m_files),        CheckText(m_chkRandom),         CheckText(m_chkMaximize),
      CheckText(m_chkShrink),       CheckText(m_chkZoomEffect),     CheckText(m_chkZooming),
      NumberText(m_nZoomLevel),     CheckText(m_chkFixedTime),      NumberText(m_nFixedTimeCount),
      BoolText(m_bMargin),          NumberText(m_nTopMargin),       NumberText(m_nLeftMargin),
      NumberText(m_nBottomMargin),  NumberText(m_nRightMargin)};
  static_assert(std::size(values) == std::size(key::kOrder), "a value for every key, in the file's order");

  // The fourteen writes replace the file once, at the commit: a crash leaves the old settings or
  // the new ones, never a mixture.
  fw::ProfileWriteBatch batch(key::kProfileFile);
  bool written = true;
  for (std::size_t i = 0; written && i < std::size(values); ++i) written = WriteKey(key::kOrder[i], values[i]) != FALSE;
  written = written && batch.Commit() != FALSE;
  if (!written) {
    // Closing now would throw away every change while the user believes them saved. The dialog
    // stays as it is: OK again once the cause is gone, or Cancel.
    const CString reason = fw::ProfileErrorText();
    batch.Discard();
    AfxMessageBox("The settings cannot be saved to " + fw::ProfileLocation(key::kProfileFile) + ": " + reason +
                      ".\n\nYour changes are still in the dialog: OK tries again, Cancel leaves the settings "
                      "as they were.",
                  MB_ICONEXCLAMATION);
    return;
  }

  CDialog::OnOK();
}

void CSettingsDlg::OnAdd() {
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT,
                  "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|Text art collections (*.mlt;*.ast)|*.mlt;*.ast||");
  if (dlg.DoModal() != IDOK) return;

  // A name the list cannot store would come back as other names, or take the whole list with it.
  CStringArray refused;
  POSITION pos = dlg.GetStartPosition();
  while (pos) {
    const CString path = dlg.GetNextPathName(pos);
    if (!FileListCanHold(path)) {
      refused.Add(path);
      continue;
    }
    int at = m_nSel + 1;
    if (at > m_files.GetSize()) at = m_files.GetSize();
    m_files.InsertAt(at, path);
    ++m_nSel;
  }
  if (refused.GetSize() > 0) AfxMessageBox(RefusedMessage(refused), MB_ICONEXCLAMATION);
  UpdateControls();
}

void CSettingsDlg::OnDelete() {
  if (m_nSel < 0 || m_nSel >= m_files.GetSize()) return;
  m_files.RemoveAt(m_nSel);
  if (m_nSel >= m_files.GetSize()) m_nSel = -1;
  UpdateControls();
}

void CSettingsDlg::OnUp() {
  if (m_nSel <= 0 || m_nSel >= m_files.GetSize()) return;
  const CString entry = m_files[m_nSel];
  m_files.RemoveAt(m_nSel);
  m_files.InsertAt(m_nSel - 1, entry);
  --m_nSel;
  UpdateControls();
}

void CSettingsDlg::OnDown() {
  if (m_nSel < 0 || m_nSel >= m_files.GetSize() - 1) return;
  const CString entry = m_files[m_nSel];
  m_files.RemoveAt(m_nSel);
  m_files.InsertAt(m_nSel + 1, entry);
  ++m_nSel;
  UpdateControls();
}

void CSettingsDlg::OnSelchangeFiles() {
  m_nSel = static_cast<int>(m_lstFiles.SendMessage(LB_GETCURSEL));
  UpdateControls();
}

void CSettingsDlg::OnPreview() {
  // The saver is this very program. Its own image is run by the kernel's name for it, so neither
  // a search path nor a shell nor a relative argv[0] can lead to another program; "/S" is passed
  // as its own argument whatever the path holds.
  char self[4096];
  if (GetModuleFileNameA(nullptr, self, sizeof self) == 0) return;
  _spawnl(_P_WAIT, self, self, "/S", nullptr);
}
