// The interface's constants as the format defines them, and the fixed-point
// song time a host writes. (The layouts are static assertions in the header.)
#include <gtest/gtest.h>

#include <cstring>

#include "clap_host.h"

namespace {

TEST(ClapInterface, LayoutIsCheckedOnThisBuild) {
#if defined(__x86_64__) || defined(_WIN32)
  EXPECT_EQ(CLAP_LAYOUT_CHECKED, 1);
#endif
}

TEST(ClapInterface, ConstantsHaveTheFormatsValues) {
  struct Case {
    uint32_t value, expected;
  };
  const Case cases[] = {
      {clap::kParamIsStepped, 1},        {clap::kParamIsPeriodic, 2},        {clap::kParamIsAutomatable, 32},
      {clap::kParamIsModulatable, 1024}, {clap::kParamIsEnum, 65536},        {clap::kEventParamValue, 5},
      {clap::kEventParamMod, 6},         {clap::kEventTransport, 9},         {clap::kTransportIsPlaying, 16},
      {clap::kTransportIsLoopActive, 64}, {clap::kStateForProject, 3},       {clap::kPresetLocationPlugin, 1},
      {clap::kInvalidId, 0xFFFFFFFFu},   {clap::kRemoteControlsCount, 8},    {clap::kFdRead, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected);
  EXPECT_STREQ(clap::kExtRemoteControls, "clap.remote-controls/2");
  EXPECT_STREQ(clap::kExtStateContext, "clap.state-context/2");
}

// round(x * 2^31), worked out by hand.
TEST(ClapInterface, SongTimeIsFixedPointAtTwoToTheThirtyOne) {
  EXPECT_EQ(claphost::fixedPoint(1.0), 2147483648LL);
  EXPECT_EQ(claphost::fixedPoint(1.5), 3221225472LL);
  EXPECT_EQ(claphost::fixedPoint(-0.25), -536870912LL);
  EXPECT_EQ(claphost::fixedPoint(1.0 / 4294967296.0), 1LL);  // half a unit rounds away from zero
  claphost::Timeline t;
  t.hasSeconds = false;
  const clap::EventTransport e = claphost::transportEvent(t, 7);
  EXPECT_EQ(e.header.size, sizeof(clap::EventTransport));
  EXPECT_EQ(e.header.time, 7u);
  EXPECT_EQ(e.flags & clap::kTransportHasSecondsTimeline, 0u);
  EXPECT_EQ(e.song_pos_seconds, INT64_MIN);  // an unflagged field is poison
}

}  // namespace
