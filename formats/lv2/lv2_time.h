// The host's transport as LV2 tells it: time:Position objects, sent when
// something changes (not every run), read into the form-neutral transport and
// carried on with the transport's speed between them.
//
// Threads: the audio thread only (no allocation).
#pragma once

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <cstdint>

#include "process_block.h"

class Lv2Time {
 public:
  // Without a URID map no position can be read: at() stays null.
  Lv2Time(const LV2_URID_Map* map, double sampleRate);

  bool reads() const { return reads_; }
  // An event's body: a time:Position is taken, anything else ignored.
  void take(const LV2_Atom* atom);
  // The transport now; null until the host has told a position.
  const contract::Transport* now() const { return known_ ? &transport_ : nullptr; }
  // Moves the position on by `frames` at the host's speed while it plays.
  void advance(int32_t frames);
  // A fresh start: nothing told yet. What was learnt of the host's counts stays.
  void forget() { known_ = false; }

 private:
  struct Urids {
    LV2_URID object, blank, position, frame, speed, bar, barBeat, beat, beatUnit, beatsPerBar, beatsPerMinute;
    LV2_URID atomFloat, atomDouble, atomInt, atomLong;
  };

  bool numberOf(const LV2_Atom* atom, double* out) const;
  void setMeter(double barQuarters);
  void learnBarBeat(double bars, double inBar, double beatUnit, double beatsPerBar, bool rolling);
  double quartersInBar(double inBar, double beatUnit, double predicted) const;
  void learnTempoUnit(double quarters, bool beatsKnown);

  Urids urids_{};
  bool reads_ = false;
  double sampleRate_;       // Hz
  bool known_ = false;      // the host has told a position
  contract::Transport transport_;
  double speed_ = 0.0;      // the transport's, 1 when playing forward
  double hostTempo_ = 0.0;  // time:beatsPerMinute as sent
  bool tempoUnitIsBeat_ = false;  // it counts the beat unit's notes, not quarter notes
  bool paceKnown_ = false;
  double paceFrame_ = 0.0, paceBeats_ = 0.0, paceQuarters_ = 1.0;  // the position the next is compared with
  enum Known { kUnknown, kNo, kYes };
  Known barBeatInQuarters_ = kUnknown;  // time:barBeat's fraction counts quarter notes, as Ardour's does
  bool barKnown_ = false, rateKnown_ = false;
  double lastBar_ = 0.0, lastInBar_ = 0.0, lastUnit_ = 4.0, lastPerBar_ = 0.0, lastFrame_ = 0.0;
  double barBeatRate_ = 0.0;  // time:barBeat's advance per frame within a whole beat
};
