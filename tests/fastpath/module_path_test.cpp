// Through the built module, as a host drives it, both processing routines give
// the reference path's bits and advance the count alike: random settings (all
// sines in every other block, any waveforms in the rest), rates and block
// lengths, separate and in-place buffers, and outputs that overlap the inputs
// one frame ahead, which the fast path leaves to the reference.
#include <vector>

#include "audio_blocks.h"
#include "lfo.h"
#include "pan_block.h"
#include "parameter_index.h"
#include "plugin_fixture.h"

namespace {

enum class Layout { kSeparate, kInPlace, kOverlapping };

// One channel's input and output arrays in the given layout, over one buffer.
struct Channel {
  Channel(const std::vector<float>& input, const std::vector<float>& old, Layout layout) {
    const size_t frames = input.size();
    memory.assign(2 * frames + 1, 0.0f);
    std::copy(input.begin(), input.end(), memory.begin());
    in = memory.data();
    out = layout == Layout::kSeparate ? in + frames + 1 : layout == Layout::kInPlace ? in : in + 1;
    if (layout == Layout::kSeparate) std::copy(old.begin(), old.end(), out);
  }
  std::vector<float> memory;
  float* in;
  float* out;
};

TEST_F(PluginTest, BothRoutinesMatchTheReferencePath) {
  audio::Noise random(11);
  int32_t counter = 0;
  float rate = 44100.0f;  // Hz
  for (int round = 0; round < 400; ++round) {
    float values[kNumParams];
    for (float& v : values) v = static_cast<float>(random.next() >> 8) / 16777216.0f;
    for (int k = 0; k < kNumLfos; ++k)
      values[kWaveform1 + 4 * k] = round % 2 ? static_cast<float>(random.below(4)) / 3.0f : 0.0f;
    for (int i = 0; i < kNumParams; ++i) plugin->setParameter(i, values[i]);
    if (random.below(8) == 0) {
      rate = 8000.0f + static_cast<float>(random.below(184000));
      plugin->setSampleRate(rate);
    }
    const float frequency[kNumLfos] = {values[kFrequency1], values[kFrequency2], values[kFrequency3]};
    const float amplitude[kNumLfos] = {values[kAmplitude1], values[kAmplitude2], values[kAmplitude3]};
    const float phase[kNumLfos] = {values[kPhase1], values[kPhase2], values[kPhase3]};
    const float waveform[kNumLfos] = {values[kWaveform1], values[kWaveform2], values[kWaveform3]};
    const LfoSettings settings = makeLfoSettings(frequency, amplitude, phase, waveform);

    const int frames = 1 + static_cast<int>(random.below(700));
    const bool replacing = random.below(2) != 0;
    const Layout layout = static_cast<Layout>(random.below(3));
    std::vector<float> inL(frames), inR(frames), oldL(frames), oldR(frames);
    for (auto* channel : {&inL, &inR, &oldL, &oldR})
      for (float& x : *channel) x = random.sample();

    Channel wantL(inL, oldL, layout), wantR(inR, oldR, layout);
    const int32_t start = counter;
    const std::atomic<float> liveRate{rate}, liveDryWet{values[kDryWet]};
    const PanBlock block = {wantL.in,  wantR.in, wantL.out, wantR.out,   frames,
                            replacing, &counter, &liveRate, &liveDryWet};
    processBlockReference(settings, block);

    Channel gotL(inL, oldL, layout), gotR(inR, oldR, layout);
    float* in[2] = {gotL.in, gotR.in};
    float* out[2] = {gotL.out, gotR.out};
    audio::processBlock(*plugin, !replacing, in, out, frames);

    for (int i = 0; i < frames; ++i) {
      ASSERT_EQ(audio::bitsOf(wantL.out[i]), audio::bitsOf(gotL.out[i]))
          << "left, frame " << i << " of " << frames << " from n " << start << ", layout " << static_cast<int>(layout);
      ASSERT_EQ(audio::bitsOf(wantR.out[i]), audio::bitsOf(gotR.out[i]))
          << "right, frame " << i << " of " << frames << " from n " << start << ", layout " << static_cast<int>(layout);
    }
  }
}

}  // namespace
