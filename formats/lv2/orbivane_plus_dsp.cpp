// Orbivane Plus's LV2 DSP: ports in physical units become the normalised
// values the VST 2 form stores, the host's time:Position events become the
// engine's timeline, and the block runs through the Plus engine as the VST 2
// effect runs it.
#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/time/time.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "lfo.h"
#include "lv2_plugin.h"
#include "lv2_ports.h"
#include "lv2_state.h"
#include "lv2_time.h"
#include "plus_engine.h"

namespace {

class OrbivanePlusLv2 {
 public:
  static OrbivanePlusLv2* create(double rate, const LV2_Feature* const* features) {
    const float hz = static_cast<float>(rate);
    if (!isUsableSampleRate(hz)) return nullptr;
    // Without a URID map no position can be read: the LFOs run free, as with a host that tells none.
    return new OrbivanePlusLv2(hz, uridMapOf(features));
  }

  void connect(uint32_t port, void* data) {
    const int control = controlOfPort(edition, port);
    if (control >= 0) {
      controls[control] = static_cast<const float*>(data);
    } else if (port == timePortIndex(edition)) {
      timePort = static_cast<const LV2_Atom_Sequence*>(data);
    } else if (port < timePortIndex(edition)) {
      const uint32_t audio = port - audioPortIndex(edition, kInputLeft);
      if (audio < kOutputLeft)
        inputs[audio] = static_cast<const float*>(data);
      else
        outputs[audio - kOutputLeft] = static_cast<float*>(data);
    }
  }

  // A re-activated instance starts afresh, as a new one would (allowed to allocate here).
  void activate() {
    engine.reset(new PlusEngine());
    engine->setSampleRate(sampleRate);
    time.forget();
  }

  void run(uint32_t frames) {
    state.take(controls);
    std::memcpy(values, state.values(), sizeof values);
    if (!engine || !inputs[0] || !inputs[1] || !outputs[0] || !outputs[1]) return;
    uint32_t done = 0;
    if (timePort && time.reads()) {
      LV2_ATOM_SEQUENCE_FOREACH(timePort, event) {
        const int64_t at = event->time.frames;
        const uint32_t until = at < 0 ? 0 : at > frames ? frames : static_cast<uint32_t>(at);
        if (until > done) {
          process(done, until - done);
          done = until;
        }
        time.take(&event->body);
      }
    }
    if (done < frames || frames == 0) process(done, frames - done);
  }

  LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle) const {
    return state.save(store, handle);
  }
  LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle) {
    return state.restore(retrieve, handle);
  }

 private:
  OrbivanePlusLv2(float rate, const LV2_URID_Map* map)
      : edition(orbivanePlusEdition()), state(edition, PresetEdition::kOrbivanePlus, map), sampleRate(rate), time(map, sampleRate) {
    std::memcpy(values, state.values(), sizeof values);
    activate();
  }

  // Frames [start, start + count) with the transport as it stands, which then
  // moves on until the host tells otherwise.
  void process(uint32_t start, uint32_t count) {
    while (true) {
      const int32_t n = count > kMaxBlock ? kMaxBlock : static_cast<int32_t>(count);
      PlusTimeline timeline;
      const contract::Transport* now = time.now();
      if (now) {
        timeline.playing = now->playing;
        timeline.samplePosition = now->samplePosition;
        timeline.hasBeats = now->hasBeats;
        timeline.beats = now->beats;
        timeline.hasTempo = now->hasTempo;
        timeline.tempo = now->tempo;
        timeline.hasMeter = now->hasMeter;
        if (now->hasMeter) timeline.barQuarters = 4.0 * now->meterNumerator / now->meterDenominator;
      }
      engine->process(values, now ? &timeline : nullptr, inputs[0] + start, inputs[1] + start, outputs[0] + start,
                      outputs[1] + start, n, true);
      time.advance(n);
      start += static_cast<uint32_t>(n);
      count -= static_cast<uint32_t>(n);
      if (count == 0) break;
    }
  }

  static constexpr uint32_t kMaxBlock = std::numeric_limits<int32_t>::max();

  const Lv2Edition& edition;
  Lv2Controls state;
  const float* controls[kNumPlusParams] = {};
  const float* inputs[2] = {};
  float* outputs[2] = {};
  const LV2_Atom_Sequence* timePort = nullptr;
  float values[kNumPlusParams];
  double sampleRate;  // Hz
  std::unique_ptr<PlusEngine> engine;
  Lv2Time time;
};

}  // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  static const LV2_Descriptor descriptor = Lv2PluginEntries<OrbivanePlusLv2>::descriptor(orbivanePlusEdition().uri);
  return index == 0 ? &descriptor : nullptr;
}
