// The slide show: sequencing of files and pictures, and the drawing of one picture.
#include "saver/MojieWnd.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "framework/core/CRuntime.h"
#include "framework/core/Diagnostic.h"
#include "mojie/MojieFileReader.h"
#include "saver/MojieScale.h"
#include "settings/LoadSettings.h"

namespace {

// "ＭＳ Ｐゴシック" in code page 932: the face the pictures were drawn for. The text engine maps
// it to a font with the same widths, so the art keeps its alignment.
constexpr LPCSTR kMojieFace = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
constexpr int kMojiePointTenths = 120;

int Clamped(std::int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

}  // namespace

BEGIN_MESSAGE_MAP(CMojieWnd, CSaverWnd)
  ON_MESSAGE(WM_HOSTRESTART, OnHostRestart)
  ON_MESSAGE(WM_DISPLAYCHANGE, OnDisplayChange)
END_MESSAGE_MAP()

CMojieWnd::CMojieWnd()
    : m_texts(), m_infos(), m_nPicture(0), m_nElapsed(0), m_nLimit(0), m_fZoom(0.0f), m_settings(), m_nFile(0),
      m_bUtf8(FALSE), m_reported(), m_reportedLarge(), m_overrides() {}

BOOL CMojieWnd::CreateSaver() {
  const BOOL created = CSaverWnd::CreateSaver();
  ResetShow();
  return created;
}

void CMojieWnd::ResetShow() {
  LoadSettings(m_settings);
  ApplyOverrides(m_overrides, m_settings);
  if (m_settings.random) ShuffleFiles();
  m_nFile = -1;
  m_nPicture = 0;
  m_nElapsed = 0;
  m_nLimit = 0;
}

LRESULT CMojieWnd::OnHostRestart(WPARAM, LPARAM) {
  ResetShow();
  m_texts.RemoveAll();
  m_infos.RemoveAll();
  return 0;
}

LRESULT CMojieWnd::OnDisplayChange(WPARAM, LPARAM) {
  // The picture last drawn is the one before m_nPicture; it is drawn again and stays its time.
  if (m_nPicture > 0 && m_nPicture <= m_texts.GetSize()) {
    --m_nPicture;
    m_nElapsed = m_nLimit;
    Tick();
  }
  return 0;
}

void CMojieWnd::ShuffleFiles() {
  CStringArray& files = m_settings.files;
  const int n = files.GetSize();
  crt::srand(static_cast<unsigned>(crt::time(nullptr)));
  // The removals and insertions move positions, which are plain integers; the strings then move
  // once each. On the strings themselves a list of 16,000 files took most of a second.
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[i] = i;
  for (int i = 0; i < n; ++i) {
    const int entry = order[i];
    const int at = crt::rand() % n;  // counted in the list after the removal
    if (at > i) std::memmove(&order[i], &order[i + 1], sizeof(int) * static_cast<std::size_t>(at - i));
    else if (at < i) std::memmove(&order[at + 1], &order[at], sizeof(int) * static_cast<std::size_t>(i - at));
    order[at] = entry;
  }
  CStringArray shuffled;
  for (int i = 0; i < n; ++i) shuffled.Add(std::move(files[order[i]]));
  files = std::move(shuffled);
}

void CMojieWnd::LoadMojieFile(LPCTSTR path) {
  m_nPicture = 0;
  m_nElapsed = 0;
  m_nLimit = 0;
  m_fZoom = 1.0f;
  const CString trouble = ReadMojieFile(path, m_texts, m_infos, &m_bUtf8);
  // One line per file and run: the show goes round its files many times. An empty path is the
  // show without files, which has nothing to report.
  if (trouble.IsEmpty() || path == nullptr || path[0] == '\0') return;
  for (int i = 0; i < m_reported.GetSize(); ++i)
    if (m_reported[i] == path) return;
  m_reported.Add(path);
  AfxDiagnostic(CString("gravnel: picture file \"") + path + "\" " + trouble);
}

void CMojieWnd::ReportTooLarge(int width, int height) {
  if (m_nFile < 0 || m_nFile >= m_settings.files.GetSize()) return;
  const CString& path = m_settings.files[m_nFile];
  for (int i = 0; i < m_reportedLarge.GetSize(); ++i)
    if (m_reportedLarge[i] == path) return;
  m_reportedLarge.Add(path);
  CString line;
  line.Format("gravnel: picture file \"%s\" holds a picture too large to draw (%d x %d pixels): its "
              "background is shown instead",
              static_cast<LPCTSTR>(path), width, height);
  AfxDiagnostic(line);
}

void CMojieWnd::Tick() {
  // A preview whose files hold no picture never asks for a device context, so it would never
  // notice that its host window is gone and would run on as an orphan. Ask the window system on
  // every tick; the device-context failure below still ends the show as well.
  if (m_hHost != 0) {
    RECT host;
    if (!::GetClientRect(m_hHost, &host)) {
      PostMessage(WM_CLOSE);
      return;
    }
  }

  if (m_nElapsed < m_nLimit) {
    ++m_nElapsed;
    return;
  }
  if (m_nPicture >= m_texts.GetSize()) {
    ++m_nFile;
    if (m_nFile >= m_settings.files.GetSize()) {
      m_nFile = 0;
      if (m_settings.random) ShuffleFiles();
    }
    if (m_nFile < m_settings.files.GetSize()) LoadMojieFile(m_settings.files[m_nFile]);
    else LoadMojieFile("");
  }
  if (m_texts.GetSize() > 0) {
    const CString text = m_texts[m_nPicture];
    HDC hdc = ::GetDC(m_hHost);
    if (hdc == nullptr) {
      PostMessage(WM_CLOSE);
    } else {
      m_fZoom = m_infos[m_nPicture].zoom;
      CFont font;
      font.CreatePointFont(kMojiePointTenths, kMojieFace, nullptr, m_bUtf8);
      CDC dc;
      dc.Attach(hdc);
      CFont* oldFont = dc.SelectObject(&font);
      DrawMojie(&dc, text);
      dc.SelectObject(oldFont);
      dc.Detach();
      ::ReleaseDC(m_hHost, hdc);
      m_nElapsed = 0;
      m_nLimit = m_settings.fixedTime ? m_settings.fixedTimeCount : m_infos[m_nPicture].time;
      font.DeleteObject();
    }
  }
  ++m_nPicture;
}

void CMojieWnd::DrawMojie(CDC* pDC, CString text) {
  CDC memDC;
  memDC.CreateCompatibleDC(pDC);

  // Lines end with a line feed; bytes after the last one are not part of a line.
  int maxWidth = 0;
  int lineHeight = 0;
  std::int64_t lineCount = 0;
  const char* bytes = text.View().data();
  for (int start = 0;;) {
    const int lf = text.Find('\n', start);
    if (lf < 0) break;
    // Through the CDC, which reads the line as the selected font says (UTF-8 or code page 932).
    const SIZE extent = pDC->GetTextExtent(bytes + start, lf - start);
    if (extent.cx > maxWidth) maxWidth = extent.cx;
    if (extent.cy > lineHeight) lineHeight = extent.cy;
    ++lineCount;
    start = lf + 1;
  }
  const int width = maxWidth;
  const int height = Clamped(lineHeight * lineCount);

  // A bitmap beyond the platform's limit is not had: the picture then shows as its cleared area.
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pDC, width, height);
  CBitmap* oldBitmap = memDC.SelectObject(&bitmap);
  if (bitmap.GetSafeHandle() == nullptr && width > 0 && height > 0) ReportTooLarge(width, height);

