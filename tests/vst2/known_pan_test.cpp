// Where the pan position m is known exactly, the outputs follow the linear pan
// law and the dry/wet crossfade exactly: left gain 1 - m, right gain 1 + m,
// dry/wet 0 gives the input whatever the LFOs do, and amplitudes 0 (m = 0)
// give the input for any dry/wet.
#include <vector>

#include "parameter_index.h"
#include "audio_blocks.h"
#include "plugin_fixture.h"

namespace {

// A sample rate so high that t stays far below one step of any angle: the
// LFOs hold their values at n = 0 for the whole block.
constexpr float kFrozenRate = 1e30f;  // Hz

struct Case {
  const char* name;
  float amplitude;  // all three LFOs
  float phase;      // all three; 0.25 puts each at its peak at n = 0
  float frequency;  // all three
  float dryWet;
  float rate;  // Hz
  float gainLeft, gainRight;
};

const Case kCases[] = {
    {"m = 0.5, wet", 0.5f, 0.25f, 0.09f, 1.0f, kFrozenRate, 0.5f, 1.5f},
    {"m = 0.5, half wet", 0.5f, 0.25f, 0.09f, 0.5f, kFrozenRate, 0.75f, 1.25f},
    {"m = 1, wet", 1.0f, 0.25f, 0.09f, 1.0f, kFrozenRate, 0.0f, 2.0f},
    {"m = -1, wet", 1.0f, 0.75f, 0.09f, 1.0f, kFrozenRate, 2.0f, 0.0f},
    {"m = -1, a quarter wet", 1.0f, 0.75f, 0.09f, 0.25f, kFrozenRate, 1.25f, 0.75f},
    {"dry/wet 0, full-depth LFOs running", 1.0f, 0.1f, 1.0f, 0.0f, 44100.0f, 1.0f, 1.0f},
    {"amplitudes 0, dry/wet 0", 0.0f, 0.3f, 1.0f, 0.0f, 44100.0f, 1.0f, 1.0f},
    {"amplitudes 0, dry/wet 0.3", 0.0f, 0.3f, 1.0f, 0.3f, 44100.0f, 1.0f, 1.0f},
    {"amplitudes 0, dry/wet 1", 0.0f, 0.3f, 1.0f, 1.0f, 44100.0f, 1.0f, 1.0f},
    {"amplitudes 0, dry/wet 1.5", 0.0f, 0.3f, 1.0f, 1.5f, 44100.0f, 1.0f, 1.0f},
};

constexpr int kFrames = 2048;

}  // namespace

TEST_F(PluginTest, KnownPanPositionsGiveExactGains) {
  // Multiples of 1/32 in -2 .. 2, whose products with the gains are floats.
  std::vector<float> inL(kFrames), inR(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    inL[i] = static_cast<float>(i % 129 - 64) / 32.0f;
    inR[i] = static_cast<float>(64 - (i * 7) % 129) / 32.0f;
  }
  for (const Case& c : kCases) {
    for (bool accumulate : {false, true}) {
      auto p = createPlugin();
      ASSERT_TRUE(p);
      for (int k = 0; k < kNumLfos; ++k) {
        p->setParameter(lfoParameter(k, kAmplitude1), c.amplitude);
        p->setParameter(lfoParameter(k, kPhase1), c.phase);
        p->setParameter(lfoParameter(k, kFrequency1), c.frequency);
      }
      p->setParameter(kDryWet, c.dryWet);
      p->setSampleRate(c.rate);
      const float preset = accumulate ? 0.25f : 0.0f;
      std::vector<float> outL(kFrames, preset), outR(kFrames, preset);
      float* in[2] = {inL.data(), inR.data()};
      float* out[2] = {outL.data(), outR.data()};
      audio::processBlock(*p, accumulate, in, out, kFrames);
      int wrong = 0;
      for (int i = 0; i < kFrames && wrong < 4; ++i) {
        if (outL[i] != preset + inL[i] * c.gainLeft || outR[i] != preset + inR[i] * c.gainRight) {
          ++wrong;
          ADD_FAILURE() << c.name << (accumulate ? ", added" : ", replacing") << ": frame " << i << " gives "
                        << outL[i] << ", " << outR[i] << " for " << inL[i] << ", " << inR[i];
        }
      }
    }
  }
}
