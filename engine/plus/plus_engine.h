// The Plus edition's audio path: three LFOs locked to the host's timeline while
// it plays and free-running while it rests, per-sample ramps of every setting,
// four pan laws and two input modes. It knows no plug-in interface: a format
// adapter hands it the parameter values and the timeline as plain numbers.
#pragma once

#include <atomic>
#include <cstdint>

#include "motion_ring.h"
#include "plus_kernel_types.h"
#include "plus_parameters.h"
#include "plus_stages.h"

// The host's transport at a block's first frame, as any plug-in format tells it.
struct PlusTimeline {
  bool playing = false;
  double samplePosition = 0.0;  // frames from the song's start
  bool hasBeats = false;
  double beats = 0.0;  // quarter notes from the song's start
  bool hasTempo = false;
  double tempo = 0.0;  // quarter notes per minute
  bool hasMeter = false;
  double barQuarters = 4.0;  // quarter notes per bar of the time signature
};

constexpr double kDefaultTempo = 120.0;         // BPM, for synced LFOs before a host tells one
constexpr double kBeatTolerance = 1.0 / 1920.0;  // quarter notes: hosts round their beat position this finely
constexpr double kSwitchTime = 0.010;            // s, the shortest glide of a sync or input change
constexpr double kLineTime = 0.100;              // s, the shortest glide of a locked line's refinement

class PlusEngine {
 public:
  PlusEngine();

  // Not while process runs. The rate must be usable (positive, finite).
  void setSampleRate(double hz);
  double sampleRate() const { return sampleRate_; }

  // Tests and benchmarks pick the instruction set; any supported one gives the same bits.
  void setIsa(PlusIsa isa) { isa_ = isa; }

  // Audio thread. values: the 25 normalised parameter values (read, not kept);
  // time: null when the host tells nothing.
  void process(const float* values, const PlusTimeline* time, const float* inL, const float* inR, float* outL,
               float* outR, int32_t frames, bool replacing);

  // The display's feed, written by process: one pan position (-1 left .. +1
  // right) every motionStep() frames, motionRate() of them a second.
  const MotionRing& motion() const { return motion_; }
  int64_t motionStep() const;
  double motionRate() const { return sampleRate_ / static_cast<double>(motionStep()); }

  // Whether the last block followed the host's timeline.
  bool locked() const { return locked_; }

  // Listening to the mono sum: both outputs carry (L + R) / 2. Not a setting;
  // set between blocks.
  void setListenMono(bool on) { listenMono_ = on; }
  // While on, process measures the output's correlation (for a meter).
  void setMetering(bool on) { metering_ = on; }
  // -1 .. +1 over the last 300 ms of output (0 in silence), from any thread.
  float correlation() const { return correlation_.load(std::memory_order_relaxed); }

 private:
  struct Ramp {
    double start = 0.0, step = 0.0, target = 0.0;
    int64_t elapsed = 0, length = 0;
    double value() const;  // at the last frame processed
    bool moving() const { return elapsed < length; }
    void snap(double to);
    void glide(double to, int64_t frames);
    KernelRamp forChunk() const;
  };

  struct Targets;
  Targets targetsFrom(const float* values) const;
  void anchor(double samplePosition, double beats, double beatsPerSample, bool mayKeep);
  bool followBeats(double samplePosition, double beats, double beatsPerSample);
  double noteBeats(int sync) const;
  void glideOffset(int lfo, double to, double correction, int64_t frames);
  void runStages(PlusIsa isa, KernelChunk& chunk, double* positions);
  void meter(const float* outL, const float* outR, int32_t frames);

  double sampleRate_ = 44100.0;
  PlusIsa isa_;
  bool started_ = false;
  double tempo_ = kDefaultTempo;  // BPM, the latest the host told
  double barQuarters_ = 4.0;      // the latest meter the host told, 4/4 before

  // Locked to the timeline: the song's beats = (samplePosition - beatOrigin) *
  // beats per sample, on a line through beat 0 at frame 0 while the host's
  // beats agree with it, else through the host's readings: the line of the
  // first, moved by half the spread of the readings since (so a host that
  // rounds its beats gives the line of its true position, one that floors
  // them a line half its grid behind, which any start point shares, and no
  // one reading's rounding holds for good), until the readings' spread shows
  // them as rounded from the line through frame 0.
  bool locked_ = false;
  bool hasLine_ = false;
  double nextSample_ = 0.0;
  double beatOrigin_ = 0.0;
  double anchorTempo_ = 0.0;
  bool refining_ = false;
  double firstOrigin_ = 0.0;
  double lowResidual_ = 0.0, highResidual_ = 0.0;  // beats: readings less the first reading's line
  double lowFromZero_ = 0.0, highFromZero_ = 0.0;  // beats: readings less the line through frame 0
  double lastReading_ = 0.0;                       // beats
  double blockBeats_ = 0.0;                        // beats the last locked block ran
  double beatGrid_ = 0.0;  // the smallest change of the host's beats seen from block to block, 0 before one

  // Free-running: cycles = freeCount * cyclesPerSample + freePhase.
  double freeCount_ = 0.0;
  double freePhase_[kNumLfos] = {};

  double cyclesPerSample_[kNumLfos] = {};
  double origin_[kNumLfos] = {};

  Ramp offset_[kNumLfos], amplitude_[kNumLfos], depth_, law_[3], mono_, dryWet_;

  // The stages around the kernel (plus_stages.h), run only while one is on.
  Ramp bass_, crossoverHz_, bassSum_;   // amount of the split 0..1, Hz, 0 keep .. 1 sum
  Ramp amplitudePan_, delayPan_;        // weights of the amplitude pan and of the delay
  Ramp maxDelay_;                       // s
  int64_t holdFrames_ = 0;              // the setting
  int64_t holdLeft_ = 0, releaseLeft_ = 0, releaseLength_ = 1;
  bool bassRunning_ = false, delayRunning_ = false, listenMono_ = false;
  double designedHz_ = 0.0;
  CrossoverCoefficients crossover_;
  Crossover split_;
  FractionalDelay delay_[2];
  AttackDetector detector_;
  float stageIn_[2][kKernelChunk], panned_[2][kKernelChunk], centred_[2][kKernelChunk], unity_[2][kKernelChunk];
  double low_[2][kKernelChunk], hold_[kKernelChunk], spare_[kKernelChunk];
  double mixed_[2][kKernelChunk];

  // The correlation meter: sums of L R, L L and R R per 10 ms, the last 30 of them.
  static constexpr int kMeterSegments = 30;
  bool metering_ = false;
  double meterSums_[kMeterSegments][3] = {}, meterNow_[3] = {};
  int meterSegment_ = 0;
  int64_t meterLeft_ = 0;
  std::atomic<float> correlation_{0.0f};

  MotionRing motion_;
  int64_t motionCountdown_ = 1;  // frames to the next pushed position, this one counted
};
