// Instances come and go without a trace: a thousand create/close cycles leave
// the heap as they found it (LeakSanitizer checks the same in the sanitizer
// build), and 64 instances alive at once each keep their own programs, names
// and sound.
#include <memory>
#include <string>
#include <vector>

#include "audio_blocks.h"
#include "parameter_index.h"
#include "plugin_fixture.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <malloc.h>
#endif

namespace {

// Bytes the process holds on its heaps.
size_t heapBytesInUse() {
#ifdef _WIN32
  HANDLE heaps[64];
  const DWORD count = GetProcessHeaps(64, heaps);
  size_t total = 0;
  for (DWORD h = 0; h < count && h < 64; ++h) {
    if (!HeapLock(heaps[h])) continue;
    PROCESS_HEAP_ENTRY entry;
    entry.lpData = nullptr;
    while (HeapWalk(heaps[h], &entry))
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
    HeapUnlock(heaps[h]);
  }
  return total;
#else
  return mallinfo2().uordblks;
#endif
}

void cycle(const vsthost::Module& module) {
  std::string error;
  auto p = vsthost::Plugin::create(module, {}, &error);
  ASSERT_TRUE(p) << error;
  p->dispatch(effOpen);
  p->setProgram(5);
  p->setProgramName("Cycle");
  p->setParameter(kFrequency1, 0.5f);
  ERect* rect = nullptr;
  p->dispatch(effEditGetRect, 0, 0, &rect);
  p->dispatch(effMainsChanged, 0, 1);
  p->dispatch(effMainsChanged, 0, 0);
  p->close();
}

TEST_F(PluginTest, ThousandCreateCloseCyclesLeaveTheHeapFlat) {
  plugin.reset();
  for (int i = 0; i < 20; ++i) cycle(module());  // lazy one-off allocations of the runtimes
  const size_t before = heapBytesInUse();
  for (int i = 0; i < 1000; ++i) {
    cycle(module());
    if (HasFatalFailure()) return;
  }
  const size_t after = heapBytesInUse();
  // A leak of even 16 bytes per instance would show as 16000.
  EXPECT_LE(after, before + 4096) << "heap grew from " << before << " to " << after << " bytes";
}

struct Settings {
  int program;
  std::string name;
  float frequency1, amplitude1, phase2, dryWet;
};

Settings settingsOf(int instance) {
  return {instance % 16, "Instance " + std::to_string(instance), 0.01f * static_cast<float>(instance),
          0.3f + 0.01f * static_cast<float>(instance % 50), static_cast<float>(instance) / 64.0f,
          1.0f - static_cast<float>(instance % 8) / 8.0f};
}

void apply(vsthost::Plugin& p, const Settings& s) {
  p.setProgram(s.program);
  p.setProgramName(s.name);
  p.setParameter(kFrequency1, s.frequency1);
  p.setParameter(kAmplitude1, s.amplitude1);
  p.setParameter(kPhase2, s.phase2);
  p.setParameter(kDryWet, s.dryWet);
}

TEST_F(PluginTest, SixtyFourInstancesKeepTheirOwnStateAndSound) {
  constexpr int kInstances = 64;
  constexpr int kBlocks = 8;
  constexpr int kFrames = 128;
  std::vector<std::unique_ptr<vsthost::Plugin>> instances;
  for (int i = 0; i < kInstances; ++i) {
    instances.push_back(createPlugin());
    ASSERT_TRUE(instances.back());
    apply(*instances.back(), settingsOf(i));
  }
  // Interleaved: block b of every instance before block b + 1 of any.
  std::vector<std::vector<uint32_t>> heard(kInstances);
  audio::StereoBlock block(kFrames);
  for (int b = 0; b < kBlocks; ++b) {
    for (int i = 0; i < kInstances; ++i) {
      audio::fillNoise(block, kFrames, 1000 * b + i + 1);
      instances[i]->processReplacing(block.inputs(), block.outputs(), kFrames);
      block.appendOutputBits(heard[i]);
    }
  }
  for (int i = 0; i < kInstances; ++i) {
    const Settings s = settingsOf(i);
    vsthost::Plugin& p = *instances[i];
    EXPECT_EQ(p.program(), s.program) << i;
    EXPECT_EQ(p.programName(), s.name) << i;
    EXPECT_EQ(p.getParameter(kFrequency1), s.frequency1) << i;
    EXPECT_EQ(p.getParameter(kDryWet), s.dryWet) << i;
    // The same settings alone in a fresh instance sound the same.
    auto alone = createPlugin();
    ASSERT_TRUE(alone);
    apply(*alone, s);
    std::vector<uint32_t> expected;
    for (int b = 0; b < kBlocks; ++b) {
      audio::fillNoise(block, kFrames, 1000 * b + i + 1);
      alone->processReplacing(block.inputs(), block.outputs(), kFrames);
      block.appendOutputBits(expected);
    }
    EXPECT_EQ(heard[i], expected) << "instance " << i;
  }
  // Programs other than the current one were left alone in every instance.
  for (int i = 0; i < kInstances; ++i) {
    bool ok = false;
    const int other = (settingsOf(i).program + 1) % 16;
    EXPECT_EQ(instances[i]->programNameIndexed(other, &ok), "Init") << i;
  }
}

}  // namespace
