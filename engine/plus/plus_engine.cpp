#include "plus_engine.h"

#include <cmath>
#include <cstdint>

#include "mappings.h"
#include "plus_kernel.h"

namespace {

constexpr double kSqrt2 = 1.41421356237309504880;
constexpr double kRectangleHalfEdge = 0.003;  // s of the 3 ms edge, in half cycles per Hz
constexpr double kLargestPosition = 1099511627776.0;  // 2^40: frames or beats beyond this are not a timeline
constexpr double kLargestTempo = 10000.0;  // BPM
constexpr double kLargestBar = 1000.0;     // quarter notes
constexpr double kWholeFrame = 1e-6;       // frames: an origin this near a whole frame is taken as on it
constexpr double kExactBeats = 1e-9;       // quarter notes: a reading this near the line is on it
constexpr double kCoarsestRounding = 1.0 / 16.0;  // quarter notes: no host rounds its beats more coarsely

// A stored value as the sound uses it: within 0..1, NaN as 0.
float unitValue(float value) {
  // Written as a negation because a comparison with NaN is false, which sends NaN here too.
  if (!(value > 0.0f)) return 0.0f;
  return value < 1.0f ? value : 1.0f;
}

double wrap(double cycles) { return wrapCycles<ScalarLane>(cycles); }

// Whole frames, held below 2^53 so that they stay exact as doubles (a host may
// set any rate up to the largest float).
int64_t framesOf(double seconds, double sampleRate) {
  constexpr double kMostFrames = 9007199254740992.0;
  const double frames = seconds * sampleRate + 0.5;
  return static_cast<int64_t>(frames < kMostFrames ? frames : kMostFrames);
}

// Identical pointers do not count: processing in place reads a frame before writing it, whereas
// shifted buffers could have input overwritten before it is read.
bool overlapsPartly(const float* a, const float* b, int32_t frames) {
  return a != b && a < b + frames && b < a + frames;
}

// NaN in a position, beat or tempo fails its comparison, so such a timeline counts as unusable.
bool usableTimeline(const PlusTimeline* time) {
  return time && time->playing && time->hasBeats && time->hasTempo && std::fabs(time->samplePosition) < kLargestPosition &&
         std::fabs(time->beats) < kLargestPosition && time->tempo > 0.0 && time->tempo < kLargestTempo;
}

}  // namespace

struct PlusEngine::Targets {
  double hz[kNumLfos];
  double amplitude[kNumLfos];
  double offset[kNumLfos];  // cycles
  int shape[kNumLfos];
  int sync[kNumLfos];
  double depth;
  double law[3];
  double mono;
  double dryWet;
  int64_t glide;  // frames
  double crossoverHz;  // 0: Bass Mono off
  double bassSum;
  double amplitudePan, delayPan;
  double maxDelay;  // s
  int64_t hold;     // frames
};

double PlusEngine::Ramp::value() const { return elapsed < length ? start + static_cast<double>(elapsed) * step : target; }

void PlusEngine::Ramp::snap(double to) {
  start = target = to;
  step = 0.0;
  elapsed = length = 0;
}

// Starts from the present value, so a target that changes in mid-glide causes no jump. value()
// must be read before the fields are overwritten.
void PlusEngine::Ramp::glide(double to, int64_t frames) {
  const double from = value();
  if (frames <= 0 || from == to) return snap(to);
  start = from;
  target = to;
  step = (to - from) / static_cast<double>(frames);
  elapsed = 0;
  length = frames;
}

// elapsed counts frames already processed, so the chunk's first frame is one further on. A fresh
// glide of 4 frames is a quarter done on its first frame and exactly at the target on its fourth.
KernelRamp PlusEngine::Ramp::forChunk() const {
  return {start, step, target, static_cast<double>(elapsed + 1), static_cast<double>(length)};
}

KernelRamp settled(double value) { return {value, 0.0, value, 1.0, 0.0}; }

PlusEngine::PlusEngine() : isa_(bestPlusIsa()) {
  amplitudePan_.snap(1.0);
  detector_.setSampleRate(sampleRate_);
}

void PlusEngine::setSampleRate(double hz) {
  sampleRate_ = hz;
  detector_.setSampleRate(hz);
  designedHz_ = 0.0;
}

