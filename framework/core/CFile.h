// The framework's file, opened for reading only: the system reads picture files and tests that
// the files of its list open, and writes nothing through it.
#pragma once

#include "framework/core/CFileException.h"
#include "framework/core/CString.h"
#include "framework/core/Types.h"

#include "platform/Files.h"

class CFile {
public:
  // The platform's flag values. On Windows the share modes are the platform's (no share mode is
  // exclusive); POSIX has none, so there a readable file opens whatever another program does.
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyNone = 0x0040,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };

  CFile() = default;
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Fails for an empty name, a file that is missing or unreadable, and for anything that is not
  // a plain file (a directory, a pipe that would block, a device without end). Any write mode
  // fails: the framework only reads. On failure `pError`, when given, says why.
  virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* pError = nullptr);
  virtual void Close();
  BOOL IsOpen() const { return m_file != fw::kNoFile; }
  // Up to `count` bytes from the current position; the count read, 0 at the end of the file, on
  // a read error and when not open.
  UINT Read(void* buffer, UINT count);
  // The file's size in bytes now (0 when not open); it may change while the file is read.
  ULONGLONG GetLength() const;

  // The name as it was opened, and the file name without its directory as the user sees it.
  CString GetFilePath() const { return m_path; }
  CString GetFileName() const;
  // The file name as text. POSIX names are UTF-8 bytes, the framework's texts code page 932, so a
  // name that is valid UTF-8 is converted ('?' for a character code page 932 lacks); other bytes
  // stay as they are. Windows names are in the ANSI code page already.
  CString GetDisplayName() const;

protected:
  UINT OpenedFlags() const { return m_flags; }

private:
  // Each platform's: opens an existing plain file for reading with the share mode the flags ask
  // for, or gives the cause and the system's error number.
  BOOL OpenForReading(LPCTSTR fileName, UINT openFlags, int& cause, LONG& osError);
  fw::FileHandle m_file = fw::kNoFile;
  UINT m_flags = 0;
  CString m_path;
};
