// What hosts and the format's validator ask of a processor beyond the plain
// 32-bit path, in both editions: the process context each edition reads,
// 64-bit audio that is the float path's output converted, silence flags that
// say what the output holds, and a bypass switch that crossfades to the input
// and back while the effect runs on, so that it comes back in step.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "audio_blocks.h"
#include "bit_cast.h"
#include "vst3_fixture.h"

namespace {

using namespace v3;

TEST(Vst3HostDuties, EachEditionAsksForTheContextItReads) {
  // IProcessContextRequirements flags: ProjectTimeMusic 1<<2, BarPositionMusic
  // 1<<3, CycleMusic 1<<4, Tempo 1<<6, TimeSignature 1<<7 (bars of the host's
  // meter), TransportState 1<<10.
  const struct {
    const char* bundle;
    uint32_t needs;
  } cases[] = {{"Orbivane", 0}, {"OrbivanePlus", (1u << 2) | (1u << 3) | (1u << 4) | (1u << 6) | (1u << 7) | (1u << 10)}};
  for (const auto& c : cases) {
    auto instance = createInstance(c.bundle);
    ASSERT_TRUE(instance);
    IProcessContextRequirements* requirements = nullptr;
    ASSERT_EQ(instance->component->queryInterface(IProcessContextRequirements::iid.bytes,
                                                  reinterpret_cast<void**>(&requirements)),
              kResultOk)
        << c.bundle;
    ASSERT_TRUE(requirements);
    EXPECT_EQ(requirements->getProcessContextRequirements(), c.needs) << c.bundle;
    requirements->release();
  }
}

// The same session twice, at 32 and at 64 bits: blocks of several sizes (one
// longer than the processor's own buffers), changes at offsets, the song
// position rolling for Plus, in place or not.
TEST(Vst3HostDuties, SixtyFourBitAudioIsTheFloatPathsOutputConverted) {
  const int kBlocks[] = {512, 37, 5000, 1, 700};
  for (const char* bundle : {"Orbivane", "OrbivanePlus"})
    for (bool inPlace : {false, true})
      for (bool floatInput : {true, false}) {
        SCOPED_TRACE(std::string(bundle) + (inPlace ? ", in place" : "") +
                     (floatInput ? ", float input" : ", input between floats"));
        auto narrow = createInstance(bundle);
        auto wide = createInstance(bundle);
        ASSERT_TRUE(narrow && wide);
        ASSERT_TRUE(narrow->start(48000.0, 5000));
        ASSERT_TRUE(wide->start(48000.0, 5000, kSample64));
        audio::Noise noise(0x5EED);
        double beats = 0.0;
        for (int b = 0; b < 5; ++b) {
          const int n = kBlocks[b];
          // The 64-bit input; the 32-bit one is each sample rounded to float.
          std::vector<double> wideIn[2];
          std::vector<float> narrowIn[2], narrowOut[2];
          std::vector<double> wideOut[2];
          for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < n; ++i)
              wideIn[c].push_back(noise.sample() + (floatInput ? 0.0 : std::ldexp(noise.sample(), -30)));
            for (double x : wideIn[c]) narrowIn[c].push_back(static_cast<float>(x));
            narrowOut[c].assign(n, 0.0f);
            wideOut[c].assign(n, 0.0);
          }
          float* in32[2] = {narrowIn[0].data(), narrowIn[1].data()};
          float* out32[2] = {narrowOut[0].data(), narrowOut[1].data()};
          double* in64[2] = {wideIn[0].data(), wideIn[1].data()};
          double* out64[2] = {wideOut[0].data(), wideOut[1].data()};
          vst3host::ParamChanges changes32, changes64;
          for (vst3host::ParamChanges* changes : {&changes32, &changes64}) {
            changes->add(static_cast<ParamID>(b * 2), n / 3, 0.15 * (b + 1));
            changes->add(12, n / 2, 1.0 - 0.1 * b);
          }
          ProcessContext context{};
          context.state = kPlaying | kTempoValid | kProjectTimeMusicValid;
          context.sampleRate = 48000.0;
          context.tempo = 120.0;
          context.projectTimeMusic = beats;
          context.projectTimeSamples = static_cast<int64_t>(beats * 24000.0);
          ASSERT_EQ(narrow->process(in32, inPlace ? in32 : out32, n, &changes32, nullptr, &context), kResultOk);
          ASSERT_EQ(wide->process64(in64, inPlace ? in64 : out64, n, &changes64, &context), kResultOk);
          beats += n / 24000.0;
          for (int c = 0; c < 2; ++c) {
            const float* expected = inPlace ? narrowIn[c].data() : narrowOut[c].data();
            const double* got = inPlace ? wideIn[c].data() : wideOut[c].data();
            for (int i = 0; i < n; ++i)
              ASSERT_EQ(bitcast::bits(got[i]), bitcast::bits(static_cast<double>(expected[i])))
                  << "block " << b << " channel " << c << " frame " << i;
          }
        }
      }
}

