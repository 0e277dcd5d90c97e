// Each edition's instance driven directly, as a form's adapter drives it,
// gives the bits of the worked-out reference vectors (the classic) and of
// the built VST 2 module on the same timeline (Plus); changes at frames
// within a block reach the output from their frame on, as a host's value
// set between two blocks cut there would.
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "classic_edition.h"
#include "classic_instance.h"
#include "plugin_fixture.h"
#include "plus_edition.h"
#include "plus_fixture.h"
#include "reference_vectors.h"
#include "time_info.h"
#include "vector_check.h"

namespace {

contract::ProcessBlock blockOf(const float* inL, const float* inR, float* outL, float* outR, int frames,
                               bool replacing) {
  contract::ProcessBlock b{};
  b.in[0] = inL;
  b.in[1] = inR;
  b.out[0] = outL;
  b.out[1] = outR;
  b.frames = frames;
  b.replacing = replacing;
  return b;
}

TEST(ClassicInstance, MatchesReferenceVectorsWithValuesAsChangesAndCutsAtThem) {
  std::vector<reference::Vector> vectors(std::begin(reference::kShortRun), std::end(reference::kShortRun));
  vectors.insert(vectors.end(), std::begin(reference::kLongRun), std::end(reference::kLongRun));
  // The vector's values as changes at frame 0; then the same values again at
  // frames inside the block, which cut it there and must change nothing.
  for (const bool cut : {false, true}) {
    for (const reference::Vector& v : vectors) {
      for (const bool accumulate : {false, true}) {
        if (accumulate && !v.addedLeft) continue;
        std::unique_ptr<contract::Instance> made(kClassicEdition.createInstance());
        ASSERT_TRUE(made);
        auto& instance = static_cast<ClassicInstance&>(*made);
        instance.setSampleCounter(v.start);
        instance.prepare(v.sampleRate, v.frames);
        std::vector<contract::ParameterChange> changes;
        for (int i = 0; i < 13; ++i) changes.push_back({0, i, v.values[i]});
        if (cut)
          for (const int at : {1, 37, v.frames / 2, v.frames - 1})
            changes.push_back({at, at % 13, v.values[at % 13]});
        std::vector<float> outL(v.frames, 0.25f), outR(v.frames, 0.25f);
        contract::ProcessBlock block = blockOf(reference::kInputLeft, reference::kInputRight, outL.data(),
                                               outR.data(), v.frames, !accumulate);
        block.changes = changes.data();
        block.changeCount = static_cast<int32_t>(changes.size());
        instance.process(block);
        const std::string what = std::string(v.name) + (cut ? ", cut" : "") + (accumulate ? ", added" : "");
        if (accumulate)
          expectBits(what, outL.data(), outR.data(), v.addedLeft, v.addedRight, v.frames);
        else
          expectBits(what, outL.data(), outR.data(), v.replacedLeft, v.replacedRight, v.frames);
        EXPECT_EQ(instance.sampleCounter(), static_cast<int32_t>(static_cast<uint32_t>(v.start) + v.frames)) << what;
      }
    }
  }
}

// A change at frame f of one block sounds as the same value set between two
// blocks that meet at f: the first frames keep the old value, the rest hear
// the new one; a change past the block's end is taken at its last frame.
TEST(ClassicInstance, ChangeAtFrameSoundsAsBlocksCutThere) {
  constexpr int kFrames = 512;
  const struct {
    int32_t frame;      // as the host gives it
    int32_t heardFrom;  // the first frame with the new value
  } kCases[] = {{0, 0}, {1, 1}, {300, 300}, {kFrames - 1, kFrames - 1}, {kFrames + 40, kFrames - 1}, {-5, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.frame);
    std::unique_ptr<contract::Instance> whole(kClassicEdition.createInstance()), cut(kClassicEdition.createInstance());
    std::vector<float> wantL(kFrames), wantR(kFrames), gotL(kFrames), gotR(kFrames);
    const contract::ParameterChange change = {c.frame, kFrequency1, 0.8f};
    contract::ProcessBlock block =
        blockOf(reference::kInputLeft, reference::kInputRight, gotL.data(), gotR.data(), kFrames, true);
    block.changes = &change;
    block.changeCount = 1;
    whole->process(block);
    if (c.heardFrom > 0)
      cut->process(blockOf(reference::kInputLeft, reference::kInputRight, wantL.data(), wantR.data(), c.heardFrom,
                           true));
    cut->setParameter(kFrequency1, 0.8f);
    cut->process(blockOf(reference::kInputLeft + c.heardFrom, reference::kInputRight + c.heardFrom,
                         wantL.data() + c.heardFrom, wantR.data() + c.heardFrom, kFrames - c.heardFrom, true));
    EXPECT_EQ(std::memcmp(gotL.data(), wantL.data(), sizeof(float) * kFrames), 0);
    EXPECT_EQ(std::memcmp(gotR.data(), wantR.data(), sizeof(float) * kFrames), 0);
    EXPECT_FLOAT_EQ(whole->parameter(kFrequency1), 0.8f);
  }
}

class PlusInstanceTest : public ModuleTest<kPlusModule> {};

// The module on a rolling timeline, with a value set between blocks, and the
// instance given the same transport per block and the value as a change at
// the frame where the module's block began: the same bits.
TEST_F(PlusInstanceTest, MatchesTheModuleOnTheTimeline) {
  const struct {
    const char* what;
    bool playing;
    int block;
    int changeAt;  // frames into the run; a multiple of `block`
  } kCases[] = {
      {"stopped, blocks of 256", false, 256, 2048},
      {"playing, blocks of 256", true, 256, 2048},
      {"playing, blocks of 100", true, 100, 3000},
  };
  constexpr int kRun = 8192;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    auto module = createPlugin();
    ASSERT_TRUE(module);
    std::unique_ptr<contract::Instance> instance(kPlusEdition.createInstance());
    ASSERT_TRUE(instance);
    const float settings[][2] = {{kSync1, 13.0f / (kNumSyncChoices - 1)}, {kAmplitude1, 0.9f}, {kSmoothing, 0.1f},
                                 {kPanMode, 1.0f}, {kBassMono, 0.5f}};
    for (const auto& s : settings) {
      module->setParameter(static_cast<int>(s[0]), s[1]);
      instance->setParameter(static_cast<int>(s[0]), s[1]);
    }
    module->timeline().playing = c.playing;
    module->timeline().setTempo(133.0);
    module->timeline().jump(44100.0 * 3.25);
    std::vector<float> inL(c.block), inR(c.block), modL(c.block), modR(c.block), insL(c.block), insR(c.block);
    for (int done = 0; done < kRun; done += c.block) {
      const VstTimeInfo info = module->timeline().info(kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid);
      for (int i = 0; i < c.block; ++i) {
        inL[i] = plus::musicAt(done + i, 0);
        inR[i] = plus::musicAt(done + i, 1);
      }
      if (done == c.changeAt) module->setParameter(kDepth, 0.4f);
      float* in[2] = {inL.data(), inR.data()};
      float* out[2] = {modL.data(), modR.data()};
      module->processOnTimeline(in, out, c.block);

      const contract::Transport transport = transportOf(info);
      const contract::ParameterChange change = {0, kDepth, 0.4f};
      contract::ProcessBlock block = blockOf(inL.data(), inR.data(), insL.data(), insR.data(), c.block, true);
      block.transport = &transport;
      if (done == c.changeAt) block.changes = &change, block.changeCount = 1;
      instance->process(block);
      ASSERT_EQ(std::memcmp(modL.data(), insL.data(), sizeof(float) * c.block), 0) << "block at " << done;
      ASSERT_EQ(std::memcmp(modR.data(), insR.data(), sizeof(float) * c.block), 0) << "block at " << done;
    }
  }
}

