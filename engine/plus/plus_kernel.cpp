#include "plus_kernel.h"

#if defined(ORBIVANE_PLUS_AVX2)
// False, with nothing done, where onStackOf32 asks for a stack pointer that is
// a multiple of 32 bytes in the kernel and it is not (see runChunkAny).
bool runPlusChunkAvx2(const KernelChunk& chunk, double* positions, bool onStackOf32);
#endif

namespace {

// Vectors side by side in the kernel's loops: as many as the registers hold
// (eight on i686, sixteen on x86_64) with few spills.
#if defined(__x86_64__)
constexpr int kSse2Wide = 8;
#else
constexpr int kSse2Wide = 2;
#endif
constexpr int kScalarWide = 4;

}  // namespace

// The caller makes its vector part a multiple of this number, as the kernel's loops step by whole
// lanes.
int plusIsaLanes(PlusIsa isa) {
  switch (isa) {
    case PlusIsa::kAvx2:
      return 4;
    case PlusIsa::kSse2:
      return 2;
    default:
      return 1;
  }
}

bool plusIsaSupported(PlusIsa isa) {
  switch (isa) {
    case PlusIsa::kScalar:
      return true;
#if defined(__SSE2__)
    case PlusIsa::kSse2:
      return true;
#endif
#if defined(ORBIVANE_PLUS_AVX2)
    case PlusIsa::kAvx2:
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2");
#endif
    default:
      return false;
  }
}

PlusIsa bestPlusIsa() {
  if (plusIsaSupported(PlusIsa::kAvx2)) return PlusIsa::kAvx2;
  if (plusIsaSupported(PlusIsa::kSse2)) return PlusIsa::kSse2;
  return PlusIsa::kScalar;
}

void runPlusChunk(PlusIsa isa, const KernelChunk& chunk, double* positions) {
  switch (isa) {
#if defined(ORBIVANE_PLUS_AVX2)
    case PlusIsa::kAvx2:
#if defined(_WIN32) && defined(__x86_64__)
      if (runPlusChunkAvx2(chunk, positions, true)) return;
      {
        // 16 bytes further down the stack the kernel finds the other phase.
        volatile char* const shift = static_cast<char*>(__builtin_alloca(16));
        shift[0] = 0;
      }
#endif
      runPlusChunkAvx2(chunk, positions, false);
      return;
#endif
#if defined(__SSE2__)
    case PlusIsa::kSse2:
      runChunkAny<Sse2, kSse2Wide>(chunk, positions);
      return;
#endif
    default:
      runChunkAny<ScalarLane, kScalarWide>(chunk, positions);
      return;
  }
}

void plusLfoTerms(const KernelChunk& chunk, int frame, const double* values, float* terms) {
  const KernelPan& pan = chunk.pan;
  const double f = static_cast<double>(frame);
  double a[kNumLfos], magnitudes = 0.0;
  for (int k = 0; k < kNumLfos; ++k) {
    a[k] = ramped<ScalarLane, true>(pan.amplitude[k], f);
    magnitudes = k == 0 ? ScalarLane::abs(a[0]) : magnitudes + ScalarLane::abs(a[k]);
  }
  const double scale = ramped<ScalarLane, true>(pan.depth, f) / ScalarLane::max(magnitudes, 1.0);
  for (int k = 0; k < kNumLfos; ++k) terms[k] = static_cast<float>(a[k] * values[k] * scale);
}
