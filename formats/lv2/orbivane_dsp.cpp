// The classic plug-in's LV2 DSP: the ports in physical units become the
// normalised values the VST 2 form stores, and the block runs through the
// same engine function the VST 2 effect calls.
#include <cmath>
#include <cstdint>
#include <limits>

#include "classic_block.h"
#include "lfo.h"
#include "lv2_plugin.h"
#include "lv2_ports.h"
#include "lv2_state.h"
#include "parameters.h"

namespace {

class OrbivaneLv2 {
 public:
  static OrbivaneLv2* create(double rate, const LV2_Feature* const* features) {
    // The VST 2 form's rule, on the float the engine holds (1e300 Hz is no finite float).
    const float hz = static_cast<float>(rate);
    if (!isUsableSampleRate(hz)) return nullptr;
    return new OrbivaneLv2(hz, uridMapOf(features));
  }

  void connect(uint32_t port, void* data) {
    if (port < static_cast<uint32_t>(kNumParams)) {
      controls[port] = static_cast<const float*>(data);
      return;
    }
    switch (port - static_cast<uint32_t>(kNumParams)) {
      case kInputLeft: inputs[0] = static_cast<const float*>(data); break;
      case kInputRight: inputs[1] = static_cast<const float*>(data); break;
      case kOutputLeft: outputs[0] = static_cast<float*>(data); break;
      case kOutputRight: outputs[1] = static_cast<float*>(data); break;
      default: break;
    }
  }

  // A host re-activating an instance wants it as fresh: the LFOs start over.
  void activate() { sampleCounter = 0; }

  void run(uint32_t frames) {
    // An unconnected control keeps its last value (the default at first).
    state.take(controls);
    for (int i = 0; i < kNumParams; ++i) values[i].store(state.values()[i], std::memory_order_relaxed);
    if (!inputs[0] || !inputs[1] || !outputs[0] || !outputs[1]) return;
    uint32_t done = 0;
    do {
      const uint32_t left = frames - done;
      const int32_t count = left > kMaxBlock ? kMaxBlock : static_cast<int32_t>(left);
      processEffectBlock(values, {inputs[0] + done, inputs[1] + done, outputs[0] + done, outputs[1] + done, count,
                                  true, &sampleCounter, &sampleRate, nullptr});
      done += static_cast<uint32_t>(count);
    } while (done < frames);
  }

  LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle) const {
    return state.save(store, handle);
  }
  LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle) {
    return state.restore(retrieve, handle);
  }

 private:
  static constexpr int32_t kMaxBlock = std::numeric_limits<int32_t>::max();

  OrbivaneLv2(float rate, const LV2_URID_Map* map)
      : edition(orbivaneEdition()), state(edition, PresetEdition::kOrbivane, map), sampleRate(rate) {
    for (int i = 0; i < kNumParams; ++i) values[i].store(kParameters[i].defaultValue, std::memory_order_relaxed);
  }

  const Lv2Edition& edition;
  Lv2Controls state;
  const float* controls[kNumParams] = {};
  const float* inputs[2] = {};
  float* outputs[2] = {};
  ClassicValues values;
  int32_t sampleCounter = 0;     // the LFOs' time base, as in the VST 2 form
  std::atomic<float> sampleRate;  // Hz
};

}  // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  static const LV2_Descriptor descriptor = Lv2PluginEntries<OrbivaneLv2>::descriptor(orbivaneEdition().uri);
  return index == 0 ? &descriptor : nullptr;
}
