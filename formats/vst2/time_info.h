// The host's transport as VST 2 tells it, in the contract's terms.
#pragma once

#include "process_block.h"
#include "vst2/aeffect.h"

// Each field as its flag says it holds; playing and its change always.
inline contract::Transport transportOf(const VstTimeInfo& info) {
  contract::Transport t;
  t.playing = (info.flags & kVstTransportPlaying) != 0;
  t.changed = (info.flags & kVstTransportChanged) != 0;
  t.samplePosition = info.samplePos;
  t.sampleRate = info.sampleRate;
  t.hasBeats = (info.flags & kVstPpqPosValid) != 0;
  t.beats = info.ppqPos;
  t.hasTempo = (info.flags & kVstTempoValid) != 0;
  t.tempo = info.tempo;
  t.hasMeter = (info.flags & kVstTimeSigValid) != 0;
  t.meterNumerator = info.timeSigNumerator;
  t.meterDenominator = info.timeSigDenominator;
  return t;
}
