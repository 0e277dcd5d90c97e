// What the VST3 adapter needs to know of an edition beyond its VST 2 effect:
// the class identity, which parameters are lists of choices, and what of the
// host's process context its effect reads.
#pragma once

#include <cstdint>

#include "vst2/aeffect.h"
#include "vst3/vst3_interface.h"

namespace orbivane_vst3 {

struct Edition {
  const char* className;      // the name hosts list
  uint32_t classId[4];        // stable for ever: sessions store it
  const char* subCategories;  // '|'-separated, starting with the kind of effect
  // The edition's VST 2 entry: one effect instance, or null.
  AEffect* (*createEffect)(audioMasterCallback);
  // Choices - 1 for a list parameter (normalised value = choice / steps), 0 for continuous.
  int32_t (*stepCount)(int32_t index);
  // IProcessContextRequirements flags: the context fields the effect asks for.
  uint32_t contextNeeds;
  // The full name of a list parameter's choice where the VST 2 text is a short
  // form of it, or null for the VST 2 text; the member itself may be null.
  const char* (*choiceName)(int32_t index, int32_t choice);
};

// The module's one edition, defined beside the module's sources.
extern const Edition kEdition;

}  // namespace orbivane_vst3
