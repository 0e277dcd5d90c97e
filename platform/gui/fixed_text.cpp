/*
 * Formats a double with two decimals, rounding halves away from zero by integer arithmetic on the
 * exact binary value, then copies the text into the caller's buffer, cut to fit. NaN and the
 * infinities become words.
 */
#include <cmath>
#include <cstdio>
#include <cstring>

#include "gui/controls.h"

namespace gui {

void formatFixed2(double value, char* text, size_t size) {
  if (!text || size == 0) return;
  char out[64];
  if (std::isnan(value)) {
    std::strcpy(out, "nan");
  } else if (std::isinf(value)) {
    std::strcpy(out, value < 0 ? "-inf" : "inf");
  } else {
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    uint64_t hundredths = 0;
    bool exact = true;
    if (magnitude < 0x1p52) {
      // magnitude = m * 2^-shift exactly; round m * 100 / 2^shift in integers.
      int exponent = 0;
      const double fraction = std::frexp(magnitude, &exponent);
      const uint64_t m = static_cast<uint64_t>(std::ldexp(fraction, 53));
      // A magnitude below 2^52 keeps shift at 1 or more, so shift - 1 stays valid. 0.125 gives m =
      // 2^52 and shift = 55: 12 with a rest of exactly half, so 13.
      const int shift = 53 - exponent;
      const uint64_t scaled = m * 100;  // below 2^60
      // From 64 on the value is below 2^-11, which rounds to zero, and shifting a 64-bit number
      // that far is undefined.
      if (shift < 64) {
        hundredths = scaled >> shift;
        const uint64_t rest = scaled & ((uint64_t{1} << shift) - 1);
        if (rest >= (uint64_t{1} << (shift - 1))) ++hundredths;
      }
    } else if (magnitude < 0x1p63 / 100) {
      hundredths = static_cast<uint64_t>(magnitude) * 100;  // a whole number already
    } else {
      exact = false;
    }
    if (exact) {
      char digits[32];
      int n = 0;
      // At least three digits, lowest first: 5 hundredths become 0.05.
      for (uint64_t q = hundredths; n < 3 || q; q /= 10) digits[n++] = static_cast<char>('0' + q % 10);
      char* p = out;
      if (negative) *p++ = '-';
      while (n > 2) *p++ = digits[--n];
      *p++ = '.';
      *p++ = digits[1];
      *p++ = digits[0];
      *p = 0;
    } else {
      // Whole numbers of 19 digits and more: no rounding left to decide.
      std::snprintf(out, sizeof out, "%.2f", value);
    }
  }
  std::strncpy(text, out, size - 1);
  text[size - 1] = 0;
}

}  // namespace gui
