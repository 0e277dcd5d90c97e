// One block of processing as any form hands it over: the audio, the host's
// parameter changes at their frames, and the host's transport.
#pragma once

#include <cstdint>

namespace contract {

// The host's transport at a block's first frame. Each field is valid only
// with its flag; a host that tells nothing gives no Transport at all.
struct Transport {
  bool playing = false;
  double samplePosition = 0.0;  // frames from the song's start
  double sampleRate = 0.0;      // Hz, as the host told it with the position (0: not told)
  bool hasBeats = false;
  double beats = 0.0;           // quarter notes from the song's start
  bool hasTempo = false;
  double tempo = 0.0;           // quarter notes per minute
  bool hasBar = false;
  double barStartBeats = 0.0;   // quarter notes: the current bar's start
  bool hasMeter = false;
  int32_t meterNumerator = 4, meterDenominator = 4;
  bool looping = false;
  double loopStartBeats = 0.0, loopEndBeats = 0.0;
  bool changed = false;         // playing changed since the last block
};

// The transport `frames` into the block: positions move on only while it plays.
Transport transportAfter(const Transport& start, int32_t frames, double sampleRate);

struct ParameterChange {
  int32_t frame;   // 0 .. frames - 1: the first frame that hears the value
  int32_t index;   // the parameter
  float value;     // normalised
};

struct ProcessBlock {
  const float* in[2];
  float* out[2];
  int32_t frames;
  bool replacing;   // false: add to the output (VST 2's accumulating process)
  // Sorted by frame; a change at frame f reaches the output at frame f.
  const ParameterChange* changes = nullptr;
  int32_t changeCount = 0;
  const Transport* transport = nullptr;  // null: the host told nothing
};

}  // namespace contract