// Bit c of the flags for each channel c whose samples are all zero (-0 too).
template <class Sample>
uint64_t zeroChannels(Sample* const* channels, int frames) {
  uint64_t flags = 0;
  for (int c = 0; c < 2; ++c)
    if (std::all_of(channels[c], channels[c] + frames, [](Sample x) { return x == 0; })) flags |= uint64_t{1} << c;
  return flags;
}

TEST_F(Vst3Test, OutputSilenceFlagsSayWhichChannelsAreSilent) {
  auto wide = createInstance();
  ASSERT_TRUE(wide);
  ASSERT_TRUE(instance->start(44100.0, 256));
  ASSERT_TRUE(wide->start(44100.0, 256, kSample64));
  struct Case {
    const char* name;
    float left, right;  // constant inputs
    uint64_t silent;    // the channels that must come out silent
  };
  // Fully wet, each output channel is its own input scaled: silence stays silence.
  const Case cases[] = {
      {"silence", 0.0f, 0.0f, 3}, {"negative zeros", -0.0f, -0.0f, 3}, {"left only", 0.25f, 0.0f, 2},
      {"right only", 0.0f, -0.5f, 1}, {"both", 0.5f, 0.5f, 0},
  };
  for (const Case& k : cases) {
    std::vector<float> l(256, k.left), r(256, k.right), outL(256), outR(256);
    std::vector<double> wl(256, k.left), wr(256, k.right), woutL(256), woutR(256);
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {outL.data(), outR.data()};
    double* win[2] = {wl.data(), wr.data()};
    double* wout[2] = {woutL.data(), woutR.data()};
    ASSERT_EQ(instance->process(in, out, 256), kResultOk);
    ASSERT_EQ(wide->process64(win, wout, 256), kResultOk);
    EXPECT_EQ(zeroChannels(out, 256), k.silent) << k.name;
    EXPECT_EQ(instance->outputSilence, k.silent) << k.name;
    EXPECT_EQ(wide->outputSilence, k.silent) << k.name;
  }
}

// Frame by frame, the largest step between neighbouring output samples.
float largestStep(const std::vector<float>& x, size_t from, size_t to) {
  float step = 0.0f;
  for (size_t i = from + 1; i < to; ++i) step = std::max(step, std::fabs(x[i] - x[i - 1]));
  return step;
}

