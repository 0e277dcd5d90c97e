// The Plus kernel for processors with AVX2, chosen at run time. Compiled with
// -mavx2 alone: no fused multiply-add, so its lanes keep the scalar bits.
#include "plus_kernel.h"

// Vectors side by side: eight where sixteen registers hold them with the
// constants; i686 has eight registers, and a second vector spills there.
#if defined(__x86_64__)
constexpr int kAvx2Wide = 8;
#else
constexpr int kAvx2Wide = 1;
#endif

bool runPlusChunkAvx2(const KernelChunk& chunk, double* positions, bool onStackOf32) {
  return runChunkAny<Avx2, kAvx2Wide>(chunk, positions, onStackOf32);
}
