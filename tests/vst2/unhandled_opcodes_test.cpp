// Every dispatcher opcode that the plug-in does not handle, sane or insane,
// answers 0 and touches nothing: not the host's buffer, not a value, a program,
// a name or a text, and not the sound.
#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "audio_blocks.h"
#include "parameter_index.h"
#include "plugin_fixture.h"

namespace {

// Opcodes with an answer or an effect of their own (the editor's open among them).
const std::set<VstInt32> kHandled = {
    effClose,        effSetProgram,          effGetProgram,        effSetProgramName,
    effGetProgramName, effGetParamLabel,     effGetParamDisplay,   effGetParamName,
    effSetSampleRate, effSetBlockSize,       effEditGetRect,       effEditOpen,
    effIdentify,     effCanBeAutomated,      effGetNumProgramCategories, effGetProgramNameIndexed,
    effGetPlugCategory, effSetBlockSizeAndSampleRate, effGetEffectName, effGetVendorString,
    effGetProductString, effGetVendorVersion, effKeysRequired,     effGetVstVersion,
    effSetEditKnobMode,
};

struct Arguments {
  VstInt32 index;
  VstIntPtr value;
  float opt;
};

const Arguments kArguments[] = {
    {0, 0, 0.0f},
    {1, 1, 1.0f},
    {-1, -1, -1.0f},
    {INT_MAX, INTPTR_MAX, 1e30f},
    {INT_MIN, INTPTR_MIN, NAN},
    {fourCharCode('P', 'r', 'e', 'S'), fourCharCode('A', 'e', 'C', 's'), 2.0f},
    {12, static_cast<VstIntPtr>(0xDEADBEEF), INFINITY},
};

// Everything a host can observe about an instance, as one comparable text.
std::string observe(vsthost::Plugin& p) {
  std::string seen = "program " + std::to_string(p.program()) + " " + p.programName() + "\n";
  for (VstInt32 i = 0; i < 16; ++i) {
    bool ok = false;
    seen += p.programNameIndexed(i, &ok) + "\n";
  }
  for (VstInt32 i = 0; i < 13; ++i)
    seen += std::to_string(bitcast::bits(p.getParameter(i))) + " " + p.paramName(i) + " " + p.paramDisplay(i) + " " +
            p.paramLabel(i) + "\n";
  return seen;
}

std::vector<uint32_t> sound(vsthost::Plugin& p) {
  return audio::noiseResponse(p, 256, 7);
}

TEST_F(PluginTest, UnhandledOpcodesAnswerZeroAndTouchNothing) {
  auto twin = createPlugin();
  ASSERT_TRUE(twin);
  // A state that differs from the defaults, so a reset would show.
  for (vsthost::Plugin* p : {plugin.get(), twin.get()}) {
    p->setProgram(3);
    p->setProgramName("Kept");
    p->setParameter(kDryWet, 0.625f);
    p->setParameter(kAmplitude2, 0.875f);
  }
  const std::string before = observe(*plugin);

  std::set<VstInt32> opcodes = {INT_MIN, INT_MAX, -559038737, 1000, 65536};
  for (VstInt32 op = -4; op < 200; ++op) opcodes.insert(op);

  char buffer[1024];
  char pattern[1024];
  for (size_t i = 0; i < sizeof(pattern); ++i) pattern[i] = static_cast<char>('A' + i % 26);
  pattern[sizeof(pattern) - 1] = 0;  // a text for the opcodes that read one

  int tried = 0;
  for (VstInt32 opcode : opcodes) {
    if (kHandled.count(opcode)) continue;
    for (const Arguments& a : kArguments) {
      for (bool withBuffer : {true, false}) {
        std::memcpy(buffer, pattern, sizeof(buffer));
        const VstIntPtr answer = plugin->dispatch(opcode, a.index, a.value, withBuffer ? buffer : nullptr, a.opt);
        EXPECT_EQ(answer, 0) << "opcode " << opcode << " index " << a.index << " value " << a.value;
        EXPECT_EQ(std::memcmp(buffer, pattern, sizeof(buffer)), 0) << "opcode " << opcode << " wrote";
        ++tried;
      }
    }
  }
  EXPECT_GT(tried, 1000);
  EXPECT_EQ(observe(*plugin), before);
  EXPECT_TRUE(sound(*plugin) == sound(*twin));
  EXPECT_TRUE(plugin->callsOf(audioMasterAutomate).empty());
}

}  // namespace
