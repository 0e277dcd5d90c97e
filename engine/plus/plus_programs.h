// The Plus edition's stored programs and its sixteen factory programs.
#pragma once

#include "plus_parameters.h"

constexpr int kPlusNameSize = 32;  // 31 characters and the zero

struct PlusProgram {
  float values[kNumPlusParams];
  char name[kPlusNameSize];
};

// Program p of a fresh instance (p = 0 .. kNumPrograms - 1). Program 0 holds
// the parameter table's defaults.
PlusProgram factoryProgram(int p);

// Normalised values of physical settings, for writing programs.
float frequencyValue(double hz);         // 0.01 .. 5 Hz
float syncValue(const char* division);   // a name of kNoteDivisions, or "Free"
float panLawValue(PanLaw law);
float depthValue(double percent);
float smoothingValue(double milliseconds);
