// The picture file reading rules, which CMojieWnd::LoadMojieFile applies to fill the show's
// picture list.
#pragma once

#include "framework/core/CArray.h"
#include "framework/core/CString.h"
#include "framework/core/CStringArray.h"
#include "framework/core/Types.h"
#include "mojie/MojieInfo.h"

// Replaces the two arrays' entries with the pictures of the file at `path`, each between a
// "[MojieName=" line and an "[END]" line, with the attribute lines in force before it. A file
// that cannot be opened gives the two built-in pictures (A, then B, default attributes); a file
// without a complete picture gives empty arrays; a last picture without "[END]" is dropped.
// The result says why the file gave no picture of its own, and what the show does instead
// ("cannot be opened (...): ..."); it is empty when the file gave pictures.
// A name ending in ".mlt" or ".ast" is a collection file and is read as CollectionReader.h says.
// The encoding is decided once for the whole file: `*pUtf8` is TRUE when the texts are UTF-8 (a
// byte-order mark, which is dropped, or valid UTF-8 throughout with a three-byte sequence) and
// FALSE when they are code page 932, as every other file and the built-in pictures are.
// The limits of mojie/MojieLimits.h apply; a file beyond them, or a load that runs out of memory,
// gives the built-in pictures as a file that cannot be opened does.
CString ReadMojieFile(LPCTSTR path, CStringArray& texts, CArray<MojieInfo>& infos, BOOL* pUtf8 = nullptr);
