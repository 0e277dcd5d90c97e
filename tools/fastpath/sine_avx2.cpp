// Compiled with -mavx2 -mfma.
#include "sine_variants.h"
#include "vector_sine.h"

double vectorSineAvx2(double x) {
  __m256d v[1] = {_mm256_set1_pd(x)};
  vectorSines<Avx2>(v);
  return _mm256_cvtsd_f64(v[0]);
}
