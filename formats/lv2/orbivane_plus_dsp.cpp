// Orbivane Plus's LV2 DSP: ports in physical units become the normalised
// values the VST 2 form stores, the host's time:Position events become the
// engine's timeline, and the block runs through the Plus engine as the VST 2
// effect runs it.
#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/time/time.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "lfo.h"
#include "lv2_plugin.h"
#include "lv2_ports.h"
#include "lv2_state.h"
#include "plus_engine.h"

namespace {

struct TimeUrids {
  LV2_URID object, blank, position, frame, speed, bar, barBeat, beat, beatUnit, beatsPerBar, beatsPerMinute;
  LV2_URID atomFloat, atomDouble, atomInt, atomLong;
};

// A number in any of the atom types hosts use for time:Position's values.
bool numberOf(const TimeUrids& u, const LV2_Atom* atom, double* out) {
  if (!atom) return false;
  if (atom->type == u.atomFloat && atom->size >= sizeof(float)) {
    *out = reinterpret_cast<const LV2_Atom_Float*>(atom)->body;
  } else if (atom->type == u.atomDouble && atom->size >= sizeof(double)) {
    *out = reinterpret_cast<const LV2_Atom_Double*>(atom)->body;
  } else if (atom->type == u.atomInt && atom->size >= sizeof(int32_t)) {
    *out = reinterpret_cast<const LV2_Atom_Int*>(atom)->body;
  } else if (atom->type == u.atomLong && atom->size >= sizeof(int64_t)) {
    *out = static_cast<double>(reinterpret_cast<const LV2_Atom_Long*>(atom)->body);
  } else {
    return false;
  }
  return true;
}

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
    known = false;
  }

  void run(uint32_t frames) {
    state.take(controls);
    std::memcpy(values, state.values(), sizeof values);
    if (!engine || !inputs[0] || !inputs[1] || !outputs[0] || !outputs[1]) return;
    uint32_t done = 0;
    if (timePort && readsTime) {
      LV2_ATOM_SEQUENCE_FOREACH(timePort, event) {
        const int64_t at = event->time.frames;
        const uint32_t until = at < 0 ? 0 : at > frames ? frames : static_cast<uint32_t>(at);
        if (until > done) {
          process(done, until - done);
          done = until;
        }
        takePosition(&event->body);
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
      : edition(orbivanePlusEdition()), state(edition, PresetEdition::kOrbivanePlus, map), sampleRate(rate) {
    std::memcpy(values, state.values(), sizeof values);
    readsTime = map != nullptr;
    auto m = [map](const char* uri) { return map ? map->map(map->handle, uri) : LV2_URID(0); };
    urids = {m(LV2_ATOM__Object), m(LV2_ATOM__Blank),       m(LV2_TIME__Position),   m(LV2_TIME__frame),
             m(LV2_TIME__speed),  m(LV2_TIME__bar),         m(LV2_TIME__barBeat),    m(LV2_TIME__beat),
             m(LV2_TIME__beatUnit), m(LV2_TIME__beatsPerBar), m(LV2_TIME__beatsPerMinute), m(LV2_ATOM__Float),
             m(LV2_ATOM__Double), m(LV2_ATOM__Int),         m(LV2_ATOM__Long)};
    activate();
  }

  // Frames [start, start + count) with the timeline as it stands, which then
  // moves on with the transport until the host tells otherwise.
  void process(uint32_t start, uint32_t count) {
    const PlusTimeline* time = known ? &timeline : nullptr;
    while (true) {
      const int32_t n = count > kMaxBlock ? kMaxBlock : static_cast<int32_t>(count);
      engine->process(values, time, inputs[0] + start, inputs[1] + start, outputs[0] + start, outputs[1] + start, n,
                      true);
      if (known && timeline.playing) {
        timeline.samplePosition += speed * n;
        if (timeline.hasTempo) timeline.beats += speed * n * timeline.tempo / 60.0 / sampleRate;
      }
      start += static_cast<uint32_t>(n);
      count -= static_cast<uint32_t>(n);
      if (count == 0) break;
    }
  }

  // A time:Position: whatever of frame, speed, bar, beat and tempo it holds.
  void takePosition(const LV2_Atom* atom) {
    if (atom->type != urids.object && atom->type != urids.blank) return;
    const auto* object = reinterpret_cast<const LV2_Atom_Object*>(atom);
    if (object->body.otype != urids.position) return;
    const LV2_Atom *frame = nullptr, *rate = nullptr, *bar = nullptr, *barBeat = nullptr, *beat = nullptr,
                   *unit = nullptr, *perBar = nullptr, *bpm = nullptr;
    lv2_atom_object_get(object, urids.frame, &frame, urids.speed, &rate, urids.bar, &bar, urids.barBeat, &barBeat,
                        urids.beat, &beat, urids.beatUnit, &unit, urids.beatsPerBar, &perBar, urids.beatsPerMinute,
                        &bpm, 0);
    known = true;
    double v = 0.0;
    if (numberOf(urids, rate, &v)) {
      speed = v;
      timeline.playing = v != 0.0;
    }
    if (numberOf(urids, frame, &v)) timeline.samplePosition = v;
    // LV2 counts beats of the time signature's unit; the engine quarter notes.
    double beatUnit = 4.0;
    if (numberOf(urids, unit, &v) && v > 0.0) beatUnit = v;
    const double quarters = 4.0 / beatUnit;
    double bars = 0.0, inBar = 0.0, beatsPerBar = 0.0;
    if (numberOf(urids, bar, &bars) && numberOf(urids, barBeat, &inBar) && numberOf(urids, perBar, &beatsPerBar)) {
      timeline.hasBeats = true;
      timeline.beats = (bars * beatsPerBar + inBar) * quarters;
    } else if (numberOf(urids, beat, &v)) {
      timeline.hasBeats = true;
      timeline.beats = v * quarters;
    }
    if (numberOf(urids, bpm, &v)) {
      timeline.hasTempo = true;
      timeline.tempo = v * quarters;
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
  TimeUrids urids;
  bool readsTime = false;  // the host gave a URID map
  bool known = false;      // the host has told a position
  PlusTimeline timeline;
  double speed = 0.0;  // the transport's, 1 when playing forward
};

}  // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  static const LV2_Descriptor descriptor = Lv2PluginEntries<OrbivanePlusLv2>::descriptor(orbivanePlusEdition().uri);
  return index == 0 ? &descriptor : nullptr;
}
