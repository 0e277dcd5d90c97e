// The LV2 transport reader alone: a time:Position's meter reaches the form-
// neutral transport as whole numbers that give the bar's length exactly, and
// the position runs on at the host's speed between positions.
#include <gtest/gtest.h>

#include <lv2/atom/forge.h>
#include <lv2/time/time.h>

#include <map>
#include <string>

#include "lv2_time.h"

namespace {

class UridMap {
 public:
  UridMap() : map_{this, [](LV2_URID_Map_Handle h, const char* uri) { return static_cast<UridMap*>(h)->id(uri); }} {}
  const LV2_URID_Map* get() const { return &map_; }

 private:
  LV2_URID id(const char* uri) {
    auto it = ids_.emplace(uri, static_cast<LV2_URID>(ids_.size() + 1)).first;
    return it->second;
  }
  std::map<std::string, LV2_URID> ids_;
  LV2_URID_Map map_;
};

struct Position {
  double speed = 1.0;
  double frame = 0.0;
  double beatsPerBar = 0.0;  // 0: not sent
  double beatUnit = 4.0;
  double beat = -1.0;  // below 0: not sent
  double bpm = 0.0;    // 0: not sent
};

// The position as a host forges it, taken by `time`.
void send(Lv2Time& time, const LV2_URID_Map* map, const Position& p) {
  uint8_t buffer[1024];
  LV2_Atom_Forge forge;
  lv2_atom_forge_init(&forge, const_cast<LV2_URID_Map*>(map));
  lv2_atom_forge_set_buffer(&forge, buffer, sizeof buffer);
  auto urid = [map](const char* uri) { return map->map(map->handle, uri); };
  LV2_Atom_Forge_Frame frame;
  lv2_atom_forge_object(&forge, &frame, 0, urid(LV2_TIME__Position));
  lv2_atom_forge_key(&forge, urid(LV2_TIME__speed));
  lv2_atom_forge_float(&forge, static_cast<float>(p.speed));
  lv2_atom_forge_key(&forge, urid(LV2_TIME__frame));
  lv2_atom_forge_long(&forge, static_cast<int64_t>(p.frame));
  if (p.beatsPerBar > 0.0) {
    lv2_atom_forge_key(&forge, urid(LV2_TIME__beatsPerBar));
    lv2_atom_forge_float(&forge, static_cast<float>(p.beatsPerBar));
    lv2_atom_forge_key(&forge, urid(LV2_TIME__beatUnit));
    lv2_atom_forge_int(&forge, static_cast<int32_t>(p.beatUnit));
  }
  if (p.beat >= 0.0) {
    lv2_atom_forge_key(&forge, urid(LV2_TIME__beat));
    lv2_atom_forge_double(&forge, p.beat);
  }
  if (p.bpm > 0.0) {
    lv2_atom_forge_key(&forge, urid(LV2_TIME__beatsPerMinute));
    lv2_atom_forge_float(&forge, static_cast<float>(p.bpm));
  }
  lv2_atom_forge_pop(&forge, &frame);
  time.take(reinterpret_cast<const LV2_Atom*>(buffer));
}

TEST(Lv2Time, TheMeterGivesTheBarsLengthExactly) {
  struct Case {
    double beatsPerBar, beatUnit;
    double quarters;  // the bar's length, by hand
  };
  const Case kCases[] = {{4, 4, 4.0},  {3, 4, 3.0},  {6, 8, 3.0},    {7, 8, 3.5},    {12, 8, 6.0},
                         {2, 2, 4.0},  {5, 16, 1.25}, {2.5, 4, 2.5}, {1, 32, 0.125}, {9, 1, 36.0}};
  UridMap map;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.beatsPerBar) + "/" + std::to_string(c.beatUnit));
    Lv2Time time(map.get(), 48000.0);
    Position p;
    p.beatsPerBar = c.beatsPerBar;
    p.beatUnit = c.beatUnit;
    send(time, map.get(), p);
    const contract::Transport* t = time.now();
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->hasMeter);
    EXPECT_EQ(4.0 * t->meterNumerator / t->meterDenominator, c.quarters);
  }
}

TEST(Lv2Time, ThePositionRunsOnAtTheHostsSpeed) {
  UridMap map;
  struct Case {
    double speed;
    double frame, beats;  // after 24000 frames at 120 quarter notes a minute and 48 kHz, by hand
  };
  const Case kCases[] = {{1.0, 25000.0, 9.0}, {0.5, 13000.0, 8.5}, {2.0, 49000.0, 10.0}, {0.0, 1000.0, 8.0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.speed);
    Lv2Time time(map.get(), 48000.0);
    EXPECT_FALSE(time.now());
    Position p;
    p.speed = c.speed;
    p.frame = 1000.0;
    p.beat = 8.0;
    p.bpm = 120.0;
    send(time, map.get(), p);
    time.advance(24000);
    const contract::Transport* t = time.now();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->playing, c.speed != 0.0);
    EXPECT_EQ(t->samplePosition, c.frame);
    EXPECT_EQ(t->beats, c.beats);
    EXPECT_EQ(t->tempo, 120.0);
    // A fresh start: nothing told until the next position.
    time.forget();
    EXPECT_FALSE(time.now());
  }
  // Without a URID map nothing can be read.
  EXPECT_FALSE(Lv2Time(nullptr, 48000.0).reads());
}

}  // namespace