// At 48000 Hz this is 240 frames. The minimum of 1 keeps the push loop in process advancing at
// very low rates.
int64_t PlusEngine::motionStep() const {
  const int64_t frames = framesOf(1.0 / kMotionRate, sampleRate_);
  return frames > 0 ? frames : 1;
}

PlusEngine::Targets PlusEngine::targetsFrom(const float* values) const {
  Targets t;
  for (int k = 0; k < kNumLfos; ++k) {
    t.hz[k] = frequencyFromValue(unitValue(values[lfoParameter(k, kFrequency1)]));
    t.amplitude[k] = amplitudeFromValue(unitValue(values[lfoParameter(k, kAmplitude1)]));
    t.offset[k] = static_cast<double>(unitValue(values[lfoParameter(k, kPhase1)]));
    t.shape[k] = waveformFromValue(unitValue(values[lfoParameter(k, kWaveform1)]));
    t.sync[k] = choiceFromValue(values[syncParameter(k)], kNumSyncChoices);
  }
  t.depth = depthFromValue(values[kDepth]);
  const int law = choiceFromValue(values[kPanLaw], kNumPanLaws);
  t.law[0] = law == kPanLawLinear ? 1.0 : 0.0;
  t.law[1] = law == kPanLawBalance ? 1.0 : 0.0;
  t.law[2] = law == kPanLawConstantPower ? 1.0 : law == kPanLawConstantPowerUnity ? kSqrt2 : 0.0;
  t.mono = choiceFromValue(values[kInput], kNumInputModes) == kInputMonoSum ? 1.0 : 0.0;
  t.dryWet = static_cast<double>(unitValue(values[kDryWet]));
  t.glide = framesOf(smoothingSecondsFromValue(values[kSmoothing]), sampleRate_);
  t.crossoverHz = crossoverHzFromValue(values[kBassMono]);
  t.bassSum = choiceFromValue(values[kBassMonoMode], kNumBassModes) == kBassSum ? 1.0 : 0.0;
  const int panMode = choiceFromValue(values[kPanMode], kNumPanModes);
  t.amplitudePan = panMode == kPanDelay ? 0.0 : 1.0;
  t.delayPan = panMode == kPanAmplitude ? 0.0 : 1.0;
  t.maxDelay = maxDelaySecondsFromValue(values[kMaxDelay]);
  t.hold = framesOf(holdSecondsFromValue(values[kTransientHold]), sampleRate_);
  return t;
}

double PlusEngine::noteBeats(int sync) const {
  const NoteDivision& d = kNoteDivisions[sync - 1];
  return d.bars > 0 ? d.bars * barQuarters_ : d.beats;
}

// At a start, a jump, a loop or a tempo change. A reading on the line held,
// within the host's rounding (a loop or a jump along the same song), keeps
// it; else beat 0 at frame 0
// whenever the host's beat position agrees with that within its rounding, so
// that every start point of a song at one tempo shares one origin and so one
// set of bits; else a new line through the host's reading, its origin on a
// whole frame where it lies that close to one.
void PlusEngine::anchor(double samplePosition, double beats, double beatsPerSample, bool mayKeep) {
  const double rounding = (beatGrid_ > kBeatTolerance ? beatGrid_ : kBeatTolerance) + kBeatTolerance;
  if (mayKeep && hasLine_ && tempo_ == anchorTempo_ &&
      std::fabs(beats - (samplePosition - beatOrigin_) * beatsPerSample) <= rounding)
    return;
  hasLine_ = true;
  anchorTempo_ = tempo_;
  refining_ = false;
  if (std::fabs(beats - samplePosition * beatsPerSample) <= kBeatTolerance) {
    beatOrigin_ = 0.0;
    return;
  }
  double origin = samplePosition - beats / beatsPerSample;
  const double whole = std::floor(origin + 0.5);
  if (std::fabs(origin - whole) <= kWholeFrame) origin = whole;
  beatOrigin_ = firstOrigin_ = origin;
  lowResidual_ = highResidual_ = 0.0;
  lowFromZero_ = highFromZero_ = beats - samplePosition * beatsPerSample;
  refining_ = true;
}

