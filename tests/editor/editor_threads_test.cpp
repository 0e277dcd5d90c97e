// The editor's window opened and closed on the UI thread while other host
// threads work: 500 open/close cycles in a real window while a second thread
// sets every parameter and switches programs all the while, and an editor
// opened, idled and closed again and again while the audio thread processes.
// Nothing crashes, no window (nor, on Linux, a display connection) is left
// behind, the audio stays sane, and the host's own changes are never reported
// back to it as automation.
#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "audio_blocks.h"
#include "parameter_index.h"
#include "plugin_fixture.h"
#include "real_window.h"

namespace {

// Open file descriptors of this process, each display connection among them;
// -1 where the system does not tell.
int openDescriptors() {
#ifdef __linux__
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
#else
  return -1;
#endif
}

class EditorThreadsTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
    std::string why;
    window = realwindow::HostWindow::open(800, 300, &why);
    ASSERT_TRUE(window) << why;
  }

  void idle(int milliseconds) {
    window->pump(milliseconds, [this] { plugin->idleEditor(); });
  }

  std::unique_ptr<realwindow::HostWindow> window;
};

TEST_F(EditorThreadsTest, OpenCloseCyclesWhileAnotherThreadSetsParametersAndPrograms) {
  std::atomic<bool> stop{false};
  std::atomic<int> sweeps{0};
  std::thread setter([&] {
    for (int round = 0; !stop.load(); ++round) {
      for (VstInt32 i = 0; i < kNumParams; ++i)
        plugin->setParameter(i, static_cast<float>((round * 7 + i * 3) % 64) / 63.0f);
      if (round % 5 == 0) plugin->setProgram(round / 5 % 16);
      sweeps.fetch_add(1);
    }
  });

  constexpr int kCycles = 500;
  const int descriptorsBefore = openDescriptors();
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    if (!plugin->openEditor(window->handle())) {
      ADD_FAILURE() << "open failed in cycle " << cycle;
      break;
    }
    plugin->idleEditor();
    if (cycle % 50 == 0) idle(20);  // now and then long enough to draw
    plugin->closeEditor();
  }
  const int sweepsDuringCycles = sweeps.load();
  stop = true;
  setter.join();

  EXPECT_GT(sweepsDuringCycles, kCycles);
  EXPECT_EQ(window->childCount(), 0);
  EXPECT_EQ(openDescriptors(), descriptorsBefore);
  EXPECT_TRUE(plugin->callsOf(audioMasterAutomate).empty());
  // The editor still works afterwards.
  ASSERT_TRUE(plugin->openEditor(window->handle()));
  idle(30);
  EXPECT_EQ(window->childCount(), 1);
  plugin->closeEditor();
}

TEST_F(EditorThreadsTest, EditorComesAndGoesWhileAudioIsProcessed) {
  std::atomic<bool> stop{false};
  std::atomic<bool> audioFailed{false};
  std::atomic<int> blocks{0};
  std::thread audioThread([&] {
    constexpr int kFrames = 64;
    audio::StereoBlock block(kFrames);
    audio::Noise noise(23);
    for (int b = 0; !stop.load(); ++b) {
      block.prepare(kFrames, b % 2 == 0);
      block.fillInputs(noise);
      plugin->setParameter(kDryWet, static_cast<float>(b % 17) / 16.0f);  // automation
      plugin->processReplacing(block.inputs(), block.outputs(), kFrames);
      bool sane = block.guardsIntact();
      for (int i = 0; i < kFrames; ++i)
        sane = sane && std::isfinite(block.outLeft()[i]) && std::isfinite(block.outRight()[i]);
      if (!sane) audioFailed = true;
      blocks.fetch_add(1);
    }
  });

  for (int cycle = 0; cycle < 20; ++cycle) {
    if (!plugin->openEditor(window->handle())) {
      ADD_FAILURE() << "open failed in cycle " << cycle;
      break;
    }
    idle(15);
    plugin->closeEditor();
  }
  stop = true;
  audioThread.join();

  EXPECT_FALSE(audioFailed);
  EXPECT_GT(blocks.load(), 20);
  EXPECT_EQ(window->childCount(), 0);
  EXPECT_TRUE(plugin->callsOf(audioMasterAutomate).empty());
}

}  // namespace
