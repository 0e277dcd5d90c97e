/*
 * Puts one double in both SSE2 lanes and returns the low lane's sine.
 */
#include "sine_variants.h"
#include "vector_sine.h"

double vectorSineSse2(double x) {
  __m128d v[1] = {_mm_set1_pd(x)};
  vectorSines<Sse2>(v);
  return _mm_cvtsd_f64(v[0]);
}
