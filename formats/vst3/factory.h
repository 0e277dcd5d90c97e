// The module's factory: one audio effect class, the module's edition.
#pragma once

#include "vst3/vst3_interface.h"

namespace orbivane_vst3 {

// The factory with one more reference, as each call of the module's
// GetPluginFactory hands it out.
v3::IPluginFactory* moduleFactory();

}  // namespace orbivane_vst3
