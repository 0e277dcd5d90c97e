// Input holding NaN, infinities, subnormals, signed zeros and huge values:
// each output sample depends on its own channel's input sample alone, so a
// non-finite sample spoils nothing around it, and every finite input whose
// doubled magnitude is still a float gives a finite output.
#include <cfloat>
#include <cmath>
#include <vector>

#include "audio_blocks.h"
#include "parameter_index.h"
#include "plugin_fixture.h"

namespace {

// FLT_MAX / 2 is the largest magnitude whose double is still finite. 1e-40f, -1e-45f, FLT_TRUE_MIN
// and FLT_MIN / 3 are subnormal.
const float kSpecial[] = {NAN,         -NAN,     INFINITY, -INFINITY,   FLT_MAX / 2, -FLT_MAX / 2, FLT_MIN,
                          -FLT_MIN,    1e-40f,   -1e-45f,  FLT_TRUE_MIN, 0.0f,       -0.0f,        1.0f,
                          -1.0f,       1e30f,    -1e30f,   FLT_MIN / 3};

constexpr int kFrames = 1024;

struct Setting {
  const char* name;
  float amplitude;  // all three LFOs
  float dryWet;
};

const Setting kSettings[] = {{"defaults", 0.4f, 1.0f}, {"full depth", 1.0f, 1.0f}, {"half dry", 1.0f, 0.5f},
                             {"dry", 0.4f, 0.0f}};

// Two instances with equal settings run side by side: one hears the special values, the other the
// same input with each non-finite sample replaced by ordinary noise.
TEST_F(PluginTest, SpecialInputSpoilsOnlyItsOwnSample) {
  for (const Setting& s : kSettings) {
    auto special = createPlugin();
    auto clean = createPlugin();
    ASSERT_TRUE(special && clean);
    for (vsthost::Plugin* p : {special.get(), clean.get()}) {
      for (int k = 0; k < 3; ++k) p->setParameter(lfoParameter(k, kAmplitude1), s.amplitude);
      p->setParameter(kDryWet, s.dryWet);
    }
    audio::Noise noise(5);
    // Both instances live through all four rounds, so damage that a NaN did to lasting state would
    // show in later blocks. Rounds 1 and 3 run in place.
    for (int round = 0; round < 4; ++round) {
      const bool inPlace = round % 2 == 1;
      audio::StereoBlock a(kFrames), b(kFrames);
      a.prepare(kFrames, inPlace);
      b.prepare(kFrames, inPlace);
      // Recorded while filling, because in-place processing overwrites the input.
      std::vector<bool> finite[2];
      for (int i = 0; i < kFrames; ++i) {
        float* channels[2] = {a.left(), a.right()};
        float* cleanChannels[2] = {b.left(), b.right()};
        for (int c = 0; c < 2; ++c) {
          // Drawn even when a special value takes its place, since the clean twin needs it: a NaN
          // becomes x there, while 1e30f goes to both.
          const float x = noise.sample();
          const float v = noise.below(4) == 0 ? kSpecial[noise.below(sizeof(kSpecial) / sizeof(float))] : x;
          channels[c][i] = v;
          cleanChannels[c][i] = std::isfinite(v) ? v : x;
          finite[c].push_back(std::isfinite(v));
        }
      }
      special->processReplacing(a.inputs(), a.outputs(), kFrames);
      clean->processReplacing(b.inputs(), b.outputs(), kFrames);
      ASSERT_TRUE(a.guardsIntact()) << s.name;
      const float* out[2] = {a.outLeft(), a.outRight()};
      const float* cleanOut[2] = {b.outLeft(), b.outRight()};
      for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < kFrames; ++i) {
          // The output at a non-finite input is left unchecked; its neighbours and the other
          // channel are not.
          if (!finite[c][i]) continue;
          ASSERT_TRUE(std::isfinite(out[c][i])) << s.name << " channel " << c << " frame " << i;
          // Bits rather than ==, so that a zero of the wrong sign counts as a difference.
          ASSERT_EQ(bitcast::bits(out[c][i]), bitcast::bits(cleanOut[c][i]))
              << s.name << " channel " << c << " frame " << i;
        }
      }
    }
  }
}

}  // namespace
