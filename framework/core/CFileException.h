// Why a file did not open, as CFile::Open reports it when given one of these.
#pragma once

#include "framework/core/CString.h"
#include "framework/core/Types.h"

class CFileException {
public:
  // The platform's causes, of which opening for reading gives these.
  enum Cause { none = 0, genericException = 1, fileNotFound = 2, badPath = 3, accessDenied = 5, invalidFile = 6 };

  int m_cause = none;
  LONG m_lOsError = 0;  // the system's error number, 0 when the system reported none
  CString m_strFileName;

  // The reason as a short text ("No such file or directory"), cut to nMaxError bytes with its
  // terminator; FALSE when there is no reason to give.
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError) const;
};
