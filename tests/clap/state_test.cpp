// State through the format's streams: the edition's bytes, the same however
// the host's stream cuts them (down to one byte a call), the same twice; a
// state brings back every value and program; damaged, foreign, empty or
// failing streams are refused whole, leaving the instance as it was. The
// state-context kinds all load what any of them wrote.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio_blocks.h"
#include "clap_fixture.h"

namespace {

// Every parameter somewhere other than its default, as plain values.
void setAll(claphost::Instance& instance, uint64_t seed) {
  audio::Noise noise(seed);
  claphost::EventList events;
  for (clap::Id id = 0; id < instance.paramCount(); ++id) {
    const clap::ParamInfo info = instance.paramInfo(id);
    const double x = (noise.next() >> 11) / 9007199254740992.0;
    const double v = info.min_value + x * (info.max_value - info.min_value);
    events.value(0, id, info.flags & clap::kParamIsStepped ? std::floor(v) : v);
  }
  instance.flush(events);
}

std::vector<double> valuesOf(const claphost::Instance& instance) {
  std::vector<double> values;
  for (clap::Id id = 0; id < instance.paramCount(); ++id) values.push_back(instance.value(id));
  return values;
}

class ClapStateTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    instance = createClap(host, GetParam());
    ASSERT_TRUE(instance);
    setAll(*instance, 11);
    ASSERT_TRUE(instance->save(&saved));
    ASSERT_FALSE(saved.empty());
  }
  claphost::Host host;
  std::unique_ptr<claphost::Instance> instance;
  std::vector<uint8_t> saved;
};

TEST_P(ClapStateTest, BytesAreTheSameHoweverTheStreamCutsThem) {
  const uint64_t pieces[] = {1, 2, 7, 4096};
  for (uint64_t piece : pieces) {
    std::vector<uint8_t> again;
    ASSERT_TRUE(instance->save(&again, 0, piece)) << piece;
    EXPECT_EQ(again, saved) << "written " << piece << " bytes a call";
  }
  for (uint32_t context : {clap::kStateForDuplicate, clap::kStateForProject}) {
    std::vector<uint8_t> again;
    ASSERT_TRUE(instance->save(&again, context, 3));
    EXPECT_EQ(again, saved) << "context " << context;
  }
}

TEST_P(ClapStateTest, AStateBringsBackEveryValueReadInAnyPieces) {
  const std::vector<double> want = valuesOf(*instance);
  for (uint64_t piece : {uint64_t(1), uint64_t(5), UINT64_MAX}) {
    claphost::Host h;
    auto fresh = createClap(h, GetParam());
    ASSERT_TRUE(fresh);
    ASSERT_NE(valuesOf(*fresh), want);
    ASSERT_TRUE(fresh->load(saved, 0, piece)) << "read " << piece << " bytes a call";
    EXPECT_EQ(valuesOf(*fresh), want);
    // The host is told the values changed, so it reads them again.
    ASSERT_FALSE(h.paramRescans.empty());
    EXPECT_NE(h.paramRescans.back() & clap::kRescanValues, 0u);
    std::vector<uint8_t> again;
    ASSERT_TRUE(fresh->save(&again));
    EXPECT_EQ(again, saved);
  }
}

TEST_P(ClapStateTest, AnyContextLoadsWhatAnyOtherWrote) {
  for (uint32_t writer : {0u, 1u, 2u, 3u}) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(instance->save(&bytes, writer)) << writer;
    for (uint32_t reader : {0u, 1u, 2u, 3u}) {
      claphost::Host h;
      auto fresh = createClap(h, GetParam());
      ASSERT_TRUE(fresh);
      ASSERT_TRUE(fresh->load(bytes, reader, 2)) << writer << " read as " << reader;
      EXPECT_EQ(valuesOf(*fresh), valuesOf(*instance)) << writer << " read as " << reader;
    }
  }
  // Kinds the format does not define are refused.
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(instance->save(&bytes, 4));
  EXPECT_FALSE(instance->load(saved, 99));
}

TEST_P(ClapStateTest, DamagedForeignOrFailingStatesAreRefusedWhole) {
  claphost::Host h;
  auto target = createClap(h, GetParam());
  ASSERT_TRUE(target);
  setAll(*target, 23);
  const std::vector<double> before = valuesOf(*target);

  std::vector<std::pair<std::string, std::vector<uint8_t>>> bad;
  bad.push_back({"empty", {}});
  for (size_t n : {size_t(1), size_t(4), size_t(8), saved.size() / 2, saved.size() - 1})
    bad.push_back({"cut to " + std::to_string(n) + " bytes", std::vector<uint8_t>(saved.begin(), saved.begin() + n)});
  std::vector<uint8_t> newer = saved;
  newer[4] += 1;  // the format's version, after the magic, in both editions
  bad.push_back({"a newer version", newer});
  std::vector<uint8_t> flipped = saved;
  flipped[0] ^= 0x20;
  bad.push_back({"first byte changed", flipped});
  audio::Noise noise(41);
  std::vector<uint8_t> random(saved.size());
  for (uint8_t& b : random) b = static_cast<uint8_t>(noise.next());
  bad.push_back({"random bytes", random});
  // The other edition's state.
  claphost::Host otherHost;
  auto other = createClap(otherHost, std::string(GetParam()) == kClassicId ? kPlusId : kClassicId);
  ASSERT_TRUE(other);
  std::vector<uint8_t> foreign;
  ASSERT_TRUE(other->save(&foreign));
  bad.push_back({"the other edition's", foreign});

  for (const auto& b : bad) {
    for (uint64_t piece : {uint64_t(1), UINT64_MAX}) {
      EXPECT_FALSE(target->load(b.second, 0, piece)) << b.first;
      EXPECT_EQ(valuesOf(*target), before) << b.first;
    }
  }
  // A stream that fails part way, reading or writing.
  claphost::MemoryStream failing(saved);
  failing.piece = 3;
  failing.failAt = saved.size() / 2;
  auto state = target->extension<clap::PluginState>(clap::kExtState);
  ASSERT_TRUE(state);
  EXPECT_FALSE(state->load(target->plugin(), failing.in()));
  EXPECT_EQ(valuesOf(*target), before);
  claphost::MemoryStream full;
  full.failAt = 5;
  EXPECT_FALSE(state->save(target->plugin(), full.out()));
  // Null streams and streams without their function.
  EXPECT_FALSE(state->load(target->plugin(), nullptr));
  EXPECT_FALSE(state->save(target->plugin(), nullptr));
  const clap::IStream noRead = {nullptr, nullptr};
  EXPECT_FALSE(state->load(target->plugin(), &noRead));
}

TEST_P(ClapStateTest, ALoadWhileProcessingReachesTheSound) {
  claphost::Host h;
  auto running = createClap(h, GetParam());
  ASSERT_TRUE(running);
  ASSERT_TRUE(running->start(44100.0, 1, 256));
  std::vector<float> l(256, 0.25f), r(256, -0.5f);
  float* io[2] = {l.data(), r.data()};
  ASSERT_EQ(running->process(io, io, 256), clap::kProcessContinue);
  ASSERT_TRUE(running->load(saved));
  EXPECT_EQ(valuesOf(*running), valuesOf(*instance));
  ASSERT_EQ(running->process(io, io, 256), clap::kProcessContinue);
  EXPECT_TRUE(h.threadFaults.empty()) << h.threadFaults.front();
}

INSTANTIATE_TEST_SUITE_P(BothEditions, ClapStateTest, ::testing::Values(kClassicId, kPlusId));

}  // namespace
