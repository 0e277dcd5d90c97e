// A host that sets parameters from its audio thread while the user opens and
// closes the editor never makes the editor touch controls of a closed
// window: the sanitizer builds report any use after free.
#include <atomic>
#include <thread>

#include "editor_fixture.h"

namespace {

using editortest::EditorTest;

TEST_F(EditorTest, SetParameterFromAnotherThreadDuringOpenAndClose) {
  AEffect* effect = plugin->effect();
  std::atomic<bool> stop(false);
  std::atomic<long> sets(0);
  std::thread audio([&] {
    for (int i = 0; !stop.load(); ++i) {
      effect->setParameter(effect, i % 14, static_cast<float>(i % 100) / 100.0f);
      sets.fetch_add(1);
    }
  });
  int parent = 0;
  for (int round = 0; round < 300; ++round) {
    plugin->openEditor(&parent);
    plugin->idleEditor();
    plugin->closeEditor();
  }
  stop.store(true);
  audio.join();
  EXPECT_GT(sets.load(), 0);
  EXPECT_EQ(editor()->getFrame(), nullptr);
}

}  // namespace