// A block that follows the last at the same tempo: true when the host's beats
// jumped while its frames ran on. A lag or lead of less than a block, or of
// less than the host has shown its beats to move by from block to block (up
// to kCoarsestRounding), or beats that stand still, are rounding: they only
// refine the line.
bool PlusEngine::followBeats(double samplePosition, double beats, double beatsPerSample) {
  const double advance = beats - lastReading_, step = std::fabs(advance);
  if (advance != 0.0 && step <= kCoarsestRounding && (beatGrid_ == 0.0 || step < beatGrid_)) beatGrid_ = step;
  const double off = beats - (samplePosition - beatOrigin_) * beatsPerSample;
  double allowed = kBeatTolerance;
  if (blockBeats_ > allowed) allowed = blockBeats_;
  if (beatGrid_ > allowed) allowed = beatGrid_;
  allowed += kBeatTolerance;
  if (std::fabs(off) > allowed) return advance != 0.0;
  if (refining_) {
    double residual = beats - (samplePosition - firstOrigin_) * beatsPerSample;
    if (std::fabs(residual) <= kExactBeats) residual = 0.0;
    if (residual < lowResidual_) lowResidual_ = residual;
    if (residual > highResidual_) highResidual_ = residual;
    beatOrigin_ = firstOrigin_ - 0.5 * (lowResidual_ + highResidual_) / beatsPerSample;
    // Readings that spread around beat 0 at frame 0 as far as they spread at
    // all came from that line, rounded: a start off the host's grid ends on
    // the line a start on it takes.
    const double fromZero = beats - samplePosition * beatsPerSample;
    if (fromZero < lowFromZero_) lowFromZero_ = fromZero;
    if (fromZero > highFromZero_) highFromZero_ = fromZero;
    const double farthest = -lowFromZero_ > highFromZero_ ? -lowFromZero_ : highFromZero_;
    if (farthest <= highFromZero_ - lowFromZero_ + kBeatTolerance) {
      beatOrigin_ = 0.0;
      refining_ = false;
    }
  }
  return false;
}

// Glides the phase offset the short way round, at most half a cycle. From 0.9 to 0.1 the
// difference 0.8 wraps to -0.2, so the ramp runs from -0.1, the same phase as 0.9, up to 0.1. The
// correction is added to the present offset first, to cancel a jump in the locked phase.
void PlusEngine::glideOffset(int lfo, double to, double correction, int64_t frames) {
  Ramp& r = offset_[lfo];
  if (r.target == to && correction == 0.0) return;
  const double difference = wrap(r.value() + correction - to);
  if (frames <= 0 || difference == 0.0) return r.snap(to);
  r.start = to + difference;
  r.target = to;
  r.step = -difference / static_cast<double>(frames);
  r.elapsed = 0;
  r.length = frames;
}

