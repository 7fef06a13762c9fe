// The text forms of the settings file's values: booleans, numbers and the ";"-ended file list.
#pragma once

#include "framework/core/CString.h"
#include "framework/core/CStringArray.h"
#include "framework/core/Types.h"

// True only for "TRUE" in any letter case; anything else, "1" included, is false.
BOOL ParseBool(LPCTSTR text);
// "True" or "False".
LPCTSTR BoolText(BOOL value);

// A number as written: signed decimal ("%d").
CString IntText(int value);

// Appends the entries of a "Filez" value to `files`: each ";" ends one entry (an empty entry
// counts), and whatever follows the last ";" is not an entry.
void SplitFileList(LPCTSTR text, CStringArray& files);
// Every path followed by ";", the last one too: a and b give "a;b;"; no file gives "".
CString FileListText(const CStringArray& files);
// Whether the list can store `path` so that it reads back as itself: not when the path holds the
// separator ';', nor a line feed or carriage return, which would end the settings file's line.
bool FileListCanHold(const CString& path);
