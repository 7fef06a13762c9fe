// Which vector instructions the stretch uses: the best this processor has, or fewer when the
// environment variable GRAVNEL_STRETCH_VECTORS names a lower level ("sse2", "avx2"), so that
// each path can be checked, and compared, on a machine that has the next one too.
#pragma once

namespace fw {

enum class StretchVectors { Sse2, Avx2, Avx512 };

// Asked once per process.
StretchVectors StretchVectorsInUse();

}  // namespace fw
