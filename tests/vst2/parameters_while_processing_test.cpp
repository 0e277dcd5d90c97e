// The message thread sets every parameter 500 times, switches programs and
// reads texts while the audio thread processes 500 blocks of 32 frames and
// automates a parameter of its own: no crash, no overrun, finite output, and
// the values last set are the values kept.
#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "audio_blocks.h"
#include "parameter_index.h"
#include "plugin_fixture.h"

namespace {

constexpr int kRounds = 500;
constexpr int kFrames = 32;

// Values in 0..1 that differ from round to round and from parameter to parameter.
float valueFor(int round, int index) { return static_cast<float>((round * 13 + index * 7) % 101) / 100.0f; }

TEST_F(PluginTest, MessageThreadChangesWhileAudioThreadProcesses) {
  std::atomic<int> ready{0};
  std::atomic<bool> audioFailed{false};
  auto waitForBoth = [&ready] {
    ready.fetch_add(1);
    while (ready.load() < 2) std::this_thread::yield();
  };

  std::thread audioThread([&] {
    audio::StereoBlock block(kFrames);
    audio::Noise noise(17);
    waitForBoth();
    for (int b = 0; b < kRounds; ++b) {
      block.prepare(kFrames, b % 2 == 1);
      block.fillInputs(noise);
      // Automation from the audio thread, as hosts play it back.
      plugin->setParameter(kDryWet, valueFor(b, kDryWet));
      audio::processBlock(*plugin, b % 3 == 0, block.inputs(), block.outputs(), kFrames);
      bool sane = block.guardsIntact();
      for (int i = 0; i < kFrames; ++i)
        sane = sane && std::isfinite(block.outLeft()[i]) && std::isfinite(block.outRight()[i]);
      if (!sane) audioFailed = true;
    }
  });

  waitForBoth();
  size_t textBytes = 0;
  for (int round = 0; round < kRounds; ++round) {
    for (VstInt32 i = 0; i < kDryWet; ++i) plugin->setParameter(i, valueFor(round, i));
    if (round % 10 == 0) plugin->setProgram(round / 10 % 16);
    const VstInt32 shown = round % kNumParams;
    textBytes += plugin->paramDisplay(shown).size() + plugin->programName().size();
  }
  audioThread.join();

  EXPECT_FALSE(audioFailed);
  EXPECT_GT(textBytes, 0u);
  EXPECT_EQ(plugin->program(), (kRounds - 1) / 10 % 16);
  for (VstInt32 i = 0; i < kDryWet; ++i) EXPECT_EQ(plugin->getParameter(i), valueFor(kRounds - 1, i)) << i;
}

}  // namespace
