/*
 * Converts control values between normalised and port units and derives port symbols, with
 * exactPortValueOf searching for a float that survives the trip back through normalisedOf.
 */
#include "lv2_ports.h"

#include <cctype>
#include <cmath>

float portValueOf(const ControlPort& port, float normalised) {
  return static_cast<float>(port.offset + port.scale * static_cast<double>(normalised));
}

float normalisedOf(const ControlPort& port, float portValue) {
  return static_cast<float>((static_cast<double>(portValue) - port.offset) / port.scale);
}

namespace {

// Tells 0.0 from -0.0, which == alone takes as equal; a NaN matches nothing.
bool sameBits(float a, float b) { return a == b && std::signbit(a) == std::signbit(b); }

}  // namespace

float exactPortValueOf(const ControlPort& port, float normalised) {
  const float nearest = portValueOf(port, normalised);
  if (!std::isfinite(nearest)) return nearest;
  constexpr int kSteps = 8;  // floats either side
  float below = nearest;
  float above = nearest;
  // Steps outwards one float at a time, so the closest match wins, the upper one on a tie.
  for (int i = 0; i <= kSteps; ++i) {
    if (sameBits(normalisedOf(port, above), normalised)) return above;
    if (sameBits(normalisedOf(port, below), normalised)) return below;
    above = std::nextafter(above, INFINITY);
    below = std::nextafter(below, -INFINITY);
  }
  return nearest;
}

float portMinimum(const ControlPort& port) { return portValueOf(port, 0.0f); }
float portMaximum(const ControlPort& port) { return portValueOf(port, 1.0f); }

// A run of other characters becomes one '_', dropped at either end: "Low  Cut (Hz)" gives
// low_cut_hz.
std::string portSymbol(const ControlPort& port) {
  std::string symbol;
  bool gap = false;
  for (const char* c = port.name; *c; ++c) {
    const unsigned char u = static_cast<unsigned char>(*c);
    if (std::isalnum(u)) {
      if (gap && !symbol.empty()) symbol += '_';
      symbol += static_cast<char>(std::tolower(u));
      gap = false;
    } else {
      gap = true;
    }
  }
  // An LV2 symbol cannot start with a digit: "2nd Tap" gives p_2nd_tap.
  if (symbol.empty() || std::isdigit(static_cast<unsigned char>(symbol[0]))) symbol.insert(0, "p_");
  return symbol;
}
