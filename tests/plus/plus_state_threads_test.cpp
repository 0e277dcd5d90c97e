// State calls from several threads at once, beside the audio thread and its
// parameter changes, through the built module: every chunk handed out stays
// whole while its thread reads it, and no call disturbs another's memory.
#include <atomic>
#include <thread>
#include <vector>

#include "plus_chunk.h"
#include "plus_fixture.h"

TEST_F(PlusTest, StateCallsFromManyThreadsAtOnce) {
  constexpr int kRounds = 1500;
  void* data = nullptr;
  const VstIntPtr size = plugin->dispatch(effGetChunk, 0, 0, &data);
  ASSERT_GT(size, 0);
  const std::vector<uint8_t> saved(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  std::atomic<bool> stop{false};
  std::atomic<int> broken{0};
  auto saver = [&](bool program) {
    for (int round = 0; round < kRounds; ++round) {
      void* bytes = nullptr;
      const VstIntPtr n = plugin->dispatch(effGetChunk, program ? 1 : 0, 0, &bytes);
      PlusBank bank;
      PlusProgram one;
      // Read twice over: the memory must hold still until this thread's next call.
      for (int pass = 0; pass < 2; ++pass) {
        const bool whole = n > 0 && (program ? readProgramChunk(bytes, static_cast<size_t>(n), &one)
                                             : readBankChunk(bytes, static_cast<size_t>(n), &bank));
        if (!whole) broken.fetch_add(1);
      }
    }
  };
  auto loader = [&] {
    for (int round = 0; round < kRounds / 4; ++round) {
      std::vector<uint8_t> copy = saved;
      if (plugin->dispatch(effSetChunk, 0, static_cast<VstIntPtr>(copy.size()), copy.data()) != 1) broken.fetch_add(1);
      char name[64] = {};
      plugin->dispatch(effGetProgramName, 0, 0, name);
      plugin->dispatch(effSetProgramName, 0, 0, name);
    }
  };
  std::thread audio([&] {
    std::vector<float> l(256, 0.25f), r(256, -0.25f), ol(256), orr(256);
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {ol.data(), orr.data()};
    for (int i = 0; !stop.load(); ++i) {
      plugin->setParameter(i % kNumPlusParams, static_cast<float>(i % 7) / 6.0f);
      plugin->processReplacing(in, out, 256);
    }
  });
  std::thread a(saver, false), b(saver, false), c(saver, true), d(loader);
  a.join();
  b.join();
  c.join();
  d.join();
  stop.store(true);
  audio.join();
  EXPECT_EQ(broken.load(), 0);
}

// Many threads in turn, each asking twice: their slots are taken over once 64
// threads have asked, and every chunk is whole while its thread reads it.
TEST_F(PlusTest, ChunksForThreadsThatComeAndGo) {
  std::atomic<int> broken{0};
  for (int round = 0; round < 150; ++round) {
    std::thread([&, round] {
      plugin->setParameter(kDepth, static_cast<float>(round % 11) / 10.0f);
      for (int ask = 0; ask < 2; ++ask) {
        void* bytes = nullptr;
        const VstIntPtr n = plugin->dispatch(effGetChunk, ask, 0, &bytes);
        PlusBank bank;
        PlusProgram one;
        const bool whole = n > 0 && (ask ? readProgramChunk(bytes, static_cast<size_t>(n), &one)
                                         : readBankChunk(bytes, static_cast<size_t>(n), &bank));
        if (!whole || (ask && one.values[kDepth] != static_cast<float>(round % 11) / 10.0f)) broken.fetch_add(1);
      }
    }).join();
  }
  EXPECT_EQ(broken.load(), 0);
}
