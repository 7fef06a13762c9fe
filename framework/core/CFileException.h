// Why a file did not open, as CFile::Open reports it when given one of these.
#pragma once

#include "framework/core/CString.h"
#include "framework/core/Types.h"

class CFileException {
public:
  // The platform's causes, of which opening for reading gives these (the last three on Windows).
  enum Cause {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    sharingViolation = 11,
    lockViolation = 12,
  };

  int m_cause = none;
  // The system's error number (errno, or GetLastError on Windows), 0 when it reported none.
  LONG m_lOsError = 0;
  CString m_strFileName;

  // The reason as a short text ("No such file or directory"), cut to nMaxError bytes with its
  // terminator; FALSE when there is no reason to give.
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError) const;
};
