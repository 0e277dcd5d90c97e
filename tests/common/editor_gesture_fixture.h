// What both editions' editor fixtures share: a plug-in from our host library
// whose editor opens on the offscreen toolkit, mouse gestures on its frame and
// the host calls they make. The edition's fixture creates the plug-in and says
// which frame is its editor's.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/toolkit.h"
#include "vst_host.h"

namespace editortest {

class EditorGestureTest : public ::testing::Test {
 protected:
  virtual CFrame* frame() = 0;

  void open() {
    ASSERT_TRUE(plugin->openEditor(&parent));
    ASSERT_TRUE(frame());
    plugin->idleEditor();
  }

  void press(int x, int y, unsigned modifiers = 0) { frame()->onMouseDown(x, y, gui::kLeftButton, modifiers); }
  void drag(int x, int y, unsigned modifiers = 0) { frame()->onMouseMove(x, y, gui::kLeftButton, modifiers); }
  void release(int x, int y) { frame()->onMouseUp(x, y, gui::kLeftButton, 0); }

  // Host calls other than the idle requests a drag makes.
  std::vector<vsthost::HostCall> gestureCalls() {
    std::vector<vsthost::HostCall> calls;
    for (const vsthost::HostCall& call : plugin->calls())
      if (call.opcode != audioMasterIdle) calls.push_back(call);
    return calls;
  }

  int parent = 0;  // the offscreen back end ignores the parent window
  std::unique_ptr<vsthost::Plugin> plugin;
};

}  // namespace editortest
