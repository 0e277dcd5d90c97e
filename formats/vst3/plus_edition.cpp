// Orbivane Plus as a VST3 class.
#include "edition.h"
#include "plus_parameters.h"
#include "vst2_module.h"

namespace orbivane_vst3 {

namespace {

// A parameter with n choices has n - 1 steps, so 4 choices give 3; without choices, or when
// isPlusParameter rejects the index, the result is 0.
int32_t plusStepCount(int32_t index) {
  return isPlusParameter(index) && kPlusParameters[index].choiceCount > 0 ? kPlusParameters[index].choiceCount - 1
                                                                          : 0;
}

const char* plusFullChoiceName(int32_t index, int32_t choice) { return plusChoiceName(index, choice); }

}  // namespace

const Edition kEdition = {
    "Orbivane Plus",
    {0x4F726250, 0x2853DF9B, 0x765F4972, 0xE933308E},
    "Fx|Spatial",
    &VSTPluginMain,
    &plusStepCount,
    // The transport as the VST 2 effect is told it (see Plugin::prepareTime).
    v3::kNeedTransportState | v3::kNeedTempo | v3::kNeedProjectTimeMusic | v3::kNeedBarPositionMusic |
        v3::kNeedCycleMusic | v3::kNeedTimeSignature,
    &plusFullChoiceName,
};

}  // namespace orbivane_vst3