// Bypass on at one offset, off again at another: 10 ms (441 frames at
// 44.1 kHz) of linear crossfade each way, the input itself in between, and
// afterwards exactly the VST 2 module's output, which ran all along.
TEST_F(Vst3Test, BypassCrossfadesToTheInputAndBackInStep) {
  constexpr int kFrames = 8192, kFade = 441;
  ASSERT_TRUE(instance->start(44100.0, kFrames));
  vsthost::Plugin* vst2 = plugin.get();
  vst2->setSampleRate(44100.0f);
  // A fast, deep LFO on a constant input: the panned output is far from the input.
  for (auto [index, value] : {std::pair{0, 1.0f}, {1, 1.0f}, {5, 0.0f}, {9, 0.0f}, {12, 1.0f}}) {
    vst2->setParameter(index, value);
    instance->controller->setParamNormalized(static_cast<ParamID>(index), value);
  }
  std::vector<float> inL(kFrames, 0.5f), inR(kFrames, 0.5f), outL(kFrames), outR(kFrames);
  std::vector<float> twinL(kFrames), twinR(kFrames);
  float* in[2] = {inL.data(), inR.data()};
  float* out[2] = {outL.data(), outR.data()};
  float* twin[2] = {twinL.data(), twinR.data()};
  vst2->processReplacing(in, twin, kFrames);
  // The switches where the panned output is furthest from the input.
  const auto furthest = [&](int from, int to) {
    int at = from;
    for (int k = from; k < to; ++k)
      if (std::fabs(twinL[k] - inL[k]) > std::fabs(twinL[at] - inL[at])) at = k;
    return at;
  };
  const int on = furthest(500, 3500), off = furthest(4000, 7500);
  vst3host::ParamChanges changes;
  changes.add(kBypassParameter, on, 1.0);
  changes.add(kBypassParameter, off, 0.0);
  ASSERT_EQ(instance->process(in, out, kFrames, &changes), kResultOk);

  for (int c = 0; c < 2; ++c) {
    const std::vector<float>& o = c ? outR : outL;
    const std::vector<float>& t = c ? twinR : twinL;
    const std::vector<float>& i = c ? inR : inL;
    SCOPED_TRACE(c ? "right" : "left");
    EXPECT_TRUE(std::equal(o.begin(), o.begin() + on, t.begin()));
    EXPECT_TRUE(std::equal(o.begin() + on + kFade, o.begin() + off, i.begin() + on + kFade));
    EXPECT_TRUE(std::equal(o.begin() + off + kFade, o.end(), t.begin() + off + kFade));
    // The crossfades: each frame the linear mix at its position.
    for (int k = 1; k < kFade; ++k) {
      const double share = static_cast<double>(k) / kFade;
      EXPECT_FLOAT_EQ(o[on + k - 1], static_cast<float>(t[on + k - 1] * (1 - share) + i[on + k - 1] * share));
      EXPECT_FLOAT_EQ(o[off + k - 1], static_cast<float>(t[off + k - 1] * share + i[off + k - 1] * (1 - share)));
    }
    // A switch without the fade would jump by the distance between the two;
    // with it, no step is larger than that distance over the fade, plus the
    // effect's own motion.
    const float jumpOn = std::fabs(t[on] - i[on]), jumpOff = std::fabs(t[off] - i[off]);
    ASSERT_GT(std::min(jumpOn, jumpOff), 0.1f);
    const float motion = largestStep(t, 0, kFrames);
    EXPECT_LT(largestStep(o, on - 1, on + kFade + 1), motion + 1.5f * jumpOn / kFade);
    EXPECT_LT(largestStep(o, off - 1, off + kFade + 1), motion + 1.5f * jumpOff / kFade);
  }
  EXPECT_EQ(instance->controller->getParamNormalized(kBypassParameter), 0.0);
}

// From the controller too, and in 64 bits, where the input comes through
// untouched (not rounded to float) once the fade is over.
TEST(Vst3HostDuties, BypassFromTheControllerPassesTheExactInput) {
  for (const char* bundle : {"Orbivane", "OrbivanePlus"}) {
    auto instance = createInstance(bundle);
    ASSERT_TRUE(instance);
    ASSERT_TRUE(instance->start(48000.0, 1024, kSample64));
    ASSERT_EQ(instance->controller->setParamNormalized(kBypassParameter, 1.0), kResultOk);
    EXPECT_EQ(instance->controller->getParamNormalized(kBypassParameter), 1.0);
    std::vector<double> l(1024), r(1024);
    for (int i = 0; i < 1024; ++i) {
      l[i] = 0.3 + i * 1e-12;
      r[i] = -0.7 - i * 1e-11;
    }
    const std::vector<double> heldL = l, heldR = r;
    double* io[2] = {l.data(), r.data()};
    ASSERT_EQ(instance->process64(io, io, 1024), kResultOk);
    // 10 ms at 48 kHz: 480 frames of fade, then the input bit for bit.
    for (int i = 480; i < 1024; ++i) {
      ASSERT_EQ(bitcast::bits(l[i]), bitcast::bits(heldL[i])) << bundle << " " << i;
      ASSERT_EQ(bitcast::bits(r[i]), bitcast::bits(heldR[i])) << bundle << " " << i;
    }
  }
}

}  // namespace
