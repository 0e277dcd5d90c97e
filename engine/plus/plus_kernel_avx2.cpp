// The Plus kernel for processors with AVX2, chosen at run time. Compiled with
// -mavx2 alone: no fused multiply-add, so its lanes keep the scalar bits.
#include "plus_kernel.h"

void runPlusChunkAvx2(const KernelChunk& chunk, double* positions) { runChunkAny<Avx2Ops>(chunk, positions); }
