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
    if (port < static_cast<uint32_t>(kNumPlusParams)) {
      controls[port] = static_cast<const float*>(data);
    } else if (port == timePortIndex(edition)) {
      timePort = static_cast<const LV2_Atom_Sequence*>(data);
    } else if (port < timePortIndex(edition)) {
      const uint32_t audio = port - static_cast<uint32_t>(kNumPlusParams);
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
    // What the adapter carried the last position on to: where this one should be.
    const bool continuing = known && timeline.playing && timeline.hasBeats;
    const double predictedFrame = timeline.samplePosition, predictedBeats = timeline.beats;
    known = true;
    double v = 0.0;
    if (numberOf(urids, rate, &v)) {
      speed = v;
      timeline.playing = v != 0.0;
    }
    const bool hasFrame = numberOf(urids, frame, &v);
    if (hasFrame) timeline.samplePosition = v;
    // LV2 counts beats of the time signature's unit; the engine quarter notes.
    double beatUnit = 4.0;
    if (numberOf(urids, unit, &v) && v > 0.0) beatUnit = v;
    const double quarters = 4.0 / beatUnit;
    double bars = 0.0, inBar = 0.0, beatsPerBar = 0.0;
    const bool hasBar = numberOf(urids, perBar, &beatsPerBar) && beatsPerBar > 0.0;
    if (hasBar) {
      timeline.hasMeter = true;
      timeline.barQuarters = beatsPerBar * quarters;
    }
    bool hasBeats = false, fromBar = false;
    if (hasBar && numberOf(urids, bar, &bars) && numberOf(urids, barBeat, &inBar)) {
      hasBeats = fromBar = true;
      learnBarBeat(bars, inBar, beatUnit, beatsPerBar, hasFrame && timeline.playing);
      const double barStart = bars * beatsPerBar * quarters;
      const bool onCourse = continuing && hasFrame && timeline.samplePosition == predictedFrame;
      timeline.beats = barStart + quartersInBar(inBar, beatUnit, onCourse ? predictedBeats - barStart : -1.0);
    } else if (numberOf(urids, beat, &v)) {
      hasBeats = true;
      timeline.beats = v * quarters;
    }
    timeline.hasBeats = timeline.hasBeats || hasBeats;
    if (numberOf(urids, bpm, &v)) {
      timeline.hasTempo = true;
      hostTempo = v;
    }
    if (hasFrame && hasBeats) learnTempoUnit(quarters, !fromBar || barBeatInQuarters != kUnknown || quarters > 1.0);
    if (timeline.hasTempo) timeline.tempo = tempoUnitIsBeat ? hostTempo * quarters : hostTempo;
  }

  // time:barBeat counts the beat unit's notes by LV2's definition: whole beats
  // and their fraction. Ardour sends the whole beats of the unit and then the
  // quarter notes since the last of them (its ticks, 1920 to the quarter), so
  // in 7/8 it runs 0 .. 0.5, 1 .. 1.5 and so on. Read as Ardour sends it for
  // units shorter than a quarter and as LV2 defines it for longer ones (where
  // Ardour's count is ambiguous) until the host shows which: a fraction past
  // a unit's quarter notes, a count that falls back within a bar, or the top
  // its fraction ran to before a whole beat.
  void learnBarBeat(double bars, double inBar, double beatUnit, double beatsPerBar, bool rolling) {
    const double quarters = 4.0 / beatUnit, whole = std::floor(inBar), fraction = inBar - whole;
    if (quarters < 1.0 && fraction > quarters + kBarBeatSlack) barBeatInQuarters = kNo;
    const bool sameBar = rolling && barKnown && bars == lastBar && beatUnit == lastUnit &&
                         beatsPerBar == lastPerBar && timeline.samplePosition > lastFrame;
    if (sameBar) {
      const double frames = timeline.samplePosition - lastFrame, step = inBar - lastInBar;
      const double lastWhole = std::floor(lastInBar);
      if (quarters > 1.0 && step < 0.0) barBeatInQuarters = kYes;
      if (whole == lastWhole && step >= 0.0) {
        barBeatRate = step / frames;
        rateKnown = true;
      } else if (quarters < 1.0 && whole == lastWhole + 1.0 && rateKnown) {
        const double top = lastInBar - lastWhole + barBeatRate * frames - fraction;
        const double slack = 0.25 * (1.0 - quarters);
        if (std::fabs(top - quarters) < slack) barBeatInQuarters = kYes;
        if (std::fabs(top - 1.0) < slack) barBeatInQuarters = kNo;
      }
    } else {
      rateKnown = false;
    }
    barKnown = rolling;
    lastBar = bars;
    lastInBar = inBar;
    lastUnit = beatUnit;
    lastPerBar = beatsPerBar;
    lastFrame = timeline.samplePosition;
  }

  // Quarter notes into the bar of a time:barBeat; predicted: where the last
  // position has run to in the bar, or below 0 where there is none.
  double quartersInBar(double inBar, double beatUnit, double predicted) const {
    const double quarters = 4.0 / beatUnit;
    const bool inQuarters = barBeatInQuarters == kYes || (barBeatInQuarters == kUnknown && quarters < 1.0);
    if (!inQuarters) return inBar * quarters;
    double whole = std::floor(inBar);
    if (quarters > 1.0 && quarters <= 4.0 && predicted >= 0.0 && whole < kLargestCount) {
      // The count n + q, q below a unit's quarter notes, may stand for n, n - 1, ... (up to four of them for
      // whole notes): the one nearest the course.
      double best = whole;
      for (double n = whole - 1.0; n >= 0.0 && inBar - n < quarters; n -= 1.0)
        if (std::fabs(n * quarters + inBar - n - predicted) < std::fabs(best * quarters + inBar - best - predicted))
          best = n;
      whole = best;
    }
    return whole * quarters + (inBar - whole);
  }

  static constexpr double kBarBeatSlack = 1e-3;  // beats: past a unit's quarter notes by this, a count is LV2's
  static constexpr double kLargestCount = 1099511627776.0;  // 2^40: counts beyond this are no position

  // time:beatsPerMinute counts the beat unit's notes by LV2's definition, but
  // hosts (Ardour among them) send quarter notes a minute whatever the unit.
  // Quarter notes until the host's positions tell otherwise: the beats they
  // advance over the frames between them pick the reading nearer that pace.
  // beatsKnown: the beats were read in a count whose unit the host has shown
  // (or, for units longer than a quarter, in LV2's).
  void learnTempoUnit(double quarters, bool beatsKnown) {
    const double frames = timeline.samplePosition - paceFrame, beats = timeline.beats - paceBeats;
    if (quarters == 1.0 || !beatsKnown || !timeline.playing || !timeline.hasTempo || !(hostTempo > 0.0) || !paceKnown ||
        quarters != paceQuarters || !(frames > 0.0) || !(beats > 0.0)) {
      paceKnown = timeline.playing;
      paceFrame = timeline.samplePosition;
      paceBeats = timeline.beats;
      paceQuarters = quarters;
      return;
    }
    if (beats < kPaceBeats) return;
    const double pace = beats * 60.0 * sampleRate / frames;  // quarter notes a minute
    const double asQuarters = pace / hostTempo, asBeats = pace / (hostTempo * quarters);
    const auto near = [](double ratio) { return ratio > 1.0 / kPaceSlack && ratio < kPaceSlack; };
    if (near(asQuarters) != near(asBeats)) tempoUnitIsBeat = near(asBeats);
    paceFrame = timeline.samplePosition;
    paceBeats = timeline.beats;
  }

  static constexpr double kPaceBeats = 1.0 / 16.0;  // quarter notes at least between the positions compared
  static constexpr double kPaceSlack = 1.25;        // a pace within this factor of a reading is that reading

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
  double speed = 0.0;      // the transport's, 1 when playing forward
  double hostTempo = 0.0;  // time:beatsPerMinute as sent
  bool tempoUnitIsBeat = false;  // it counts the beat unit's notes, not quarter notes
  bool paceKnown = false;
  double paceFrame = 0.0, paceBeats = 0.0, paceQuarters = 1.0;  // the position the next is compared with
  enum Known { kUnknown, kNo, kYes };
  Known barBeatInQuarters = kUnknown;  // time:barBeat's fraction counts quarter notes, as Ardour's does
  bool barKnown = false, rateKnown = false;
  double lastBar = 0.0, lastInBar = 0.0, lastUnit = 4.0, lastPerBar = 0.0, lastFrame = 0.0;
  double barBeatRate = 0.0;  // time:barBeat's advance per frame within a whole beat
};

}  // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  static const LV2_Descriptor descriptor = Lv2PluginEntries<OrbivanePlusLv2>::descriptor(orbivanePlusEdition().uri);
  return index == 0 ? &descriptor : nullptr;
}
