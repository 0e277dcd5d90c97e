// The saved state through the built module: bank and program chunks round trip
// across instances; every build writes the committed fixture's bytes for the
// same state and loads it back; truncated, foreign, corrupt, oversized and
// newer chunks are refused and change nothing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <functional>
#include <limits>
#include <cmath>
#include <vector>

#include "plus_chunk.h"
#include "plus_chunk_fixture.h"  // generated from the chunks in fixtures/
#include "plus_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes chunkOf(vsthost::Plugin& p, bool program) {
  void* data = nullptr;
  const VstIntPtr size = p.dispatch(effGetChunk, program ? 1 : 0, 0, &data);
  if (size <= 0 || !data) return {};
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  return Bytes(bytes, bytes + size);
}

VstIntPtr load(vsthost::Plugin& p, Bytes bytes, bool program) {
  return p.dispatch(effSetChunk, program ? 1 : 0, static_cast<VstIntPtr>(bytes.size()), bytes.data());
}

// The state the fixture holds: made through the host interface only.
void fixtureState(vsthost::Plugin& p) {
  p.setProgram(3);
  p.setProgramName("Fixture Three");
  p.setParameter(kDepth, 0.375f);
  p.setParameter(kSync2, 0.5f);
  p.setParameter(kPhase1, 1.5f);  // stored exactly, out of range as it is
  p.setProgram(9);
  p.setParameter(kAmplitude3, 0.123456789f);
  p.setProgram(3);
}

void putU16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// The CRC of a changed payload, so that a test reaches the field checks behind it.
void reseal(Bytes& b) {
  const uint32_t crc = crc32(b.data() + 16, b.size() - 16);
  for (int i = 0; i < 4; ++i) b[12 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

}  // namespace

TEST_F(PlusTest, ChunkCrcIsTheStandardOne) {
  const char check[] = "123456789";
  EXPECT_EQ(crc32(reinterpret_cast<const uint8_t*>(check), 9), 0xCBF43926u);
}

// The fixtures are saved again (after a factory program changes) by running
// the Linux build's test with ORBIVANE_SAVE_PLUS_FIXTURES=tests/plus/fixtures.
void saveFixtures(vsthost::Plugin& p) {
  const char* dir = std::getenv("ORBIVANE_SAVE_PLUS_FIXTURES");
  if (!dir) return;
  for (bool program : {false, true}) {
    const Bytes bytes = chunkOf(p, program);
    const std::string path = std::string(dir) + (program ? "/program.chunk" : "/bank.chunk");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f) << path;
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size()) << path;
    EXPECT_EQ(std::fclose(f), 0) << path;
  }
}

TEST_F(PlusTest, EveryBuildWritesAndReadsTheFixture) {
  fixtureState(*plugin);
  saveFixtures(*plugin);
  EXPECT_EQ(chunkOf(*plugin, false), Bytes(std::begin(kBankFixture), std::end(kBankFixture)));
  EXPECT_EQ(chunkOf(*plugin, true), Bytes(std::begin(kProgramFixture), std::end(kProgramFixture)));

  auto other = freshPlugin();
  ASSERT_EQ(load(*other, Bytes(std::begin(kBankFixture), std::end(kBankFixture)), false), 1);
  EXPECT_EQ(other->program(), 3);
  EXPECT_EQ(other->programName(), "Fixture Three");
  EXPECT_EQ(other->getParameter(kDepth), 0.375f);
  EXPECT_EQ(other->getParameter(kSync2), 0.5f);
  EXPECT_EQ(other->getParameter(kPhase1), 1.0f);  // saved as 1.5, read as the sound used it
  EXPECT_EQ(other->paramDisplay(kSync2), "1/8 D");  // 0.5 * 23 = 11.5 rounds to choice 12
  other->setProgram(9);
  EXPECT_EQ(other->getParameter(kAmplitude3), 0.123456789f);
  bool ok = false;
  EXPECT_EQ(other->programNameIndexed(0, &ok), "Three Orbits");
  other->setProgram(3);
  plugin->setParameter(kPhase1, 1.0f);
  EXPECT_EQ(chunkOf(*other, false), chunkOf(*plugin, false));
}

