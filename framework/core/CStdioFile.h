// The framework's text file: a CFile read line by line with the C library's text-mode rules.
#pragma once

#include <memory>
#include <string_view>

#include "framework/core/CFile.h"
#include "framework/core/KeptLineReader.h"
#include "framework/core/LineReader.h"

class CStdioFile : public CFile {
public:
  CStdioFile() = default;
  ~CStdioFile() override;

  // Text mode unless typeBinary is given, as the platform's default translation is text.
  BOOL Open(LPCTSTR fileName, UINT openFlags) override;
  void Close() override;

  // The next line without its line end (see fw::LineReader for the rules); FALSE and an empty
  // string at the end of the file. Every byte is kept, NUL included.
  BOOL ReadString(CString& line);
  // The same line as a view into the reader's buffer, valid until the next read; for readers of
  // large files that must not copy each line.
  BOOL ReadLine(std::string_view& line) {
    if (m_reader == nullptr || !m_reader->Next(line)) {
      line = {};
      return FALSE;
    }
    return TRUE;
  }
  // The rest of the file read into `block` after what it holds, its lines found there by the
  // same rules (see fw::KeptLineReader): for a reader that keeps most of a large file's text.
  // It reads from where the file is and replaces the line-by-line calls above; the file must
  // stay open while it is used.
  fw::KeptLineReader KeepLines(fw::PageBuffer& block) {
    return fw::KeptLineReader(Descriptor(), block, m_mode);
  }

private:
  std::unique_ptr<fw::LineReader> m_reader;
  fw::LineReader::Mode m_mode = fw::LineReader::Mode::Text;
};
