// Line-by-line reading of an open file.
#include "framework/core/CStdioFile.h"

// Reads lines through a reader set on the descriptor that `CFile` opens. `Open` builds it in text
// or binary mode, and `Close` drops it before the descriptor goes.
CStdioFile::~CStdioFile() { CStdioFile::Close(); }

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags) {
  Close();
  if (!CFile::Open(fileName, openFlags)) return FALSE;
  auto mode = (openFlags & typeBinary) != 0 ? fw::LineReader::Mode::Binary : fw::LineReader::Mode::Text;
  m_mode = mode;
  m_reader = std::make_unique<fw::LineReader>(Descriptor(), mode);
  return TRUE;
}

void CStdioFile::Close() {
  m_reader.reset();
  CFile::Close();
}

BOOL CStdioFile::ReadString(CString& line) {
  std::string_view view;
  if (!ReadLine(view)) {
    line.Empty();
    return FALSE;
  }
  // The view points into the reader's buffer, so the line is copied.
  line = CString(view);
  return TRUE;
}
