// How much of a picture file the readers keep, so that no file, however large or strange, costs
// more memory or time than its pictures are worth. Lines are cut at CStdioFile::kMaxLine (1 MB).
#pragma once

#include <cstddef>

// A picture file larger than 256 MB cannot be loaded: it counts as one that cannot be opened.
constexpr unsigned long long kMaxMojieFileBytes = 256ull << 20;
// A picture whose text passes 16 MB, or that holds a line longer than 1 MB, is skipped.
constexpr std::size_t kMaxMojieTextBytes = std::size_t{16} << 20;
