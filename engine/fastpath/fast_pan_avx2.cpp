// The fast pan stages for processors with AVX2 and FMA, chosen at run time.
// Compiled with -mavx2 -mfma: it must call no function that baseline code
// shares, so it includes only the stage templates, all of internal linkage.
#include "fast_pan_kernel.h"

extern const FastKernels kAvx2FastKernels;
const FastKernels kAvx2FastKernels = fastKernels<Avx2>();
