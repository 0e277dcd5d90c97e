// The Plus kernel for processors with AVX2, chosen at run time. Compiled with
// -mavx2 alone: no fused multiply-add, so its lanes keep the scalar bits.
#include "plus_kernel.h"

// Eight vectors side by side: sixteen registers hold them with the constants.
void runPlusChunkAvx2(const KernelChunk& chunk, double* positions) { runChunkAny<Avx2Ops, 8>(chunk, positions); }
