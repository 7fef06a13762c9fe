// Which vector instructions the framework's wide loops (fills, stretches, line scans) use: the
// best this processor has, or fewer when GRAVNEL_VECTORS names a lower level ("sse2"), so that
// every path can be checked, and compared, on a machine that has the wider one too.
#pragma once

namespace fw {

enum class VectorLevel { Sse2, Avx2 };

// Asked once per process.
VectorLevel VectorLevelInUse();

}  // namespace fw
