// The framework's text file: a CFile read line by line with the C library's text-mode rules.
// Memory stays bounded whatever the file: lines are cut at kMaxLine (1 MB) and no more is read
// than the file's size when it was opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/core/CFile.h"

class CStdioFile : public CFile {
public:
  CStdioFile() = default;
  ~CStdioFile() override;

  // Text mode unless typeBinary is given, as the platform's default translation is text.
  BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* pError = nullptr) override;
  void Close() override;

  // The next line without its line end; FALSE and an empty string at the end of the file. In
  // text mode CR LF or LF ends a line, a CR not followed by LF stays in the line and a byte 0x1A
  // ends the file; binary mode splits at LF only. A last line without an end counts; every other
  // byte is kept, NUL included. The string's storage is reused from line to line. A line longer
  // than kMaxLine gives its first kMaxLine bytes, LineWasCut() is then true, and the rest of it
  // is read past without being kept.
  BOOL ReadString(CString& line);
  BOOL LineWasCut() const { return m_cut; }
  // Reading stopped early because the process was asked to end (SIGTERM waiting), so that the
  // message loop gets to it within a block's read. Never on Windows, which ends a process unasked.
  BOOL WasInterrupted() const { return m_interrupted; }

  // The longest line kept: a megabyte, far beyond any line of text art.
  static constexpr std::size_t kMaxLine = 1 << 20;

  // Bytes read at a time: small enough that a block the kernel has just copied in is still in
  // the core's cache while its lines are split and copied out. A longer line grows the buffer.
  static constexpr std::size_t kBlockSize = 128 << 10;

private:
  // The offset of the next LF (or, in text mode, 0x1A) not yet handed out, or m_end.
  std::size_t FindStop();
  // Keeps the unfinished line, makes room and reads one more block; false when nothing came.
  bool Fill();

  std::unique_ptr<char[]> m_buffer;
  std::size_t m_capacity = 0;
  std::size_t m_begin = 0;  // first byte of the line being read
  std::size_t m_scan = 0;   // end of the bytes searched for line ends
  std::size_t m_end = 0;    // end of the bytes read
  // The line ends not yet handed out of the 64 bytes at m_window, one bit each, so that one
  // vector compare serves every short line it holds.
  std::size_t m_window = 0;
  std::uint64_t m_mask = 0;
  bool m_text = true;
  bool m_wide = false;  // AVX2 scan
  bool m_eof = false;
  bool m_cut = false;
  bool m_interrupted = false;
  // Bytes still to read: the file's size when it was opened. A file that grows is read as it
  // was, and a /proc file, which says it is empty however much it would give, reads as empty.
  unsigned long long m_left = 0;
};
