// The picture file reading rules, which CMojieWnd::LoadMojieFile applies to fill the show's
// picture list.
#pragma once

#include "framework/core/Types.h"
#include "mojie/MojieList.h"

// Replaces the list's content with the pictures of the file at `path`, each between a
// "[MojieName=" line and an "[END]" line, with the attribute lines in force before it. A file
// that cannot be opened gives the two built-in pictures (A, then B, default attributes); a file
// without a complete picture gives an empty list; a last picture without "[END]" is dropped.
void ReadMojieFile(LPCTSTR path, MojieList& list);
