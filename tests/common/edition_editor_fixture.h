// An edition's editor as a form embeds it: from its EditionUi over an
// InstanceLink of a fresh instance of the edition, on the offscreen toolkit,
// with the host's side of the gestures recorded. The check is the same for
// every edition: changes made on another thread reach the controls at the
// next idle and not before, a drag reaches the instance and the host, and a
// window opened later shows the values of that moment.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "edition.h"
#include "gui/toolkit.h"
#include "gui_editor.h"
#include "instance_link.h"

namespace editiontest {

struct RecordedEdits : contract::HostEdits {
  void beginEdit(int32_t index) override { calls.push_back("begin " + std::to_string(index)); }
  void automate(int32_t index, float value) override {
    calls.push_back("automate " + std::to_string(index));
    automated.push_back(value);
  }
  void endEdit(int32_t index) override { calls.push_back("end " + std::to_string(index)); }
  bool requestSize(int32_t, int32_t) override { return false; }
  std::vector<std::string> calls;
  std::vector<float> automated;
};

// index: a parameter shown by a slider; dx, dy: a drag that moves it.
inline void checkEditorOnTheContract(const contract::Edition& edition, const contract::EditionUi& ui, int32_t index,
                                     int dx, int dy) {
  std::unique_ptr<contract::Instance> instance(edition.createInstance());
  ASSERT_TRUE(instance);
  RecordedEdits host;
  contract::InstanceLink link(*instance, host);
  std::unique_ptr<contract::Editor> editor(ui.createEditor(&link, instance.get(), 0.0));
  ASSERT_TRUE(editor);
  auto* base = static_cast<AEffGUIEditor*>(editor.get());
  auto controlOf = [&]() -> CControl* {
    CFrame* frame = base->getFrame();
    for (int32_t i = 0; frame && i < frame->getNbViews(); ++i)
      if (frame->getView(i)->getTag() == index) return frame->getView(i);
    return nullptr;
  };

  ASSERT_TRUE(editor->open(nullptr));
  editor->idle();
  CControl* control = controlOf();
  ASSERT_TRUE(control);
  const float before = control->getValue();
  EXPECT_EQ(before, instance->parameter(index));
  const float value = before > 0.5f ? 0.125f : 0.875f;
  std::thread([&] { instance->setParameter(index, value); }).join();
  EXPECT_EQ(control->getValue(), before) << "before the idle";
  editor->idle();
  EXPECT_EQ(control->getValue(), value);
  EXPECT_TRUE(host.calls.empty()) << "a host's change goes back to no host";

  const CRect r = control->getViewSize();
  const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  CFrame* frame = base->getFrame();
  frame->onMouseDown(x, y, gui::kLeftButton, 0);
  frame->onMouseMove(x + dx, y + dy, gui::kLeftButton, 0);
  frame->onMouseUp(x + dx, y + dy, gui::kLeftButton, 0);
  ASSERT_GE(host.calls.size(), 3u);
  EXPECT_EQ(host.calls.front(), "begin " + std::to_string(index));
  EXPECT_EQ(host.calls[1], "automate " + std::to_string(index));
  EXPECT_EQ(host.calls.back(), "end " + std::to_string(index));
  EXPECT_NE(control->getValue(), value);
  EXPECT_EQ(instance->parameter(index), control->getValue());
  EXPECT_EQ(host.automated.back(), control->getValue());

  editor->close();
  instance->setParameter(index, 0.25f);
  ASSERT_TRUE(editor->open(nullptr));
  EXPECT_EQ(controlOf()->getValue(), 0.25f);
  editor->close();
}

}  // namespace editiontest
