/*
 * Maps values between the normalised range and physical port units, derives port symbols and
 * builds an edition's port table. The map is computed in double and rounded to float, so going
 * there and back can miss by a bit; exactPortValueOf searches the neighbouring floats for a value
 * that returns exactly. Lv2Table turns its identity's parameters into ports and keeps the array
 * its edition points to.
 */
#include "lv2_ports.h"

#include <cctype>
#include <cmath>
#include <cstring>

float portValueOf(const ControlPort& port, float normalised) {
  return static_cast<float>(port.offset + port.scale * static_cast<double>(normalised));
}

float normalisedOf(const ControlPort& port, float portValue) {
  return static_cast<float>((static_cast<double>(portValue) - port.offset) / port.scale);
}

namespace {

// Plain equality takes 0 and -0 as the same; the sign test tells them apart.
bool sameBits(float a, float b) { return a == b && std::signbit(a) == std::signbit(b); }

}  // namespace

float exactPortValueOf(const ControlPort& port, float normalised) {
  const float nearest = portValueOf(port, normalised);
  if (!std::isfinite(nearest)) return nearest;
  constexpr int kSteps = 8;  // floats either side
  float below = nearest;
  float above = nearest;
  // Round 0 tests the nearest value itself, then each round goes one float further out, the upper
  // side first, so the closest match wins.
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

std::string portSymbol(const ControlPort& port) {
  std::string symbol;
  bool gap = false;
  for (const char* c = port.name; *c; ++c) {
    const unsigned char u = static_cast<unsigned char>(*c);
    if (std::isalnum(u)) {
      // The underscore waits for the next letter or digit: runs shrink to one and none stands at
      // either end, so "Rate (Hz)" gives "rate_hz".
      if (gap && !symbol.empty()) symbol += '_';
      symbol += static_cast<char>(std::tolower(u));
      gap = false;
    } else {
      gap = true;
    }
  }
  if (symbol.empty() || std::isdigit(static_cast<unsigned char>(symbol[0]))) symbol.insert(0, "p_");
  return symbol;
}

ControlPort portOf(const contract::ParameterSpec& spec) {
  ControlPort port = {spec.name, PortUnit::kNone, spec.plainOffset, spec.plainScale, 0, nullptr, spec.defaultValue};
  port.comment = spec.comment;
  port.lfo = spec.group;
  if (spec.flags & contract::kList) {
    // Steps are the intervals between entries: 3 steps make 4 choices, 0 to 3. A list returns here
    // and keeps kNone as its unit.
    port.choices = spec.steps + 1;
    return port;
  }
  struct Unit {
    const char* text;
    PortUnit unit;
  };
  static const Unit kUnits[] = {{"Hz", PortUnit::kHz},
                                {"Deg", PortUnit::kDegree},
                                {"%", PortUnit::kPercent},
                                {"ms", PortUnit::kMilliseconds},
                                {"", PortUnit::kCoefficient}};
  for (const Unit& u : kUnits)
    if (std::strcmp(spec.unit, u.text) == 0) port.unit = u.unit;
  return port;
}

Lv2Table::Lv2Table(const contract::Identity& identity)
    : edition_{identity.lv2Uri,           identity.lv2UiUri,      identity.name,
               identity.description,      identity.shortDescription, identity.lv2Class,
               identity.parameterCount,   nullptr,                identity.readsTransport,
               identity.editorScales,     identity.appendedParameters} {
  for (int i = 0; i < identity.parameterCount; ++i) ports_.push_back(portOf(identity.parameters[i]));
  // Taken after the last push_back, since a growing vector moves its elements and would leave this
  // pointer dangling.
  edition_.controls = ports_.data();
}
