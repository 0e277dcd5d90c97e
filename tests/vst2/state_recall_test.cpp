// State recall as hosts do it without chunks: each program is selected in
// turn, its thirteen values and its name are read, and a fresh instance is
// given them through effSetProgram, effSetProgramName and setParameter alone.
// The fresh instance then answers with the same bits, names and texts and
// makes the same sound, program by program.
#include <string>
#include <vector>

#include "audio_blocks.h"
#include "parameter_index.h"
#include "plugin_fixture.h"

namespace {

struct SavedProgram {
  std::string name;
  float values[13];
};

std::vector<SavedProgram> save(vsthost::Plugin& p) {
  std::vector<SavedProgram> bank(16);
  for (VstInt32 program = 0; program < 16; ++program) {
    p.setProgram(program);
    bank[program].name = p.programName();
    for (VstInt32 i = 0; i < 13; ++i) bank[program].values[i] = p.getParameter(i);
  }
  return bank;
}

void restore(vsthost::Plugin& p, const std::vector<SavedProgram>& bank) {
  for (VstInt32 program = 0; program < 16; ++program) {
    p.setProgram(program);
    p.setProgramName(bank[program].name);
    for (VstInt32 i = 0; i < 13; ++i) p.setParameter(i, bank[program].values[i]);
  }
}

std::string answers(vsthost::Plugin& p, VstInt32 program) {
  p.setProgram(program);
  std::string seen = p.programName() + "\n";
  for (VstInt32 i = 0; i < 13; ++i)
    seen += std::to_string(bitcast::bits(p.getParameter(i))) + " " + p.paramDisplay(i) + " " + p.paramLabel(i) + " " +
            p.paramName(i) + "\n";
  return seen;
}

std::vector<uint32_t> sound(vsthost::Plugin& p, VstInt32 program) {
  p.setProgram(program);
  return audio::noiseResponse(p, 512, static_cast<uint64_t>(program) + 1);
}

TEST_F(PluginTest, ProgramsCarriedThroughValuesAndNamesRecallExactly) {
  // Half the programs edited, with names of every length the store keeps; the others left as they were.
  audio::Noise noise(3);
  const char* names[] = {"A", "Wide sweep", "Init", "Initial", "Init 2", "", "1234567890123456789012345678901",
                         "Slow"};
  for (VstInt32 program = 0; program < 16; program += 2) {
    plugin->setProgram(program);
    plugin->setProgramName(names[program / 2]);
    for (VstInt32 i = 0; i < 13; ++i)
      if (noise.below(3) != 0) plugin->setParameter(i, static_cast<float>(noise.below(1 << 24)) / (1 << 24));
  }
  plugin->setProgram(7);

  const std::vector<SavedProgram> bank = save(*plugin);
  auto fresh = createPlugin();
  ASSERT_TRUE(fresh);
  restore(*fresh, bank);

  for (VstInt32 program = 0; program < 16; ++program) {
    EXPECT_EQ(answers(*fresh, program), answers(*plugin, program)) << "program " << program;
    EXPECT_TRUE(sound(*fresh, program) == sound(*plugin, program)) << "program " << program;
  }
}

}  // namespace
