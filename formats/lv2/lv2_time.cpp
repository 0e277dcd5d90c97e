#include "lv2_time.h"

#include <lv2/atom/util.h>
#include <lv2/time/time.h>

#include <cmath>

namespace {

constexpr double kBarBeatSlack = 1e-3;  // beats: past a unit's quarter notes by this, a count is LV2's
constexpr double kLargestCount = 1099511627776.0;  // 2^40: counts beyond this are no position
constexpr double kPaceBeats = 1.0 / 16.0;  // quarter notes at least between the positions compared
constexpr double kPaceSlack = 1.25;        // a pace within this factor of a reading is that reading

}  // namespace

Lv2Time::Lv2Time(const LV2_URID_Map* map, double sampleRate) : reads_(map != nullptr), sampleRate_(sampleRate) {
  auto m = [map](const char* uri) { return map ? map->map(map->handle, uri) : LV2_URID(0); };
  urids_ = {m(LV2_ATOM__Object), m(LV2_ATOM__Blank),       m(LV2_TIME__Position),   m(LV2_TIME__frame),
            m(LV2_TIME__speed),  m(LV2_TIME__bar),         m(LV2_TIME__barBeat),    m(LV2_TIME__beat),
            m(LV2_TIME__beatUnit), m(LV2_TIME__beatsPerBar), m(LV2_TIME__beatsPerMinute), m(LV2_ATOM__Float),
            m(LV2_ATOM__Double), m(LV2_ATOM__Int),         m(LV2_ATOM__Long)};
  transport_.sampleRate = sampleRate;
}

// A number in any of the atom types hosts use for time:Position's values.
bool Lv2Time::numberOf(const LV2_Atom* atom, double* out) const {
  if (!atom) return false;
  if (atom->type == urids_.atomFloat && atom->size >= sizeof(float)) {
    *out = reinterpret_cast<const LV2_Atom_Float*>(atom)->body;
  } else if (atom->type == urids_.atomDouble && atom->size >= sizeof(double)) {
    *out = reinterpret_cast<const LV2_Atom_Double*>(atom)->body;
  } else if (atom->type == urids_.atomInt && atom->size >= sizeof(int32_t)) {
    *out = reinterpret_cast<const LV2_Atom_Int*>(atom)->body;
  } else if (atom->type == urids_.atomLong && atom->size >= sizeof(int64_t)) {
    *out = static_cast<double>(reinterpret_cast<const LV2_Atom_Long*>(atom)->body);
  } else {
    return false;
  }
  return true;
}

void Lv2Time::advance(int32_t frames) {
  if (!known_ || !transport_.playing) return;
  transport_.samplePosition += speed_ * frames;
  if (transport_.hasTempo) transport_.beats += speed_ * frames * transport_.tempo / 60.0 / sampleRate_;
}

// The meter as whole numbers whose 4 * numerator / denominator is the bar's
// length in quarter notes: a power of two below carries any length hosts send
// (3.5 quarters: 7 / 8) exactly.
void Lv2Time::setMeter(double barQuarters) {
  int32_t denominator = 4;
  double numerator = barQuarters;
  while (numerator != std::floor(numerator) && denominator < (1 << 24)) {
    numerator *= 2.0;
    denominator *= 2;
  }
  if (!(numerator >= 1.0 && numerator < 2147483647.0)) return;
  transport_.hasMeter = true;
  transport_.meterNumerator = static_cast<int32_t>(numerator);
  transport_.meterDenominator = denominator;
}

// A time:Position: whatever of frame, speed, bar, beat and tempo it holds.
void Lv2Time::take(const LV2_Atom* atom) {
  if (!reads_ || (atom->type != urids_.object && atom->type != urids_.blank)) return;
  const auto* object = reinterpret_cast<const LV2_Atom_Object*>(atom);
  if (object->body.otype != urids_.position) return;
  const LV2_Atom *frame = nullptr, *rate = nullptr, *bar = nullptr, *barBeat = nullptr, *beat = nullptr,
                 *unit = nullptr, *perBar = nullptr, *bpm = nullptr;
  lv2_atom_object_get(object, urids_.frame, &frame, urids_.speed, &rate, urids_.bar, &bar, urids_.barBeat, &barBeat,
                      urids_.beat, &beat, urids_.beatUnit, &unit, urids_.beatsPerBar, &perBar,
                      urids_.beatsPerMinute, &bpm, 0);
  contract::Transport& t = transport_;
  // What the last position was carried on to: where this one should be.
  const bool continuing = known_ && t.playing && t.hasBeats;
  const double predictedFrame = t.samplePosition, predictedBeats = t.beats;
  known_ = true;
  double v = 0.0;
  if (numberOf(rate, &v)) {
    speed_ = v;
    t.playing = v != 0.0;
  }
  const bool hasFrame = numberOf(frame, &v);
  if (hasFrame) t.samplePosition = v;
  // LV2 counts beats of the time signature's unit; the transport quarter notes.
  double beatUnit = 4.0;
  if (numberOf(unit, &v) && v > 0.0) beatUnit = v;
  const double quarters = 4.0 / beatUnit;
  double bars = 0.0, inBar = 0.0, beatsPerBar = 0.0;
  const bool hasBar = numberOf(perBar, &beatsPerBar) && beatsPerBar > 0.0;
  if (hasBar) setMeter(beatsPerBar * quarters);
  bool hasBeats = false, fromBar = false;
  if (hasBar && numberOf(bar, &bars) && numberOf(barBeat, &inBar)) {
    hasBeats = fromBar = true;
    learnBarBeat(bars, inBar, beatUnit, beatsPerBar, hasFrame && t.playing);
    const double barStart = bars * beatsPerBar * quarters;
    const bool onCourse = continuing && hasFrame && t.samplePosition == predictedFrame;
    t.beats = barStart + quartersInBar(inBar, beatUnit, onCourse ? predictedBeats - barStart : -1.0);
  } else if (numberOf(beat, &v)) {
    hasBeats = true;
    t.beats = v * quarters;
  }
  t.hasBeats = t.hasBeats || hasBeats;
  if (numberOf(bpm, &v)) {
    t.hasTempo = true;
    hostTempo_ = v;
  }
  if (hasFrame && hasBeats) learnTempoUnit(quarters, !fromBar || barBeatInQuarters_ != kUnknown || quarters > 1.0);
  if (t.hasTempo) t.tempo = tempoUnitIsBeat_ ? hostTempo_ * quarters : hostTempo_;
}

