// The classic edition's LV2 ports and description.
#include "classic_edition.h"
#include "lv2_ports.h"

// The table is built on the first call and kept until the program ends, since callers such as
// UiEffect hold on to the returned reference.
const Lv2Edition& orbivaneEdition() {
  static const Lv2Table table(
      kClassicIdentity, kClassicParameterSpecs, kNumParams,
      {"A stereo auto-panner: three low-frequency oscillators, each with its own rate, depth, phase and waveform, "
       "summed into one pan position per sample; a dry/wet amount blends the panned signal with the input.",
       "Stereo auto-panner with three LFOs", "SpatialPlugin", false, 0});
  return table.edition();
}