// Texts and values the VST 2 module answers, from the instance: the short
// texts are the module's parameter display, state bytes load back.
TEST_F(PlusInstanceTest, ShortTextsAndStateAsTheModule) {
  auto module = createPlugin();
  ASSERT_TRUE(module);
  std::unique_ptr<contract::Instance> instance(kPlusEdition.createInstance());
  const float values[] = {0.0f, 0.35f, 0.5f, 2.0f / 3.0f, 1.0f};
  for (int index = 0; index < kNumPlusParams; ++index) {
    for (const float v : values) {
      module->setParameter(index, v);
      char text[contract::kTextSize] = {};
      instance->parameterText(index, v, contract::TextForm::kShort, text, sizeof text);
      EXPECT_EQ(module->paramDisplay(index), text) << index << " at " << v;
    }
  }
  instance->setParameter(kDepth, 0.25f);
  const std::vector<uint8_t> bank = instance->saveState(contract::StateScope::kBank);
  std::unique_ptr<contract::Instance> other(kPlusEdition.createInstance());
  ASSERT_TRUE(other->loadState(contract::StateScope::kBank, bank.data(), bank.size()));
  EXPECT_EQ(other->parameter(kDepth), 0.25f);
  EXPECT_FALSE(other->loadState(contract::StateScope::kBank, bank.data(), bank.size() - 1));
}

}  // namespace
