// Compiled with -mavx2 -mfma.
#include "sine_variants.h"
#include "vector_sine.h"

double vectorSineAvx2(double x) { return _mm256_cvtsd_f64(vectorSine<Avx2>(_mm256_set1_pd(x))); }