  const MojieInfo& info = m_infos[m_nPicture];
  const COLORREF textColor = info.colorReverse ? info.backColor : info.foreColor;
  const COLORREF backColor = info.colorReverse ? info.foreColor : info.backColor;
  memDC.SetTextColor(textColor);
  memDC.SetBkColor(backColor);

  CFont font;
  font.CreatePointFont(kMojiePointTenths, kMojieFace, nullptr, m_bUtf8);
  CFont* oldFont = memDC.SelectObject(&font);

  RECT client{};
  std::int64_t left = 0, top = 0, areaWidth, areaHeight;
  if (m_hHost != 0) {
    ::GetClientRect(m_hHost, &client);
    areaWidth = client.right;
    areaHeight = client.bottom;
    pDC->FillSolidRect(0, 0, client.right, client.bottom, backColor);
  } else {
    ::GetClientRect(GetSafeHwnd(), &client);
    areaWidth = client.right;
    areaHeight = client.bottom;
    pDC->FillSolidRect(0, 0, client.right, client.bottom, backColor);
    if (m_settings.margin) {
      // Hand-edited margins can be anything: the sums are formed in 64 bits.
      left = m_settings.leftMargin;
      top = m_settings.topMargin;
      areaWidth -= std::int64_t{m_settings.leftMargin} + m_settings.rightMargin;
      areaHeight -= std::int64_t{m_settings.topMargin} + m_settings.bottomMargin;
    }
  }

  memDC.FillSolidRect(0, 0, width, height, backColor);
  RECT textRect{0, 0, width, height};
  memDC.DrawText(text, &textRect, 0);

  MojieScaleRules rules;
  rules.zoomEffect = m_settings.zoomEffect;
  rules.zooming = m_settings.zooming;
  rules.zoomLevel = m_settings.zoomLevel;
  rules.shrink = m_settings.shrink;
  rules.maximize = m_settings.maximize;
  // Areas beyond 32 bits cannot come from a screen; only margins make them negative.
  const MojiePlacement place =
      areaWidth <= 0 || areaHeight <= 0
          ? MojiePlacement{}
          : PlaceMojie(rules, m_fZoom, width, height, Clamped(left), Clamped(top), Clamped(areaWidth),
                       Clamped(areaHeight));
  if (place.draw && bitmap.GetSafeHandle() != nullptr)
    pDC->StretchBlt(place.x, place.y, place.width, place.height, &memDC, 0, 0, width, height, SRCCOPY);

  memDC.SelectObject(oldFont);
  memDC.SelectObject(oldBitmap);
  memDC.DeleteDC();
  font.DeleteObject();
  bitmap.DeleteObject();
}