void PlusEngine::process(const float* values, const PlusTimeline* time, const float* inL, const float* inR,
                         float* outL, float* outR, int32_t frames, bool replacing) {
  if (frames <= 0) return;
  const Targets t = targetsFrom(values);
  if (time && time->hasTempo && time->tempo > 0.0 && time->tempo < kLargestTempo) tempo_ = time->tempo;
  if (time && time->hasMeter && time->barQuarters > 0.0 && time->barQuarters < kLargestBar)
    barQuarters_ = time->barQuarters;
  const double beatsPerSample = tempo_ / (60.0 * sampleRate_);

  double cycles[kNumLfos], hz[kNumLfos];
  for (int k = 0; k < kNumLfos; ++k) {
    if (t.sync[k] == kSyncFree) {
      hz[k] = t.hz[k];
      cycles[k] = t.hz[k] / sampleRate_;
    } else {
      cycles[k] = beatsPerSample / noteBeats(t.sync[k]);
      hz[k] = cycles[k] * sampleRate_;
    }
  }

  bool snap = !started_;
  double origin[kNumLfos] = {}, phase[kNumLfos] = {}, correction[kNumLfos] = {};
  double position;
  const bool locking = usableTimeline(time);
  if (locking) {
    const double s = time->samplePosition, beats = time->beats;
    if (!locked_ || s != nextSample_) {
      snap = true;  // a start, a jump or a loop: the locked phases at once
      anchor(s, beats, beatsPerSample, true);
    } else if (tempo_ != anchorTempo_) {
      anchor(s, beats, beatsPerSample, false);
    } else if (followBeats(s, beats, beatsPerSample)) {
      snap = true;  // the beats jumped while the frames ran on
      anchor(s, beats, beatsPerSample, false);
    }
    lastReading_ = beats;
    blockBeats_ = frames * beatsPerSample;
    for (int k = 0; k < kNumLfos; ++k) {
      origin[k] = t.sync[k] == kSyncFree ? 0.0 : beatOrigin_;
      // A new rate or line while rolling: the locked phase moves at once, and
      // the offset glides the difference away.
      if (!snap && (cycles[k] != cyclesPerSample_[k] || origin[k] != origin_[k]))
        correction[k] = wrap((s - origin_[k]) * cyclesPerSample_[k] - (s - origin[k]) * cycles[k]);
    }
    position = s;
    nextSample_ = s + frames;
  } else {
    bool rebase = locked_;
    for (int k = 0; k < kNumLfos; ++k) rebase |= cycles[k] != cyclesPerSample_[k];
    if (locked_) {
      for (int k = 0; k < kNumLfos; ++k) freePhase_[k] = wrap((nextSample_ - origin_[k]) * cyclesPerSample_[k]);
      freeCount_ = 0.0;
    } else if (rebase && started_) {
      for (int k = 0; k < kNumLfos; ++k) freePhase_[k] = wrap(freeCount_ * cyclesPerSample_[k] + freePhase_[k]);
      freeCount_ = 0.0;
    }
    for (int k = 0; k < kNumLfos; ++k) phase[k] = freePhase_[k];
    position = freeCount_;
    freeCount_ += frames;
  }
  locked_ = locking;
  started_ = true;

  const int64_t glide = t.glide, switchGlide = glide > framesOf(kSwitchTime, sampleRate_) ? glide : framesOf(kSwitchTime, sampleRate_);
  const int64_t lineGlide = switchGlide > framesOf(kLineTime, sampleRate_) ? switchGlide : framesOf(kLineTime, sampleRate_);
  for (int k = 0; k < kNumLfos; ++k) {
    const bool sameRate = cycles[k] == cyclesPerSample_[k];
    cyclesPerSample_[k] = cycles[k];
    origin_[k] = origin[k];
    if (snap) {
      offset_[k].snap(t.offset[k]);
      amplitude_[k].snap(t.amplitude[k]);
    } else {
      // A line the host's readings moved, at the same rate, glides slowly:
      // its steps are rounding, no one's change.
      const int64_t frames = correction[k] == 0.0 ? glide : sameRate ? lineGlide : switchGlide;
      glideOffset(k, t.offset[k], correction[k], frames);
      if (amplitude_[k].target != t.amplitude[k]) amplitude_[k].glide(t.amplitude[k], glide);
    }
  }
  struct Pair {
    Ramp& ramp;
    double to;
    int64_t frames;
  };
  const Pair pairs[] = {{depth_, t.depth, glide},     {law_[0], t.law[0], glide}, {law_[1], t.law[1], glide},
                        {law_[2], t.law[2], glide},   {mono_, t.mono, switchGlide}, {dryWet_, t.dryWet, glide}};
  for (const Pair& p : pairs) {
    if (snap)
      p.ramp.snap(p.to);
    else if (p.ramp.target != p.to)
      p.ramp.glide(p.to, p.frames);
  }
  // A crossover turned off keeps its frequency while the split fades out.
  const double crossoverHz = t.crossoverHz > 0.0 ? t.crossoverHz : crossoverHz_.target;
  const Pair stagePairs[] = {{bass_, t.crossoverHz > 0.0 ? 1.0 : 0.0, switchGlide},
                             {crossoverHz_, crossoverHz, bass_.target > 0.0 || bass_.moving() ? switchGlide : 0},
                             {bassSum_, t.bassSum, switchGlide},
                             {amplitudePan_, t.amplitudePan, switchGlide},
                             {delayPan_, t.delayPan, switchGlide},
                             {maxDelay_, t.maxDelay, switchGlide}};
  for (const Pair& p : stagePairs) {
    if (snap)
      p.ramp.snap(p.to);
    else if (p.ramp.target != p.to)
      p.ramp.glide(p.to, p.frames);
  }
  holdFrames_ = t.hold;
  const bool bass = bass_.target > 0.0 || bass_.moving();
  const bool delay = delayPan_.target > 0.0 || delayPan_.moving();
  const bool hold = holdFrames_ > 0 || holdLeft_ > 0 || releaseLeft_ > 0;
  if (!bass && bassRunning_) split_.reset();
  if (!delay && delayRunning_) {
    delay_[0].reset();
    delay_[1].reset();
  }
  if (holdFrames_ == 0) detector_.reset();
  bassRunning_ = bass;
  delayRunning_ = delay;
  const bool stages = bass || delay || hold || listenMono_ || amplitudePan_.target != 1.0 || amplitudePan_.moving();

  KernelChunk chunk;
  for (int k = 0; k < kNumLfos; ++k) {
    chunk.lfo[k].origin = origin[k];
    chunk.lfo[k].cyclesPerSample = cycles[k];
    chunk.lfo[k].phase = phase[k];
    chunk.lfo[k].shape = t.shape[k];
    const double halfEdge = kRectangleHalfEdge * std::fabs(hz[k]);
    chunk.lfo[k].rectangleSlope = 1.0 / (halfEdge < 0.5 ? halfEdge : 0.5);
  }
  chunk.io.replacing = replacing;

  const float* const ins[] = {inL, inR};
  bool apart = !overlapsPartly(outL, outR, frames) && outL != outR;
  for (const float* in : ins) apart = apart && !overlapsPartly(outL, in, frames) && !overlapsPartly(outR, in, frames);
  const PlusIsa isa = apart ? isa_ : PlusIsa::kScalar;
  const int lanes = plusIsaLanes(isa);
  const int64_t step = motionStep();

  double positions[kKernelChunk];
  double pointValues[kKernelChunk * kNumLfos];  // the LFOs at the display's points of a part
  for (int32_t done = 0; done < frames;) {
    const int n = frames - done < kKernelChunk ? frames - done : kKernelChunk;
    const int vectorPart = n - n % lanes;
    int64_t next = motionCountdown_ - 1;  // the chunk's frame of the next point
    for (int part = 0; part < 2; ++part) {
      const int first = part == 0 ? 0 : vectorPart;
      const int count = part == 0 ? vectorPart : n - vectorPart;
      if (count == 0) continue;
      const int32_t at = done + first;
      bool ramping = false;
      for (int k = 0; k < kNumLfos; ++k) {
        chunk.lfo[k].position = position + at;
        chunk.lfo[k].offset = offset_[k].forChunk();
        chunk.pan.amplitude[k] = amplitude_[k].forChunk();
        ramping = ramping || offset_[k].moving() || amplitude_[k].moving();
      }
      chunk.pan.depth = depth_.forChunk();
      for (int i = 0; i < 3; ++i) chunk.pan.law[i] = law_[i].forChunk();
      chunk.pan.mono = mono_.forChunk();
      chunk.pan.dryWet = dryWet_.forChunk();
      for (const Pair& p : pairs) ramping = ramping || p.ramp.moving();
      chunk.ramping = ramping;
      chunk.io.inL = inL + at;
      chunk.io.inR = inR + at;
      chunk.io.outL = outL + at;
      chunk.io.outR = outR + at;
      chunk.io.frames = count;
      chunk.points = {static_cast<int>(next - first < count ? next - first : count),
                      static_cast<int>(step < kKernelChunk ? step : kKernelChunk), pointValues};
      if (stages)
        runStages(part == 0 ? isa : PlusIsa::kScalar, chunk, positions + first);
      else
        runPlusChunk(part == 0 ? isa : PlusIsa::kScalar, chunk, positions + first);
      // The display's points of this part, while its ramps are as the kernel had them.
      for (const double* values = pointValues; next < first + count; next += step, values += kNumLfos) {
        MotionPoint point;
        point.position = static_cast<float>(positions[next]);
        plusLfoTerms(chunk, static_cast<int>(next - first), values, point.lfo);
        motion_.push(point);
      }
      Ramp* const all[] = {&offset_[0], &offset_[1],     &offset_[2],  &amplitude_[0], &amplitude_[1],
                           &amplitude_[2], &depth_,      &law_[0],     &law_[1],       &law_[2],
                           &mono_,      &dryWet_,        &bass_,       &crossoverHz_,  &bassSum_,
                           &amplitudePan_, &delayPan_,   &maxDelay_};
      for (Ramp* r : all) {
        if (!r->moving()) continue;
        r->elapsed += count;
        if (!r->moving()) r->snap(r->target);
      }
    }
    if (metering_) meter(outL + done, outR + done, n);
    motionCountdown_ = next - n + 1;
    done += n;
  }
}

