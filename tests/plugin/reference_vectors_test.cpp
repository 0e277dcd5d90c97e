// Through the module, the output samples equal vectors worked out apart from
// the plug-in's code, bit for bit: whether a run comes as one block or as
// blocks of 100, 300 and 112 frames, through processReplacing or added onto
// 0.25 by process, on separate or in-place buffers; a change of frequency or
// rate takes effect at the sample count reached, so the angle jumps.
#include <string>
#include <vector>

#include "plugin_fixture.h"
#include "reference_vectors.h"
#include "vector_check.h"

namespace {

struct Schedule {
  const char* name;
  std::vector<int> blocks;  // frames per block, repeated; empty: the whole run at once
  bool accumulate;
  bool inPlace;
};

const Schedule kSchedules[] = {
    {"replacing, one block", {}, false, false},
    {"replacing, blocks of 100, 300, 112", {100, 300, 112}, false, false},
    {"replacing in place, blocks of 100, 300, 112", {100, 300, 112}, false, true},
    {"added onto 0.25, one block", {}, true, false},
    {"added onto 0.25, blocks of 100, 300, 112", {100, 300, 112}, true, false},
};

// Runs the counter up to `frames` with whatever the instance holds.
void advance(vsthost::Plugin& plugin, int frames) {
  std::vector<float> zeros(4096, 0.0f), sink(4096);
  float* in[2] = {zeros.data(), zeros.data()};
  float* out[2] = {sink.data(), sink.data()};
  for (int done = 0; done < frames;) {
    const int n = frames - done < 4096 ? frames - done : 4096;
    plugin.processReplacing(in, out, n);
    done += n;
  }
}

void check(vsthost::Plugin& plugin, const reference::Vector& v, const Schedule& s) {
  advance(plugin, v.start);
  for (int i = 0; i < 13; ++i) plugin.setParameter(i, v.values[i]);
  plugin.setSampleRate(v.sampleRate);

  std::vector<float> inL(reference::kInputLeft, reference::kInputLeft + v.frames);
  std::vector<float> inR(reference::kInputRight, reference::kInputRight + v.frames);
  std::vector<float> outL(v.frames, 0.25f), outR(v.frames, 0.25f);
  float* const left = s.inPlace ? inL.data() : outL.data();
  float* const right = s.inPlace ? inR.data() : outR.data();

  for (int done = 0, b = 0; done < v.frames; ++b) {
    int n = s.blocks.empty() ? v.frames : s.blocks[b % s.blocks.size()];
    if (n > v.frames - done) n = v.frames - done;
    float* in[2] = {inL.data() + done, inR.data() + done};
    float* out[2] = {left + done, right + done};
    if (s.accumulate)
      plugin.process(in, out, n);
    else
      plugin.processReplacing(in, out, n);
    done += n;
  }

  if (s.accumulate)
    expectBits(std::string(v.name) + ", " + s.name, left, right, v.addedLeft, v.addedRight, v.frames);
  else
    expectBits(std::string(v.name) + ", " + s.name, left, right, v.replacedLeft, v.replacedRight, v.frames);
}

}  // namespace

TEST_F(PluginTest, OutputMatchesReferenceVectorsInEverySchedule) {
  for (const reference::Vector& v : reference::kShortRun) {
    for (const Schedule& s : kSchedules) {
      if (s.accumulate && !v.addedLeft) continue;
      auto fresh = createPlugin();
      ASSERT_TRUE(fresh);
      check(*fresh, v, s);
    }
  }
}
