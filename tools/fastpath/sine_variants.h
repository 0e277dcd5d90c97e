// The fast path's vector sine on one double, in each variant, for measuring.
#pragma once

double vectorSineSse2(double x);
double vectorSineAvx2(double x);  // only where the processor has AVX2 and FMA