// The chunk through the stages that are on: the crossover splits the input
// before the kernel pans the high band; the hold eases the panned output
// towards the kernel's output at the centre (depth 0); delay panning takes
// the kernel's output at the centre with unity gains (the balance law) and
// delays the far side by the pan position; the low band joins last.
void PlusEngine::runStages(PlusIsa isa, KernelChunk& chunk, double* positions) {
  const StereoBlock io = chunk.io;
  const int n = io.frames;
  const bool bass = bass_.target > 0.0 || bass_.moving();
  if (bass) {
    const KernelRamp amount = bass_.forChunk(), hz = crossoverHz_.forChunk(), sum = bassSum_.forChunk();
    // Frame by frame while the frequency glides, at fixed coefficients otherwise.
    for (int i = 0; i < n;) {
      const double f = rampAt(hz, i);
      if (f != designedHz_) {
        crossover_.design(f, sampleRate_);
        designedHz_ = f;
      }
      const int count = crossoverHz_.moving() && hz.elapsed + i < hz.length ? 1 : n - i;
      split_.run(crossover_, amount, sum, i, io.inL + i, io.inR + i, count, stageIn_[0] + i, stageIn_[1] + i,
                 low_[0] + i, low_[1] + i);
      i += count;
    }
    split_.recover();
    chunk.io.inL = stageIn_[0];
    chunk.io.inR = stageIn_[1];
  }

  bool holding = false;
  if (holdFrames_ > 0 || holdLeft_ > 0 || releaseLeft_ > 0) {
    for (int i = 0; i < n; ++i) {
      const double l = io.inL[i] < 0.0f ? -io.inL[i] : io.inL[i], r = io.inR[i] < 0.0f ? -io.inR[i] : io.inR[i];
      if (holdFrames_ > 0 && detector_.attack(l > r ? l : r)) {
        holdLeft_ = holdFrames_;
        releaseLeft_ = releaseLength_ = holdFrames_;
      }
      if (holdLeft_ > 0) {
        hold_[i] = 1.0;
        --holdLeft_;
      } else if (releaseLeft_ > 0) {
        --releaseLeft_;
        hold_[i] = static_cast<double>(releaseLeft_) / static_cast<double>(releaseLength_);
      } else {
        hold_[i] = 0.0;
      }
      holding = holding || hold_[i] > 0.0;
    }
    detector_.recover();
  }

  chunk.io.outL = panned_[0];
  chunk.io.outR = panned_[1];
  chunk.io.replacing = true;
  runPlusChunk(isa, chunk, positions);
  const bool amplitudeOnly = amplitudePan_.target == 1.0 && !amplitudePan_.moving();
  const bool amplitudeNone = amplitudePan_.target == 0.0 && !amplitudePan_.moving();
  KernelChunk centre = chunk;
  centre.pan.depth = settled(0.0);
  centre.points.values = nullptr;  // the display's LFO values are the first pass's
  if (holding && !amplitudeNone) {
    centre.io.outL = centred_[0];
    centre.io.outR = centred_[1];
    runPlusChunk(isa, centre, spare_);
  }
  // Unity gains with the input settled as it is and fully wet: the input itself.
  const bool unityIsInput = !mono_.moving() && mono_.target == 0.0 && !dryWet_.moving() && dryWet_.target == 1.0;
  const float* const unityL = unityIsInput ? chunk.io.inL : unity_[0];
  const float* const unityR = unityIsInput ? chunk.io.inR : unity_[1];
  if (!amplitudeOnly && !unityIsInput) {
    centre.pan.law[0] = settled(0.0);
    centre.pan.law[1] = settled(1.0);
    centre.pan.law[2] = settled(0.0);
    centre.io.outL = unity_[0];
    centre.io.outR = unity_[1];
    runPlusChunk(isa, centre, spare_);
  }

  // In passes over the chunk, each with its branches taken once: the hold and
  // the amplitude weight, the delays, the low band and the output.
  double* const l = mixed_[0];
  double* const r = mixed_[1];
  const bool settledWeight = !amplitudeOnly && !amplitudePan_.moving();
  if (settledWeight && !holding) {
    const double a = amplitudePan_.target;  // each frame's rampAt, settled
    for (int i = 0; i < n; ++i) {
      l[i] = unityL[i] + a * (static_cast<double>(panned_[0][i]) - unityL[i]);
      r[i] = unityR[i] + a * (static_cast<double>(panned_[1][i]) - unityR[i]);
    }
  } else {
    for (int i = 0; i < n; ++i) l[i] = panned_[0][i], r[i] = panned_[1][i];
    if (holding) {
      if (!amplitudeNone)
        for (int i = 0; i < n; ++i) {
          const double h = hold_[i];
          l[i] += h * (centred_[0][i] - l[i]);
          r[i] += h * (centred_[1][i] - r[i]);
        }
      for (int i = 0; i < n; ++i) positions[i] -= hold_[i] * positions[i];
    }
    if (settledWeight) {
      const double a = amplitudePan_.target;
      for (int i = 0; i < n; ++i) {
        l[i] = unityL[i] + a * (l[i] - unityL[i]);
        r[i] = unityR[i] + a * (r[i] - unityR[i]);
      }
    } else if (!amplitudeOnly) {
      const KernelRamp amplitude = amplitudePan_.forChunk();
      for (int i = 0; i < n; ++i) {
        const double a = rampAt(amplitude, i);
        l[i] = unityL[i] + a * (l[i] - unityL[i]);
        r[i] = unityR[i] + a * (r[i] - unityR[i]);
      }
    }
  }
  if (delayPan_.target > 0.0 || delayPan_.moving()) {
    const KernelRamp delayWeight = delayPan_.forChunk(), longest = maxDelay_.forChunk();
    const bool delayFixed = !delayPan_.moving() && !maxDelay_.moving();
    double fixedFrames = delayPan_.target * maxDelay_.target * sampleRate_;
    if (fixedFrames > kLongestDelay) fixedFrames = kLongestDelay;
    if (!delayFixed)
      for (int i = 0; i < n; ++i) {
        const double frames = rampAt(delayWeight, i) * rampAt(longest, i) * sampleRate_;
        spare_[i] = frames > kLongestDelay ? kLongestDelay : frames;
      }
    delayFarSide(delay_[0], delay_[1], l, r, positions, delayFixed ? nullptr : spare_, fixedFrames, n);
  }
  if (bass && !listenMono_ && io.replacing) {  // the low band joins as the output is stored
    for (int i = 0; i < n; ++i) {
      io.outL[i] = static_cast<float>(l[i] + low_[0][i]);
      io.outR[i] = static_cast<float>(r[i] + low_[1][i]);
    }
    chunk.io = io;
    return;
  }
  if (bass)
    for (int i = 0; i < n; ++i) l[i] += low_[0][i], r[i] += low_[1][i];
  if (listenMono_)
    for (int i = 0; i < n; ++i) l[i] = r[i] = (l[i] + r[i]) * 0.5;
  if (!io.replacing)
    for (int i = 0; i < n; ++i) l[i] += io.outL[i], r[i] += io.outR[i];
  for (int i = 0; i < n; ++i) {
    io.outL[i] = static_cast<float>(l[i]);
    io.outR[i] = static_cast<float>(r[i]);
  }
  chunk.io = io;
}

void PlusEngine::meter(const float* outL, const float* outR, int32_t frames) {
  const int64_t segment = framesOf(0.010, sampleRate_) > 0 ? framesOf(0.010, sampleRate_) : 1;
  for (int32_t i = 0; i < frames; ++i) {
    const double l = outL[i], r = outR[i];
    meterNow_[0] += l * r;
    meterNow_[1] += l * l;
    meterNow_[2] += r * r;
    if (--meterLeft_ > 0) continue;
    meterLeft_ = segment;
    for (int k = 0; k < 3; ++k) {
      meterSums_[meterSegment_][k] = meterNow_[k];
      meterNow_[k] = 0.0;
    }
    meterSegment_ = (meterSegment_ + 1) % kMeterSegments;
    double lr = 0.0, ll = 0.0, rr = 0.0;
    for (const auto& s : meterSums_) {
      lr += s[0];
      ll += s[1];
      rr += s[2];
    }
    const double power = ll * rr;
    const double c = power > 1e-30 ? lr / std::sqrt(power) : 0.0;
    correlation_.store(static_cast<float>(c > 1.0 ? 1.0 : c < -1.0 ? -1.0 : c), std::memory_order_relaxed);
  }
}
