#include "sine_variants.h"
#include "vector_sine.h"

double vectorSineSse2(double x) { return _mm_cvtsd_f64(vectorSine<Sse2>(_mm_set1_pd(x))); }
