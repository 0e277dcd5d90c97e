// The LV2 form through lilv, as a host runs it, against the VST 2 module:
// the same output bits at every rate, block size and buffer layout, with port
// changes between runs; the rates the VST 2 form refuses are refused; runs of
// 0 frames and unconnected ports are harmless; and a thousand instances come
// and go without leaking.
#include <malloc.h>

#include <cmath>
#include <limits>
#include <vector>

#include "audio_blocks.h"
#include "lv2_fixture.h"

namespace {

using lv2test::Lv2Plugin;
using lv2test::Lv2Test;

// Runs `frames` frames of noise through `plugin` in blocks of the given
// lengths (repeated), in place or not; the output bits.
template <class Plugin>
std::vector<uint32_t> render(Plugin& plugin, int frames, const std::vector<int>& blocks, bool inPlace,
                             uint64_t seed = 7) {
  audio::Noise noise(seed);
  std::vector<uint32_t> bits;
  audio::StereoBlock block(8192);
  for (size_t b = 0, done = 0; static_cast<int>(done) < frames; ++b) {
    const int n = std::min(blocks[b % blocks.size()], frames - static_cast<int>(done));
    block.prepare(n, inPlace);
    block.fillInputs(noise);
    plugin.processReplacing(block.inputs(), block.outputs(), n);
    EXPECT_TRUE(block.guardsIntact()) << "block " << b << " of " << n << " frames";
    block.appendOutputBits(bits);
    done += static_cast<size_t>(n);
  }
  return bits;
}

TEST_F(Lv2Test, EveryRateSoundsAsTheVst2Form) {
  for (double rate : {8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 1.0}) {
    SCOPED_TRACE(rate);
    auto lv2 = createLv2(rate);
    ASSERT_TRUE(lv2);
    auto vst2 = createPlugin();
    vst2->setSampleRate(static_cast<float>(rate));
    EXPECT_EQ(render(*lv2, 20000, {512}, false), render(*vst2, 20000, {512}, false));
  }
}

TEST_F(Lv2Test, RatesTheVst2FormRefusesAreRefused) {
  const double kRefused[] = {0.0, -0.0, -44100.0, std::nan(""), INFINITY, -INFINITY, 1e300, 1e-300, 0.999, 1e-40};
  for (double rate : kRefused) {
    std::string error;
    EXPECT_FALSE(Lv2Plugin::create(rate, &error)) << rate;
  }
}

TEST_F(Lv2Test, BlockSizesAndBuffersChangeNothing) {
  const std::vector<int> kSizes = {1, 2, 3, 7, 64, 100, 511, 512, 1000, 4096, 8192, 5};
  int frames = 0;
  for (int n : kSizes) frames += n;
  auto vst2 = createPlugin();
  const std::vector<uint32_t> expected = render(*vst2, frames, {512}, false);
  struct Case {
    const char* what;
    std::vector<int> blocks;
    bool inPlace;
  };
  const Case kCases[] = {
      {"sizes 1 to 8192, separate buffers", kSizes, false},
      {"sizes 1 to 8192, in place", kSizes, true},
      {"one frame per run", {1}, false},
      {"8192 frames per run, in place", {8192}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    auto lv2 = createLv2();
    ASSERT_TRUE(lv2);
    EXPECT_EQ(render(*lv2, frames, c.blocks, c.inPlace), expected);
  }
}

// Port values and the normalised values they stand for, worked out by hand.
struct Change {
  const char* symbol;
  float portValue;
  int index;
  float normalised;
};

const Change kChanges[] = {
    {"frequency_1", 5.0f, 0, 1.0f},         {"phase_1", 90.0f, 3, 0.25f},
    {"lfo_2", 2.0f, 6, 2.0f / 3.0f},        {"frequency_2", 0.01f, 4, 0.0f},
    {"amplitude_3", 0.7f, 9, 0.7f},         {"lfo_1", 1.0f, 2, 1.0f / 3.0f},
    {"phase_3", 180.0f, 11, 0.5f},          {"dry_wet", 0.5f, 12, 0.5f},
    {"lfo_3", 3.0f, 10, 1.0f},              {"amplitude_1", 1.0f, 1, 1.0f},
    {"dry_wet", 0.0f, 12, 0.0f},            {"frequency_3", 5.0f, 8, 1.0f},
};

TEST_F(Lv2Test, PortChangesBetweenRunsSoundAsParameterChanges) {
  auto lv2 = createLv2(48000.0);
  ASSERT_TRUE(lv2);
  auto vst2 = createPlugin();
  vst2->setSampleRate(48000.0f);
  constexpr int kBlock = 700;
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.symbol);
    lv2->set(c.symbol, c.portValue);
    vst2->setParameter(c.index, c.normalised);
    const uint64_t seed = static_cast<uint64_t>(c.index) + 100;
    EXPECT_EQ(render(*lv2, kBlock, {kBlock}, true, seed), render(*vst2, kBlock, {kBlock}, false, seed));
  }
}

TEST_F(Lv2Test, ZeroFramesAndUnconnectedPortsAreHarmless) {
  auto lv2 = createLv2();
  ASSERT_TRUE(lv2);
  lv2host::Instance& raw = lv2->raw();
  raw.run(0);
  // Audio ports unconnected, then connected to nothing again.
  for (uint32_t p = lv2test::kFirstAudioPort; p < lv2test::kFirstAudioPort + 4; ++p) raw.connect(p, nullptr);
  raw.run(0);
  raw.run(512);
  // Nothing was processed: the time base has not moved.
  auto vst2 = createPlugin();
  EXPECT_EQ(render(*lv2, 1000, {250}, false), render(*vst2, 1000, {1000}, false));

  // Controls never connected keep the defaults.
  std::string error;
  auto bare = lv2host::Instance::create(lv2test::world(), lv2test::kUri, 44100.0, &error);
  ASSERT_TRUE(bare) << error;
  bare->activate();
  bare->run(0);
  audio::StereoBlock block(1000);
  audio::fillNoise(block, 1000, 7);
  for (uint32_t p = 0; p < 4; ++p)
    bare->connect(lv2test::kFirstAudioPort + p, p < 2 ? block.inputs()[p] : block.outputs()[p - 2]);
  bare->run(1000);
  std::vector<uint32_t> bits;
  block.appendOutputBits(bits);
  auto fresh = createPlugin();
  EXPECT_EQ(bits, render(*fresh, 1000, {1000}, false));
}

// A host that deactivates and activates again wants the instance as new.
TEST_F(Lv2Test, ActivatingAgainStartsTheLfosOver) {
  auto lv2 = createLv2();
  ASSERT_TRUE(lv2);
  const std::vector<uint32_t> first = render(*lv2, 3000, {512}, false);
  lv2->raw().deactivate();
  lv2->raw().activate();
  EXPECT_EQ(render(*lv2, 3000, {512}, false), first);
}

TEST_F(Lv2Test, AThousandInstancesLeakNothing) {
  auto cycle = [] {
    std::string error;
    auto instance = lv2host::Instance::create(lv2test::world(), lv2test::kUri, 48000.0, &error);
    ASSERT_TRUE(instance) << error;
    instance->activate();
    instance->run(0);
  };
  for (int i = 0; i < 10; ++i) cycle();
  const size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 1000; ++i) cycle();
  const size_t after = mallinfo2().uordblks;
  // Anything left behind per cycle is an object of more than 200 bytes (the
  // DSP instance alone); the allocator's own bookkeeping moves by a few KiB.
  EXPECT_LT(after, before + 1000 * 16) << "bytes in use grew from " << before << " to " << after;
}

}  // namespace
