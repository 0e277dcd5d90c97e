// The component state: the current program and the thirteen current values,
// behind a header that names the effect, the format version, the form and
// the length, and, while the VST3 form's bypass is on, a flags word. It comes
// back whole in a fresh instance, from wherever the host's stream stands and
// through reads cut short; anything else it is
// given is refused and changes nothing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "vst3_fixture.h"

namespace {

using namespace v3;

struct Snapshot {
  double values[14];
  bool operator==(const Snapshot& o) const { return std::memcmp(values, o.values, sizeof values) == 0; }
};

Snapshot snapshot(vst3host::Instance& instance) {
  Snapshot s;
  for (ParamID i = 0; i < 13; ++i) s.values[i] = instance.controller->getParamNormalized(i);
  s.values[13] = instance.controller->getParamNormalized(kProgramParameter);
  return s;
}

void edit(vst3host::Instance& instance) {
  IEditController* c = instance.controller;
  c->setParamNormalized(kProgramParameter, 5.0 / 15);
  const float values[13] = {0.71f, 0.05f, 1.0f, 0.3f, 0.0f, 0.99f, 1.0f / 3, 0.5f, 1.0f, 0.25f, 2.0f / 3, 1.0f, 0.125f};
  for (ParamID i = 0; i < 13; ++i) c->setParamNormalized(i, values[i]);
}

uint32_t littleEndian(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void setWord(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A change to a saved state that makes it one no build wrote.
struct Corruption {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> apply;
};

TEST_F(Vst3Test, StateHoldsProgramAndValuesBehindItsHeader) {
  edit(*instance);
  const std::vector<uint8_t> bytes = instance->saveState();
  ASSERT_EQ(bytes.size(), 16u + 8u + 13u * 4u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OrbV");
  EXPECT_EQ(littleEndian(bytes, 4), 1u);   // version
  EXPECT_EQ(littleEndian(bytes, 8), 0u);   // the values form
  EXPECT_EQ(littleEndian(bytes, 12), 60u); // payload bytes
  EXPECT_EQ(littleEndian(bytes, 16), 5u);  // program
  EXPECT_EQ(littleEndian(bytes, 20), 13u);
  float first;
  const uint32_t bits = littleEndian(bytes, 24);
  std::memcpy(&first, &bits, 4);
  EXPECT_EQ(first, 0.71f);
}

TEST_F(Vst3Test, StateComesBackWholeInAFreshInstance) {
  edit(*instance);
  const Snapshot saved = snapshot(*instance);
  auto fresh = createInstance();
  ASSERT_TRUE(fresh);
  ASSERT_FALSE(snapshot(*fresh) == saved);
  ASSERT_EQ(fresh->loadState(instance->saveState()), kResultOk);
  EXPECT_TRUE(snapshot(*fresh) == saved);

  // The same from the middle of a host's stream (it writes its own header
  // first) and through reads of three bytes at a time.
  vst3host::MemoryStream stream(std::vector<uint8_t>(48, 0xEE));
  stream.position = 48;
  ASSERT_EQ(instance->component->getState(&stream), kResultOk);
  EXPECT_EQ(stream.bytes.size(), 48u + 76u);
  EXPECT_EQ(stream.bytes[47], 0xEE);
  stream.bytes.resize(stream.bytes.size() + 10, 0xAB);  // and the host's next chunk after ours
  auto third = createInstance();
  ASSERT_TRUE(third);
  stream.position = 48;
  stream.maxRead = 3;
  ASSERT_EQ(third->component->setState(&stream), kResultOk);
  EXPECT_EQ(stream.position, 48 + 76);
  EXPECT_TRUE(snapshot(*third) == saved);

  // Both instances now sound the same.
  ASSERT_TRUE(instance->start(44100.0, 256));
  ASSERT_TRUE(third->start(44100.0, 256));
  std::vector<float> a(256, 0.5f), b(256, -0.25f), c(256, 0.5f), d(256, -0.25f);
  float* one[2] = {a.data(), b.data()};
  float* two[2] = {c.data(), d.data()};
  instance->process(one, one, 256);
  third->process(two, two, 256);
  EXPECT_EQ(a, c);
  EXPECT_EQ(b, d);
}

TEST_F(Vst3Test, StateNotWrittenHereIsRefusedAndChangesNothing) {
  edit(*instance);
  const std::vector<uint8_t> good = instance->saveState();
  auto target = createInstance();
  ASSERT_TRUE(target);
  const Snapshot before = snapshot(*target);

  const auto setFloat = [](std::vector<uint8_t>& b, size_t at, float v) { std::memcpy(&b[at], &v, 4); };
  const Corruption corruptions[] = {
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
      {"header cut short", [](std::vector<uint8_t>& b) { b.erase(b.begin() + 15, b.end()); }},
      {"payload cut short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
      {"another effect's id", [](std::vector<uint8_t>& b) { b[3] = 'P'; }},
      {"a later version", [&](std::vector<uint8_t>& b) { setWord(b, 4, 3); }},
      {"the chunk form", [&](std::vector<uint8_t>& b) { setWord(b, 8, 1); }},
      {"a payload length past the end", [&](std::vector<uint8_t>& b) { setWord(b, 12, 61); }},
      {"a payload length beyond any state", [&](std::vector<uint8_t>& b) { setWord(b, 12, 0xFFFFFFF0u); }},
      {"a payload length short of the values", [&](std::vector<uint8_t>& b) { setWord(b, 12, 56); }},
      {"program 16", [&](std::vector<uint8_t>& b) { setWord(b, 16, 16); }},
      {"program -1", [&](std::vector<uint8_t>& b) { setWord(b, 16, 0xFFFFFFFFu); }},
      {"twelve values", [&](std::vector<uint8_t>& b) { setWord(b, 20, 12); }},
      {"a NaN value", [&](std::vector<uint8_t>& b) { setFloat(b, 24 + 4 * 7, NAN); }},
      {"a value above 1", [&](std::vector<uint8_t>& b) { setFloat(b, 24 + 4 * 12, 1.5f); }},
      {"a value below 0", [&](std::vector<uint8_t>& b) { setFloat(b, 24, -0.25f); }},
      {"an infinite value", [&](std::vector<uint8_t>& b) { setFloat(b, 24 + 4 * 3, INFINITY); }},
  };
  for (const Corruption& k : corruptions) {
    std::vector<uint8_t> bytes = good;
    k.apply(bytes);
    vst3host::MemoryStream stream(bytes);
    EXPECT_EQ(target->component->setState(&stream), kResultFalse) << k.name;
    stream.position = 0;
    EXPECT_EQ(target->controller->setComponentState(&stream), kResultFalse) << k.name;
    EXPECT_TRUE(snapshot(*target) == before) << k.name;
  }
  EXPECT_EQ(target->component->setState(nullptr), kResultFalse);
  EXPECT_EQ(target->component->getState(nullptr), kResultFalse);

  // The controller keeps nothing of its own: its state is empty both ways.
  vst3host::MemoryStream own;
  EXPECT_EQ(target->controller->getState(&own), kResultOk);
  EXPECT_TRUE(own.bytes.empty());
  EXPECT_EQ(target->controller->setState(&own), kResultOk);
}

// With the bypass on, version 2: a flags word after the header. Off, the
// state is version 1, as before the switch existed, so older builds read it.
TEST_F(Vst3Test, BypassComesBackWithTheStateAndOnlyThenChangesTheFormat) {
  edit(*instance);
  const std::vector<uint8_t> plain = instance->saveState();
  ASSERT_EQ(instance->controller->setParamNormalized(kBypassParameter, 1.0), kResultOk);
  const std::vector<uint8_t> bypassed = instance->saveState();
  ASSERT_EQ(bypassed.size(), plain.size() + 4);
  EXPECT_EQ(littleEndian(bypassed, 4), 2u);
  EXPECT_EQ(littleEndian(bypassed, 12), 60u);
  EXPECT_EQ(littleEndian(bypassed, 16), 1u);  // flags: bypass
  EXPECT_TRUE(std::equal(bypassed.begin() + 20, bypassed.end(), plain.begin() + 16));

  auto fresh = createInstance();
  ASSERT_TRUE(fresh);
  ASSERT_EQ(fresh->loadState(bypassed), kResultOk);
  EXPECT_EQ(fresh->controller->getParamNormalized(kBypassParameter), 1.0);
  EXPECT_TRUE(snapshot(*fresh) == snapshot(*instance));
  EXPECT_EQ(fresh->saveState(), bypassed);
  // Through reads cut short, from inside a host's stream, the next chunk after it.
  vst3host::MemoryStream stream(std::vector<uint8_t>(8, 0xEE));
  stream.position = 8;
  ASSERT_EQ(instance->component->getState(&stream), kResultOk);
  stream.bytes.resize(stream.bytes.size() + 6, 0xAB);
  auto third = createInstance();
  ASSERT_TRUE(third);
  stream.position = 8;
  stream.maxRead = 3;
  ASSERT_EQ(third->component->setState(&stream), kResultOk);
  EXPECT_EQ(stream.position, 8 + static_cast<int64_t>(bypassed.size()));
  EXPECT_EQ(third->controller->getParamNormalized(kBypassParameter), 1.0);

  // A version 1 state turns the bypass off.
  ASSERT_EQ(fresh->loadState(plain), kResultOk);
  EXPECT_EQ(fresh->controller->getParamNormalized(kBypassParameter), 0.0);

  const Corruption corruptions[] = {
      {"a flag no build writes", [&](std::vector<uint8_t>& b) { setWord(b, 16, 3); }},
      {"flags cut short", [](std::vector<uint8_t>& b) { b.resize(18); }},
      {"payload cut short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
      {"version 2 without its flags", [&](std::vector<uint8_t>& b) { b.erase(b.begin() + 16, b.begin() + 20); }},
  };
  auto target = createInstance();
  ASSERT_TRUE(target);
  const Snapshot before = snapshot(*target);
  for (const Corruption& k : corruptions) {
    std::vector<uint8_t> bytes = bypassed;
    k.apply(bytes);
    EXPECT_EQ(target->loadState(bytes), kResultFalse) << k.name;
    EXPECT_TRUE(snapshot(*target) == before) << k.name;
    EXPECT_EQ(target->controller->getParamNormalized(kBypassParameter), 0.0) << k.name;
  }
}

}  // namespace
