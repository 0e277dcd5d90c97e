// Orbivane Plus: who it is, its parameters as every form describes them, and
// its instances.
#pragma once

#include "edition.h"
#include "plus_parameters.h"

extern const contract::Identity kPlusIdentity;
extern const contract::ParameterSpec kPlusParameterSpecs[kNumPlusParams];
extern const contract::Edition kPlusEdition;
