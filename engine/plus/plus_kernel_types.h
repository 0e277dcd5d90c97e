// What the engine hands the kernel for one chunk of frames: plain numbers, so
// that each instruction set's kernel is one function of this record.
#pragma once

#include "parameter_index.h"
#include "stereo_block.h"

constexpr int kKernelChunk = 512;  // frames at most per chunk

// value(e) = e < length ? start + e step : target, at e = elapsed + frame.
struct KernelRamp {
  double start, step, target;
  double elapsed;  // at the chunk's first frame, that frame counted
  double length;
};

// cycles(frame) = ((position + frame) - origin) cyclesPerSample + phase + offset
struct KernelLfo {
  double position;
  double origin;
  double cyclesPerSample;
  double phase;
  KernelRamp offset;  // cycles
  int shape;          // Waveform
  double rectangleSlope;  // per half cycle: 1 / half the edge
};

struct KernelPan {
  KernelRamp amplitude[kNumLfos];
  KernelRamp depth;
  KernelRamp law[3];  // weights of the linear, balance and constant power gains
  KernelRamp mono;    // 0 stereo, 1 mono sum
  KernelRamp dryWet;
};

// The frames first, first + step, ... below io.frames whose LFO values the
// kernel copies out for the motion display, kNumLfos a frame into values
// (0 for an LFO it left out); none while values is null.
struct KernelPoints {
  int first;
  int step;  // at least 1
  double* values;
};

struct KernelChunk {
  KernelLfo lfo[kNumLfos];
  KernelPan pan;
  StereoBlock io;  // frames: a multiple of the kernel's lanes
  bool ramping;  // some ramp still moves in this chunk
  KernelPoints points;
};

enum class PlusIsa { kScalar, kSse2, kAvx2 };

// Frames per step of an instruction set's kernel.
int plusIsaLanes(PlusIsa isa);
bool plusIsaSupported(PlusIsa isa);
PlusIsa bestPlusIsa();

// Runs the chunk and writes each frame's pan position to positions.
void runPlusChunk(PlusIsa isa, const KernelChunk& chunk, double* positions);

// Each LFO's term of the pan position at `frame` of the chunk, from the
// values the kernel copied out there: amplitude x value, scaled as the sum
// is, before the sum's clamp, with the ramps at that frame. For the motion
// display's points, not per frame.
void plusLfoTerms(const KernelChunk& chunk, int frame, const double* values, float* terms);
