// The slide-show window: reads the settings, walks the picture files and their pictures tick by
// tick, and draws each picture scaled onto the screen or into the preview host window.
#pragma once

#include "framework/core/CArray.h"
#include "framework/core/CString.h"
#include "framework/core/CStringArray.h"
#include "framework/gdi/CDC.h"
#include "framework/wnd/WindowFunctions.h"
#include "mojie/MojieInfo.h"
#include "saver/SaverWnd.h"
#include "saver/ShowOverrides.h"
#include "settings/SaverSettings.h"

class CMojieWnd : public CSaverWnd {
public:
  CMojieWnd();

  CStringArray m_texts;                  // picture texts of the current file
  CArray<MojieInfo> m_infos;             // their attributes, always as many
  int m_nPicture;                        // index of the next picture to draw
  int m_nElapsed;                        // ticks counted since the current picture was drawn
  int m_nLimit;                          // ticks the current picture stays after its drawing tick
  float m_fZoom;                         // zoom of the picture being drawn
  SaverSettings m_settings;              // m_settings.files is the show's own file list
  int m_nFile;                           // index of the file whose pictures are in the list
  BOOL m_bUtf8;                          // the current file's texts are UTF-8, not code page 932
  CStringArray m_reported;               // files whose trouble was written to standard error
  CStringArray m_reportedLarge;          // files with a picture too large to draw, reported so
  ShowOverrides m_overrides;             // the command line's, over the settings of every ResetShow

  BOOL CreateSaver() override;
  void Tick() override;

  void ResetShow();
  void ShuffleFiles();
  void LoadMojieFile(LPCTSTR path);
  void DrawMojie(CDC* pDC, CString text);
  // One line on standard error per file, for a picture whose bitmap cannot be had.
  void ReportTooLarge(int width, int height);

protected:
  // A screen-saver host asked for the show from its beginning (xsecurelock, when its prompt
  // closes): the first file's first picture comes on the next tick.
  afx_msg LRESULT OnHostRestart(WPARAM wParam, LPARAM lParam);
  // The screen under the show changed (another output holds it now): the picture on it is drawn
  // again at once, for the new size.
  afx_msg LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
