/*
 * Reaches the thirteen stored values by parameter index, fills a new program with the table's
 * defaults and names waveforms.
 */
#include "parameters.h"

#include <cstring>

void waveformName(int waveform, char* text) {
  if (isWaveform(waveform)) std::strcpy(text, kWaveformNames[waveform]);
}

namespace {

// Entries follow the order of kParameters, while the struct groups its fields by kind: index 4
// must give frequency2, the struct's second member. Reordering the table means reordering this
// list.
float ParameterValues::* const kFields[kNumParams] = {
    &ParameterValues::frequency1, &ParameterValues::amplitude1, &ParameterValues::waveform1,
    &ParameterValues::phase1,     &ParameterValues::frequency2, &ParameterValues::amplitude2,
    &ParameterValues::waveform2,  &ParameterValues::phase2,     &ParameterValues::frequency3,
    &ParameterValues::amplitude3, &ParameterValues::waveform3,  &ParameterValues::phase3,
    &ParameterValues::dryWet,
};

}  // namespace

float& ParameterValues::operator[](int index) { return this->*kFields[index]; }
float ParameterValues::operator[](int index) const { return this->*kFields[index]; }

void ParameterValues::setDefaults() {
  for (int i = 0; i < kNumParams; ++i) (*this)[i] = kParameters[i].defaultValue;
}

OrbivaneProgram::OrbivaneProgram() {
  setDefaults();
  std::strcpy(name, "Init");
}
