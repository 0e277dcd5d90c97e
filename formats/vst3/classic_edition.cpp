// The classic Orbivane as a VST3 class.
#include "edition.h"
#include "mappings.h"
#include "parameters.h"
#include "vst2_module.h"

namespace orbivane_vst3 {

namespace {

int32_t classicStepCount(int32_t index) {
  return isParameter(index) && kParameters[index].kind == ParameterKind::kWaveform ? kNumWaveforms - 1 : 0;
}

}  // namespace

const Edition kEdition = {
    "Orbivane",
    {0x4F726256, 0x105D5F6C, 0xAB44EECF, 0xB05AAC5D},
    "Fx|Spatial",
    &VSTPluginMain,
    &classicStepCount,
    0,  // the classic runs on its own sample count
    nullptr,
};

}  // namespace orbivane_vst3
