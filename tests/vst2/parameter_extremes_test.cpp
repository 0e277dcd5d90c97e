// Every parameter driven through 0..1 and beyond (-1, 2, NaN, infinities,
// huge and tiny values): the value comes back as given, its texts stay
// terminated within their bounds, and audio in 32-frame sub-blocks between
// the changes stays finite whenever every value lies in -1 .. 2, recovering
// at once from a non-finite setting.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "audio_blocks.h"
#include "parameter_index.h"
#include "plugin_fixture.h"

namespace {

const float kValues[] = {0.0f, 0.1f,  0.25f,    1.0f / 3, 0.5f,     2.0f / 3, 0.75f, 0.9f,         1.0f,
                         -1.0f, 2.0f, -0.0f,    NAN,      INFINITY, -INFINITY, 1e30f, -1e30f,      FLT_MAX,
                         -FLT_MAX, FLT_TRUE_MIN, 1e-40f, 1.0f / 6, 0.5f - FLT_EPSILON, 7.0f / 6, -0.5f};

const std::set<std::string> kWaveformNames = {"Sine", "Rectangle", "Triangle", "Exponential"};

bool isWaveformIndex(int i) { return i % 4 == kWaveform1 && i < kDryWet; }

// The text opcodes write a terminated text within their bounds and nothing after it.
void expectTextsBounded(vsthost::Plugin& p, VstInt32 index, float value) {
  for (VstInt32 opcode : {effGetParamDisplay, effGetParamName, effGetParamLabel}) {
    char buffer[64];
    std::memset(buffer, '#', sizeof(buffer));
    p.dispatch(opcode, index, 0, buffer);
    const void* end = std::memchr(buffer, 0, sizeof(buffer));
    if (opcode == effGetParamDisplay && isWaveformIndex(index) && buffer[0] == '#') continue;  // no waveform: nothing written
    ASSERT_NE(end, nullptr) << "opcode " << opcode << " index " << index << " value " << value;
    const size_t length = static_cast<const char*>(end) - buffer;
    for (size_t i = length + 1; i < sizeof(buffer); ++i)
      ASSERT_EQ(buffer[i], '#') << "opcode " << opcode << " index " << index << " value " << value;
    if (opcode == effGetParamDisplay) {
      if (isWaveformIndex(index))
        EXPECT_TRUE(kWaveformNames.count(buffer)) << buffer;
      else
        EXPECT_LE(length, 8u) << "index " << index << " value " << value << " gave " << buffer;
    }
  }
}

TEST_F(PluginTest, EveryValueIsKeptAndItsTextsStayBounded) {
  for (VstInt32 i = 0; i < 13; ++i) {
    for (float v : kValues) {
      plugin->setParameter(i, v);
      const float back = plugin->getParameter(i);
      if (std::isnan(v))
        EXPECT_TRUE(std::isnan(back)) << i;
      else
        EXPECT_EQ(bitcast::bits(back), bitcast::bits(v)) << "index " << i << " value " << v;
      expectTextsBounded(*plugin, i, v);
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(PluginTest, SubBlocksBetweenChangesStayFiniteForValuesInMinusOneToTwo) {
  constexpr int kSubBlock = 32;
  float current[13];
  for (VstInt32 i = 0; i < 13; ++i) current[i] = plugin->getParameter(i);
  audio::Noise noise(11);
  audio::StereoBlock block(kSubBlock);
  int finiteBlocks = 0, spoiltBlocks = 0;
  for (int b = 0; b < 3000; ++b) {
    const VstInt32 index = static_cast<VstInt32>(noise.below(13));
    const float value = kValues[noise.below(sizeof(kValues) / sizeof(float))];
    // Mostly ordinary values, so that stretches of all-finite settings occur.
    current[index] = noise.below(3) == 0 ? value : static_cast<float>(noise.below(1000)) / 999.0f;
    plugin->setParameter(index, current[index]);
    expectTextsBounded(*plugin, index, current[index]);
    if (b % 97 == 0) plugin->setProgram(static_cast<VstInt32>(noise.below(16)));
    for (VstInt32 i = 0; i < 13; ++i) current[i] = plugin->getParameter(i);

    block.prepare(kSubBlock, b % 2 == 0);
    block.fillInputs(noise);
    plugin->processReplacing(block.inputs(), block.outputs(), kSubBlock);
    ASSERT_TRUE(block.guardsIntact()) << b;

    bool tame = true;
    for (float v : current) tame = tame && v >= -1.0f && v <= 2.0f;
    if (!tame) {
      ++spoiltBlocks;
      continue;
    }
    ++finiteBlocks;
    for (int f = 0; f < kSubBlock; ++f)
      ASSERT_TRUE(std::isfinite(block.outLeft()[f]) && std::isfinite(block.outRight()[f]))
          << "block " << b << " frame " << f;
  }
  // Both kinds of stretch really occurred.
  EXPECT_GT(finiteBlocks, 100);
  EXPECT_GT(spoiltBlocks, 100);
}

}  // namespace
