// Any block schedule a host may use (sample rates from 8000 to 384000 Hz
// changed between blocks, block sizes from 0 to 8192 frames, either routine,
// in place or on separate buffers) turns white noise into finite, normal
// samples, touches nothing outside the frames of each block, and gives the
// same bits as plain processReplacing on separate buffers.
#include <string>
#include <vector>

#include "audio_blocks.h"
#include "parameter_index.h"
#include "plugin_fixture.h"

namespace {

struct Block {
  int frames;
  bool accumulate;  // process rather than processReplacing
  bool inPlace;
  float rate;  // Hz set before the block; 0 leaves it
};

struct Schedule {
  std::string name;
  std::vector<Block> blocks;
  bool fullDepth;  // amplitudes 1, 1, 1 and half dry: m reaches -1 .. 1
};

constexpr int kMaxFrames = 8192;

// Output bits of the whole schedule. `plain` ignores the block's mode and buffers.
std::vector<uint32_t> drive(vsthost::Plugin& p, const Schedule& schedule, bool plain) {
  if (schedule.fullDepth) {
    for (int k = 0; k < 3; ++k) p.setParameter(lfoParameter(k, kAmplitude1), 1.0f);
    p.setParameter(kFrequency2, 0.6f);
    p.setParameter(kDryWet, 0.5f);
  }
  std::vector<uint32_t> bits;
  audio::StereoBlock block(kMaxFrames);
  audio::Noise noise(99);
  for (size_t b = 0; b < schedule.blocks.size(); ++b) {
    const Block& step = schedule.blocks[b];
    const bool accumulate = !plain && step.accumulate;
    const bool inPlace = !plain && step.inPlace && !accumulate;
    if (step.rate > 0.0f) p.setSampleRate(step.rate);
    block.prepare(step.frames, inPlace);
    block.fillInputs(noise);
    audio::processBlock(p, accumulate, block.inputs(), block.outputs(), step.frames);
    EXPECT_TRUE(block.guardsIntact()) << schedule.name << ": block " << b << " of " << step.frames << " frames";
    for (int i = 0; i < step.frames; ++i) {
      for (const float* channel : {block.outLeft(), block.outRight()}) {
        const float v = channel[i];
        if (!std::isfinite(v) || audio::isSubnormal(v)) {
          ADD_FAILURE() << schedule.name << ": block " << b << " frame " << i << " gave " << v;
          return bits;
        }
      }
    }
    block.appendOutputBits(bits);
  }
  return bits;
}

std::vector<Schedule> schedules() {
  std::vector<Schedule> all;
  for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
    for (int size = 64; size <= 1024; size *= 2) {
      Schedule s{std::to_string(static_cast<int>(rate)) + " Hz, blocks of " + std::to_string(size), {}, false};
      for (int b = 0; b < 12; ++b) s.blocks.push_back({size, b % 3 == 2, b % 2 == 1, b == 0 ? rate : 0.0f});
      all.push_back(s);
    }
  }
  audio::Noise pick(2024);
  for (bool fullDepth : {false, true}) {
    Schedule sizes{fullDepth ? "random sizes, full depth" : "random sizes", {}, fullDepth};
    for (int frames : {0, 1, kMaxFrames, 1, 0}) sizes.blocks.push_back({frames, false, false, 0.0f});
    for (int b = 0; b < 40; ++b)
      sizes.blocks.push_back({static_cast<int>(pick.below(kMaxFrames + 1)), pick.below(3) == 0, pick.below(2) == 0,
                              0.0f});
    all.push_back(sizes);
  }
  const float kRates[] = {8000.0f,   11025.0f,  16000.0f,  22050.0f,  32000.0f,  44100.0f,
                          48000.0f,  88200.0f,  96000.0f,  176400.0f, 192000.0f, 352800.0f, 384000.0f};
  Schedule rates{"rates changed between blocks", {}, true};
  for (int b = 0; b < 40; ++b)
    rates.blocks.push_back({static_cast<int>(pick.below(2049)), pick.below(3) == 0, pick.below(2) == 0,
                            kRates[pick.below(sizeof(kRates) / sizeof(kRates[0]))]});
  all.push_back(rates);
  return all;
}

TEST_F(PluginTest, EveryScheduleGivesSaneOutputWithinItsFrames) {
  for (const Schedule& s : schedules()) {
    auto driven = createPlugin();
    auto reference = createPlugin();
    ASSERT_TRUE(driven && reference);
    const std::vector<uint32_t> heard = drive(*driven, s, false);
    const std::vector<uint32_t> expected = drive(*reference, s, true);
    EXPECT_TRUE(heard == expected) << s.name;
  }
}

TEST_F(PluginTest, NoFramesMeansNothingIsReadOrWritten) {
  audio::StereoBlock block(16);
  for (VstInt32 frames : {0, -1, -5, -8192, INT32_MIN}) {
    block.prepare(0, false);
    plugin->processReplacing(block.inputs(), block.outputs(), frames);
    plugin->process(block.inputs(), block.outputs(), frames);
    EXPECT_TRUE(block.guardsIntact()) << frames;
  }
  // Null channel arrays from a host are refused rather than read.
  float* none[2] = {nullptr, nullptr};
  plugin->processReplacing(nullptr, nullptr, 64);
  plugin->processReplacing(none, none, 64);
  plugin->process(none, block.outputs(), 64);
}

}  // namespace