// Chunks of the 20-parameter version, saved by the build before the mix
// stages, load with each later parameter at its default (off) and save as
// the current version.
TEST_F(PlusTest, VersionOneChunksLoadWithTheMixStagesOff) {
  fixtureState(*plugin);
  auto other = freshPlugin();
  ASSERT_EQ(load(*other, Bytes(std::begin(kBankFixture1), std::end(kBankFixture1)), false), 1);
  EXPECT_EQ(other->program(), 3);
  EXPECT_EQ(other->programName(), "Fixture Three");
  EXPECT_EQ(other->getParameter(kDepth), 0.375f);
  EXPECT_EQ(other->getParameter(kPhase1), 1.0f);  // saved as 1.5, read as the sound used it
  for (int i = kFirstPlusParams; i < kNumPlusParams; ++i)
    EXPECT_EQ(other->getParameter(i), kPlusParameters[i].defaultValue) << i;
  EXPECT_EQ(other->paramDisplay(kBassMono), "Off");
  EXPECT_EQ(other->paramDisplay(kPanMode), "Amp");
  plugin->setParameter(kPhase1, 1.0f);
  // The older chunk keeps the program names of its day.
  for (int p = 0; p < kNumPrograms; ++p) {
    bool ok = false;
    const std::string name = other->programNameIndexed(p, &ok);
    plugin->setProgram(p);
    plugin->setProgramName(name.c_str());
  }
  plugin->setProgram(3);
  EXPECT_EQ(chunkOf(*other, false), chunkOf(*plugin, false));

  auto one = freshPlugin();
  for (int i = kFirstPlusParams; i < kNumPlusParams; ++i) one->setParameter(i, 1.0f);
  ASSERT_EQ(load(*one, Bytes(std::begin(kProgramFixture1), std::end(kProgramFixture1)), true), 1);
  EXPECT_EQ(one->programName(), "Fixture Three");
  for (int i = kFirstPlusParams; i < kNumPlusParams; ++i)
    EXPECT_EQ(one->getParameter(i), kPlusParameters[i].defaultValue) << i;
  EXPECT_EQ(chunkOf(*one, true), chunkOf(*plugin, true));
}

TEST_F(PlusTest, ChunksRoundTripAcrossInstances) {
  plugin->setProgram(5);
  plugin->setProgramName("Moved");
  for (int i = 0; i < kNumPlusParams; ++i) plugin->setParameter(i, 0.01f * i);
  plugin->setProgram(2);
  plugin->setParameter(kDryWet, 0.25f);
  plugin->setProgram(5);
  const Bytes bank = chunkOf(*plugin, false), program = chunkOf(*plugin, true);
  ASSERT_EQ(bank.size(), 16u + 4 + 4 + 16 * 132);
  ASSERT_EQ(program.size(), 16u + 4 + 132);

  auto b = freshPlugin();
  ASSERT_EQ(load(*b, bank, false), 1);
  EXPECT_EQ(b->program(), 5);
  EXPECT_EQ(b->programName(), "Moved");
  for (int i = 0; i < kNumPlusParams; ++i) EXPECT_EQ(b->getParameter(i), 0.01f * i) << i;
  EXPECT_EQ(chunkOf(*b, false), bank);
  b->setProgram(2);
  EXPECT_EQ(b->getParameter(kDryWet), 0.25f);

  // One program goes into whatever program is current.
  auto c = freshPlugin();
  c->setProgram(7);
  ASSERT_EQ(load(*c, program, true), 1);
  EXPECT_EQ(c->program(), 7);
  EXPECT_EQ(c->programName(), "Moved");
  for (int i = 0; i < kNumPlusParams; ++i) EXPECT_EQ(c->getParameter(i), 0.01f * i) << i;
  c->setProgram(6);
  EXPECT_EQ(c->programName(), "Tremolo Sweep");
}