// time:barBeat counts the beat unit's notes by LV2's definition: whole beats
// and their fraction. Ardour sends the whole beats of the unit and then the
// quarter notes since the last of them (its ticks, 1920 to the quarter), so
// in 7/8 it runs 0 .. 0.5, 1 .. 1.5 and so on. Read as Ardour sends it for
// units shorter than a quarter and as LV2 defines it for longer ones (where
// Ardour's count is ambiguous) until the host shows which: a fraction past
// a unit's quarter notes, a count that falls back within a bar, or the top
// its fraction ran to before a whole beat.
void Lv2Time::learnBarBeat(double bars, double inBar, double beatUnit, double beatsPerBar, bool rolling) {
  const double quarters = 4.0 / beatUnit, whole = std::floor(inBar), fraction = inBar - whole;
  if (quarters < 1.0 && fraction > quarters + kBarBeatSlack) barBeatInQuarters_ = kNo;
  const double position = transport_.samplePosition;
  const bool sameBar = rolling && barKnown_ && bars == lastBar_ && beatUnit == lastUnit_ &&
                       beatsPerBar == lastPerBar_ && position > lastFrame_;
  if (sameBar) {
    const double frames = position - lastFrame_, step = inBar - lastInBar_;
    const double lastWhole = std::floor(lastInBar_);
    if (quarters > 1.0 && step < 0.0) barBeatInQuarters_ = kYes;
    if (whole == lastWhole && step >= 0.0) {
      barBeatRate_ = step / frames;
      rateKnown_ = true;
    } else if (quarters < 1.0 && whole == lastWhole + 1.0 && rateKnown_) {
      const double top = lastInBar_ - lastWhole + barBeatRate_ * frames - fraction;
      const double slack = 0.25 * (1.0 - quarters);
      if (std::fabs(top - quarters) < slack) barBeatInQuarters_ = kYes;
      if (std::fabs(top - 1.0) < slack) barBeatInQuarters_ = kNo;
    }
  } else {
    rateKnown_ = false;
  }
  barKnown_ = rolling;
  lastBar_ = bars;
  lastInBar_ = inBar;
  lastUnit_ = beatUnit;
  lastPerBar_ = beatsPerBar;
  lastFrame_ = position;
}

// Quarter notes into the bar of a time:barBeat; predicted: where the last
// position has run to in the bar, or below 0 where there is none.
double Lv2Time::quartersInBar(double inBar, double beatUnit, double predicted) const {
  const double quarters = 4.0 / beatUnit;
  const bool inQuarters = barBeatInQuarters_ == kYes || (barBeatInQuarters_ == kUnknown && quarters < 1.0);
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

// time:beatsPerMinute counts the beat unit's notes by LV2's definition, but
// hosts (Ardour among them) send quarter notes a minute whatever the unit.
// Quarter notes until the host's positions tell otherwise: the beats they
// advance over the frames between them pick the reading nearer that pace.
// beatsKnown: the beats were read in a count whose unit the host has shown
// (or, for units longer than a quarter, in LV2's).
void Lv2Time::learnTempoUnit(double quarters, bool beatsKnown) {
  const contract::Transport& t = transport_;
  const double frames = t.samplePosition - paceFrame_, beats = t.beats - paceBeats_;
  if (quarters == 1.0 || !beatsKnown || !t.playing || !t.hasTempo || !(hostTempo_ > 0.0) || !paceKnown_ ||
      quarters != paceQuarters_ || !(frames > 0.0) || !(beats > 0.0)) {
    paceKnown_ = t.playing;
    paceFrame_ = t.samplePosition;
    paceBeats_ = t.beats;
    paceQuarters_ = quarters;
    return;
  }
  if (beats < kPaceBeats) return;
  const double pace = beats * 60.0 * sampleRate_ / frames;  // quarter notes a minute
  const double asQuarters = pace / hostTempo_, asBeats = pace / (hostTempo_ * quarters);
  const auto near = [](double ratio) { return ratio > 1.0 / kPaceSlack && ratio < kPaceSlack; };
  if (near(asQuarters) != near(asBeats)) tempoUnitIsBeat_ = near(asBeats);
  paceFrame_ = t.samplePosition;
  paceBeats_ = t.beats;
}
