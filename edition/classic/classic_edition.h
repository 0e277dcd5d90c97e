// The classic edition: who it is, its parameters as every form describes
// them, and its instances.
#pragma once

#include "edition.h"
#include "parameter_index.h"
#include "parameters.h"

extern const contract::Identity kClassicIdentity;
extern const contract::ParameterSpec kClassicParameterSpecs[kNumParams];
extern const contract::Edition kClassicEdition;
