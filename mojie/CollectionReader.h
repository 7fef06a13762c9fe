// The collection files that text-art editors write, read into pictures: MLT, whose pictures are
// separated by "[SPLIT]" lines, and AST, whose pictures each follow an "[AA][title]" line.
#pragma once

#include "framework/core/CArray.h"
#include "framework/core/CStdioFile.h"
#include "framework/core/CString.h"
#include "framework/core/CStringArray.h"
#include "framework/core/Types.h"
#include "mojie/MojieInfo.h"

enum class CollectionFormat { kNone, kMlt, kAst };

// The format a file's name gives: ".mlt" or ".ast" at its end, in any letter case; kNone for
// every other name, which is a picture file of the show's own form.
CollectionFormat CollectionFormatOf(LPCTSTR path);

// Replaces the two arrays' entries with the pictures of the open `file`, each with the default
// attributes. A picture is its lines without the separator or title line, its leading and
// trailing empty lines dropped; a picture without a line left is skipped. A separator ("[SPLIT]")
// may be followed by spaces and tabs and is matched in its letter case; a title line is any line
// that begins with "[AA][" (the title itself is ignored); lines before an AST file's first title
// line belong to no picture. A UTF-8 byte order mark before the first line is not part of it.
// The encoding and the limits are those of every picture file (MojieFileReader.h, MojieLimits.h).
// The result says why the file gave no picture ("holds no picture: ..."), empty when it gave some.
CString ReadCollection(CStdioFile& file, CollectionFormat format, CStringArray& texts, CArray<MojieInfo>& infos,
                       BOOL* pUtf8 = nullptr);