TEST_F(PlusTest, RefusedChunksChangeNothing) {
  fixtureState(*plugin);
  const Bytes bank = chunkOf(*plugin, false), program = chunkOf(*plugin, true);
  struct Case {
    const char* what;
    bool programChunk;
    std::function<void(Bytes&)> spoil;
  };
  const Case cases[] = {
      {"truncated by a byte", false, [](Bytes& b) { b.pop_back(); }},
      {"header only", false, [](Bytes& b) { b.resize(16); }},
      {"three bytes", true, [](Bytes& b) { b.resize(3); }},
      {"a trailing byte", false, [](Bytes& b) { b.push_back(0); }},
      {"foreign magic", false, [](Bytes& b) { std::memcpy(b.data(), "CcnK", 4); }},
      {"another plug-in's magic", true, [](Bytes& b) { std::memcpy(b.data(), "OrbV", 4); }},
      {"a flipped payload bit", false, [](Bytes& b) { b[100] ^= 0x10; }},
      {"a flipped CRC bit", true, [](Bytes& b) { b[13] ^= 0x01; }},
      {"a payload length past the data", false, [](Bytes& b) { b[11] = 0x7f; }},
      {"a newer version", false, [](Bytes& b) { putU16(b, 4, 3); reseal(b); }},
      {"version 1 with 25 parameters", true, [](Bytes& b) { putU16(b, 4, 1); reseal(b); }},
      {"version 0", true, [](Bytes& b) { putU16(b, 4, 0); reseal(b); }},
      {"a program chunk's kind", false, [](Bytes& b) { putU16(b, 6, 2); reseal(b); }},
      {"21 parameters", false, [](Bytes& b) { putU16(b, 16, 21); reseal(b); }},
      {"20 parameters in version 2", true, [](Bytes& b) { putU16(b, 16, 20); reseal(b); }},
      {"current program 16", false, [](Bytes& b) { putU16(b, 20, 16); reseal(b); }},
      {"editor scale 125 %", false, [](Bytes& b) { putU16(b, 22, 125); reseal(b); }},
      {"a name without its zero", false, [](Bytes& b) { std::memset(b.data() + 24, 'A', 32); reseal(b); }},
      {"a program's reserved field", true, [](Bytes& b) { putU16(b, 18, 1); reseal(b); }},
  };
  for (const Case& c : cases) {
    Bytes spoilt = c.programChunk ? program : bank;
    c.spoil(spoilt);
    EXPECT_EQ(load(*plugin, spoilt, c.programChunk), 0) << c.what;
    EXPECT_EQ(chunkOf(*plugin, false), bank) << c.what;
    EXPECT_EQ(chunkOf(*plugin, true), program) << c.what;
  }
  // A bank offered as a program and the other way round; no data; a size of 0 or below.
  EXPECT_EQ(load(*plugin, bank, true), 0);
  EXPECT_EQ(load(*plugin, program, false), 0);
  EXPECT_EQ(plugin->dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bank.size()), nullptr), 0);
  Bytes copy = bank;
  EXPECT_EQ(plugin->dispatch(effSetChunk, 0, 0, copy.data()), 0);
  EXPECT_EQ(plugin->dispatch(effSetChunk, 0, -1, copy.data()), 0);
  EXPECT_EQ(chunkOf(*plugin, false), bank);
  EXPECT_EQ(plugin->program(), 3);
  EXPECT_EQ(plugin->getParameter(kDepth), 0.375f);
}

// A chunk whose CRC is right but whose values are not numbers or lie outside
// 0..1 is taken with each value as the sound uses it (NaN as 0, the rest held
// to 0..1): the host is handed only values its interface defines, and the
// sound is that of the values as stored.
TEST_F(PlusTest, DamagedValuesAreReadAsTheSoundUsesThem) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float stored[][2] = {{nan, 0.0f}, {inf, 1.0f}, {-inf, 0.0f}, {-0.5f, 0.0f}, {2.0f, 1.0f}, {1e-40f, 1e-40f},
                             {-0.0f, 0.0f}, {0.75f, 0.75f}};
  for (bool programChunk : {false, true}) {
    for (int index : {+kFrequency1, +kPhase2, +kWaveform3, +kSync1, +kDepth, +kPanLaw, +kSmoothing, +kDryWet}) {
      for (const auto& v : stored) {
        auto p = freshPlugin();
        p->setProgram(4);
        Bytes bytes = chunkOf(*p, programChunk);
        // The current program's record: after the header and the bank's 8 bytes or the program's 4, its 32-byte name.
        const size_t record = 16 + (programChunk ? 4 : 8 + 4 * (32 + 4 * kNumPlusParams));
        std::memcpy(bytes.data() + record + 32 + 4 * index, &v[0], 4);
        reseal(bytes);
        ASSERT_EQ(load(*p, bytes, programChunk), 1) << index << " " << v[0];
        const float got = p->getParameter(index);
        EXPECT_TRUE(got == v[1] && !std::signbit(got)) << index << " " << v[0] << " read as " << got;
        // It sounds as an instance given the same values through setParameter.
        auto q = freshPlugin();
        q->setProgram(4);
        q->setParameter(index, v[0]);
        q->timeline().playing = p->timeline().playing = true;
        const plus::Render a = plus::render(*p, 3000, 512), b = plus::render(*q, 3000, 512);
        for (size_t i = 0; i < a.left.size(); ++i) {
          ASSERT_EQ(plus::bits(a.left[i]), plus::bits(b.left[i])) << index << " " << v[0] << " frame " << i;
          ASSERT_EQ(plus::bits(a.right[i]), plus::bits(b.right[i])) << index << " " << v[0] << " frame " << i;
        }
      }
    }
  }
}
