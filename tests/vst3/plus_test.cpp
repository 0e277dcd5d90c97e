// Orbivane Plus through its VST3 bundle: its own class, the twenty parameters
// with the VST 2 form's names, units, defaults and texts (the choices as
// lists), the song position from the process context giving exactly the VST 2
// module's output on the same timeline, also with changes at offsets and
// across a stop, and its chunk as the component state.
#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>
#include <cmath>
#include <cstring>

#include "audio_blocks.h"
#include "plus_chunk.h"
#include "plus_fixture.h"
#include "uid_text.h"
#include "vst3_fixture.h"

namespace {

using namespace v3;

constexpr double kRate = 48000.0;     // Hz
constexpr double kTempo = 175.78125;  // quarter notes per minute: a quarter is 2^14 frames, so beats add exactly

// The normalised value of a choice parameter's choice, as a host writes it.
float plusValue(ParamID id, int choice) { return valueFromChoice(choice, kPlusParameters[id].choiceCount); }

class Vst3PlusTest : public PlusTest {
 protected:
  void SetUp() override {
    PlusTest::SetUp();
    instance = createInstance("OrbivanePlus");
    ASSERT_TRUE(instance);
  }
  std::unique_ptr<vst3host::Instance> instance;
};

TEST_F(Vst3PlusTest, ItsOwnClassWithItsParametersAndTheirLists) {
  PClassInfo2 info;
  ASSERT_EQ(bundleModule("OrbivanePlus").factory2()->getClassInfo2(0, &info), kResultOk);
  EXPECT_STREQ(info.name, "Orbivane Plus");
  EXPECT_STREQ(info.vendor, "harvelt");
  EXPECT_STREQ(info.category, "Audio Module Class");
  EXPECT_EQ(uidText(info.cid), "4F7262502853DF9B765F4972E933308E");

  ASSERT_EQ(instance->controller->getParameterCount(), 27);
  // Waveforms 4 choices, syncs "Free" and 23 note values, 4 pan laws, 2 inputs,
  // then Bass Mono, its 2 modes, 3 pan modes, Max Delay, Transient Hold.
  const int32_t steps[25] = {0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 23, 23, 23, 0, 3, 1, 0, 0, 1, 2, 0, 0};
  for (int32_t i = 0; i < 25; ++i) {
    const v3::ParameterInfo p = instance->info(i);
    EXPECT_EQ(vst3host::utf8(p.title), plugin->paramName(i)) << i;
    EXPECT_EQ(vst3host::utf8(p.units), plugin->paramLabel(i)) << i;
    EXPECT_EQ(p.defaultNormalizedValue, static_cast<double>(plugin->getParameter(i))) << i;
    EXPECT_EQ(p.stepCount, steps[i]) << i;
  }
  EXPECT_EQ(instance->title(13), "Sync 1");
  EXPECT_EQ(instance->title(19), "Smoothing");
  EXPECT_EQ(instance->title(20), "Bass Mono");
  EXPECT_EQ(instance->title(24), "Transient Hold");
  EXPECT_EQ(instance->info(25).flags & kIsProgramChange, kIsProgramChange);
  EXPECT_EQ(instance->info(25).stepCount, plugin->effect()->numPrograms - 1);
  EXPECT_EQ(instance->info(26).id, kBypassParameter);
  EXPECT_EQ(instance->info(26).flags & kIsBypass, kIsBypass);

  // The effect keeps what a VST 2 host stored outside 0..1, and a state holding
  // its chunk brings that in; a VST3 host is given the nearest end.
  plugin->setParameter(0, -0.25f);
  plugin->setParameter(7, 1.5f);
  ASSERT_EQ(plugin->getParameter(0), -0.25f);
  ASSERT_EQ(plugin->getParameter(7), 1.5f);
  void* data = nullptr;
  const VstIntPtr size = plugin->dispatch(effGetChunk, 0, 0, &data);
  ASSERT_GT(size, 0);
  std::vector<uint8_t> state = instance->saveState();
  ASSERT_GT(state.size(), 16u);
  state.resize(16);
  for (int b = 0; b < 4; ++b) state[12 + b] = static_cast<uint8_t>(static_cast<uint32_t>(size) >> (8 * b));
  state.insert(state.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  ASSERT_EQ(instance->loadState(state), kResultOk);
  EXPECT_EQ(instance->controller->getParamNormalized(0), 0.0);
  EXPECT_EQ(instance->controller->getParamNormalized(7), 1.0);
}

// Numbers as the VST 2 form shows them; a list's full names, where the VST 2
// form has only the 8 characters a host may allow.
TEST_F(Vst3PlusTest, ValueTextsAreTheVst2FormsOrTheFullNamesAtAnyValue) {
  const float values[] = {0.0f, 0.1f, 1.0f / 3.0f, 0.5f, 0.6666667f, 0.9f, 1.0f};
  for (int32_t i = 0; i < 25; ++i) {
    const float held = plugin->getParameter(i);
    const int choices = kPlusParameters[i].choiceCount;
    for (float v : values) {
      plugin->setParameter(i, v);
      const std::string vst2 = plugin->paramDisplay(i);
      EXPECT_LE(vst2.size(), 8u) << i << " at " << v;
      if (choices == 0) {
        EXPECT_EQ(instance->text(static_cast<ParamID>(i), v), vst2) << i << " at " << v;
      } else {
        const int choice = static_cast<int>(std::floor(v * (choices - 1) + 0.5));
        EXPECT_EQ(instance->text(static_cast<ParamID>(i), v), plusChoiceName(i, choice)) << i << " at " << v;
      }
    }
    plugin->setParameter(i, held);
  }
  EXPECT_EQ(instance->text(2, 1.0), "Exponential");
  EXPECT_EQ(instance->text(17, 2.0 / 3), "Constant Power -3 dB");
  EXPECT_EQ(instance->text(13, 0.0), "Free");
  EXPECT_EQ(instance->text(17, 1.0), "Constant Power 0 dB");
  EXPECT_EQ(instance->text(18, 1.0), "Mono Sum");
  EXPECT_EQ(instance->text(20, 0.0), "Off");
  EXPECT_EQ(instance->text(22, 1.0), "Both");
}

struct Change {
  ParamID id;
  int32_t offset;
  float value;
};

struct Block {
  int32_t frames;
  bool playing;
  std::vector<Change> changes;  // sorted by offset
};

TEST_F(Vst3PlusTest, SongPositionFromTheContextSoundsAsTheVst2ModuleOnTheSameTimeline) {
  ASSERT_TRUE(instance->start(kRate, 4096));
  plugin->setSampleRate(static_cast<float>(kRate));
  vsthost::Timeline& timeline = plugin->timeline();
  timeline.sampleRate = kRate;
  timeline.setTempo(kTempo);
  timeline.jump(3.0 * 16384.0 + 1000.0);  // into the fourth quarter note
  timeline.playing = true;
  // LFO 1 and 3 locked to the song, LFO 2 free; then changes, a stop and a start.
  const std::vector<Change> settings = {
      {13, 0, plusValue(13, 9)}, {1, 0, 0.9f}, {15, 0, plusValue(15, 13)}, {9, 0, 0.6f}, {17, 0, 1.0f}};
  const std::vector<Block> blocks = {
      {512, true, settings},
      {700, true, {{0, 100, 0.7f}, {14, 350, plusValue(14, 5)}, {16, 600, 0.5f}}},
      {256, false, {}},
      {300, true, {{12, 0, 0.75f}, {18, 299, 1.0f}}},
      {1024, true, {}},
  };
  audio::Noise noise(16);
  for (size_t b = 0; b < blocks.size(); ++b) {
    const Block& block = blocks[b];
    timeline.playing = block.playing;
    ProcessContext context{};
    context.state = kTempoValid | kProjectTimeMusicValid | (block.playing ? uint32_t{kPlaying} : 0u);
    context.sampleRate = kRate;
    context.tempo = kTempo;
    context.projectTimeSamples = static_cast<int64_t>(timeline.position());
    context.projectTimeMusic = timeline.beats();

    std::vector<float> inL(block.frames), inR(block.frames);
    for (int32_t i = 0; i < block.frames; ++i) {
      inL[i] = noise.sample();
      inR[i] = noise.sample();
    }
    std::vector<float> outL(block.frames), outR(block.frames), wantL(block.frames), wantR(block.frames);
    float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    vst3host::ParamChanges changes;
    for (const Change& c : block.changes) changes.add(c.id, c.offset, c.value);
    ASSERT_EQ(instance->process(in, out, block.frames, &changes, nullptr, &context), kResultOk);

    // The VST 2 host cuts the block at the changes and moves its timeline on.
    int32_t position = 0;
    size_t next = 0;
    while (position < block.frames) {
      while (next < block.changes.size() && block.changes[next].offset <= position) {
        plugin->setParameter(static_cast<VstInt32>(block.changes[next].id), block.changes[next].value);
        ++next;
      }
      const int32_t end = next < block.changes.size() ? block.changes[next].offset : block.frames;
      float* i2[2] = {inL.data() + position, inR.data() + position};
      float* o2[2] = {wantL.data() + position, wantR.data() + position};
      plugin->processOnTimeline(i2, o2, end - position);
      position = end;
    }
    for (; next < block.changes.size(); ++next)
      plugin->setParameter(static_cast<VstInt32>(block.changes[next].id), block.changes[next].value);
    for (int32_t i = 0; i < block.frames; ++i) {
      ASSERT_EQ(bitcast::bits(outL[i]), bitcast::bits(wantL[i])) << "block " << b << ", frame " << i;
      ASSERT_EQ(bitcast::bits(outR[i]), bitcast::bits(wantR[i])) << "block " << b << ", frame " << i;
    }
  }
}

TEST_F(Vst3PlusTest, StateIsThePlusChunkBehindTheHeader) {
  instance->controller->setParamNormalized(13, plusValue(13, 4));
  instance->controller->setParamNormalized(19, 0.3);
  instance->controller->setParamNormalized(kProgramParameter, 2.0 / (plugin->effect()->numPrograms - 1));
  instance->controller->setParamNormalized(5, 0.55);
  const std::vector<uint8_t> saved = instance->saveState();
  ASSERT_GT(saved.size(), 16u);
  EXPECT_EQ(std::string(saved.begin(), saved.begin() + 4), "OrbP");
  EXPECT_EQ(saved[8], 1);  // the chunk form

  auto fresh = createInstance("OrbivanePlus");
  ASSERT_TRUE(fresh);
  ASSERT_EQ(fresh->loadState(saved), kResultOk);
  for (ParamID id = 0; id < 25; ++id)
    EXPECT_EQ(fresh->controller->getParamNormalized(id), instance->controller->getParamNormalized(id)) << id;
  EXPECT_EQ(fresh->controller->getParamNormalized(kProgramParameter),
            instance->controller->getParamNormalized(kProgramParameter));
  EXPECT_EQ(fresh->saveState(), saved);

  // The chunk's own check refuses a changed byte, and nothing changes.
  auto other = createInstance("OrbivanePlus");
  ASSERT_TRUE(other);
  const std::vector<uint8_t> before = other->saveState();
  for (size_t at : {size_t{16}, size_t{20}, saved.size() - 1}) {
    std::vector<uint8_t> broken = saved;
    broken[at] ^= 0x5A;
    EXPECT_EQ(other->loadState(broken), kResultFalse) << at;
    EXPECT_EQ(other->saveState(), before) << at;
  }
  std::vector<uint8_t> classic = createInstance()->saveState();
  EXPECT_EQ(other->loadState(classic), kResultFalse);
  EXPECT_EQ(other->saveState(), before);
}

// A factory program switched through the controller: the host is told every
// value that differs from the program before, as the VST 2 module holds it.
TEST_F(Vst3PlusTest, AProgramSwitchFromTheControllerTellsTheHostEachChangedValue) {
  const int32_t last = plugin->effect()->numPrograms - 1;
  for (int32_t from : {0, 5, 11}) {
    const int32_t to = (from * 7 + 5) % (last + 1);
    ASSERT_EQ(instance->controller->setParamNormalized(kProgramParameter, static_cast<double>(from) / last), kResultOk);
    plugin->setProgram(from);
    std::vector<float> before(25);
    for (int32_t i = 0; i < 25; ++i) before[i] = plugin->getParameter(i);
    plugin->setProgram(to);
    instance->handler.edits.clear();
    ASSERT_EQ(instance->controller->setParamNormalized(kProgramParameter, static_cast<double>(to) / last), kResultOk);
    size_t e = 0;
    const std::vector<vst3host::Edit>& edits = instance->handler.edits;
    for (int32_t i = 0; i < 25; ++i) {
      const float now = plugin->getParameter(i);
      if (now == before[i]) continue;
      ASSERT_LE(e + 3, edits.size()) << from << " to " << to << ": parameter " << i;
      EXPECT_EQ(edits[e].kind, vst3host::Edit::kBegin);
      EXPECT_EQ(edits[e + 1].kind, vst3host::Edit::kPerform);
      EXPECT_EQ(edits[e + 2].kind, vst3host::Edit::kEnd);
      EXPECT_EQ(edits[e + 1].id, static_cast<ParamID>(i));
      EXPECT_EQ(edits[e + 1].value, static_cast<double>(std::clamp(now, 0.0f, 1.0f))) << i;
      e += 3;
    }
    EXPECT_EQ(edits.size(), e) << from << " to " << to;
    EXPECT_GT(e, 0u) << from << " to " << to;
  }
}

}  // namespace

// The component state from two host threads at once, beside a third that
// restores one: each save is whole and the same.
TEST_F(Vst3PlusTest, StateFromTwoThreadsAtOnce) {
  const std::vector<uint8_t> first = instance->saveState();
  ASSERT_GT(first.size(), 16u);
  std::atomic<int> differing{0};
  auto saver = [&] {
    for (int i = 0; i < 400; ++i)
      if (instance->saveState() != first) differing.fetch_add(1);
  };
  std::thread a(saver), b(saver), c([&] {
    for (int i = 0; i < 100; ++i)
      if (instance->loadState(first) != kResultOk) differing.fetch_add(1);
  });
  a.join();
  b.join();
  c.join();
  EXPECT_EQ(differing.load(), 0);
}

// A state holding a chunk whose CRC is right but whose values are NaN or out
// of range: the values are taken as the sound uses them, in the effect too.
TEST_F(Vst3PlusTest, DamagedChunkValuesAreHeldToTheRange) {
  std::vector<uint8_t> state = instance->saveState();
  const size_t chunk = 16, record = chunk + 16 + 8 + 32;  // program 0's values
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::memcpy(state.data() + record + 4 * 1, &nan, 4);
  const float big = 7.0f;
  std::memcpy(state.data() + record + 4 * 16, &big, 4);
  const uint32_t crc = crc32(state.data() + chunk + 16, state.size() - chunk - 16);
  for (int i = 0; i < 4; ++i) state[chunk + 12 + i] = static_cast<uint8_t>(crc >> (8 * i));
  ASSERT_EQ(instance->loadState(state), kResultOk);
  EXPECT_EQ(instance->controller->getParamNormalized(1), 0.0);
  EXPECT_EQ(instance->controller->getParamNormalized(16), 1.0);
  const std::vector<uint8_t> again = instance->saveState();
  float stored[2];
  std::memcpy(&stored[0], again.data() + record + 4 * 1, 4);
  std::memcpy(&stored[1], again.data() + record + 4 * 16, 4);
  EXPECT_EQ(stored[0], 0.0f);
  EXPECT_EQ(stored[1], 1.0f);
}
