// An editor built on the toolkit, as every form embeds it (contract::Editor):
// owns the frame while the window is open, and reaches the edited instance
// only through its link. Changes made elsewhere (the host, a program switch)
// come from the link's mailbox at each idle, so nothing here runs off the UI
// thread.
//
// Threads: UI thread only.
#pragma once

#include <cstdint>

#include "editor.h"
#include "editor_link.h"
#include "gui/frame.h"
#include "gui/geometry.h"

class AEffGUIEditor : public contract::Editor, public gui::FrameOwner {
 public:
  // numParameters: the indices whose changes the editor follows (0 ..).
  AEffGUIEditor(contract::EditorLink* link, int32_t numParameters);
  // Deletes the frame if the window is still open.
  ~AEffGUIEditor() override;

  // rect's width and height.
  void size(int32_t* width, int32_t* height) override;
  // Records the parent window, empties the mailbox (the controls built next
  // read the values themselves) and posts an update; true. Derived editors
  // build the frame after calling this.
  bool open(void* parent) override;
  // Deletes the frame, if any.
  void close() override;
  // With the window open, setParameter for each index the mailbox holds;
  // then a posted update; then the frame's idle.
  void idle() override;
  virtual void update() {}
  virtual void postUpdate() { updateFlag = true; }
  // Arrow keys go to the control focused by the last click; true when used.
  bool keyDown(const contract::EditorKey& key) override;
  bool keyUp(const contract::EditorKey& key) override;
  bool setKnobMode(int32_t mode) override;
  // The wheel at the last mouse position; true when used.
  bool wheel(float distance) override;
  // The link's value of `index` changed. The base posts an update.
  virtual void setParameter(int32_t index, float value) { postUpdate(); }
  // Repaints the whole window.
  virtual void draw();
  // During a drag, at most once every kIdleIntervalMs: redraws the changed
  // controls and gives the host its idle call.
  void doIdleStuff() override;
  // A user's drag, told to the host through the link.
  void beginEdit(int32_t tag) override;
  void endEdit(int32_t tag) override;

  static constexpr uint64_t kIdleIntervalMs = 100;

  CFrame* getFrame() const { return frame; }
  contract::EditorLink* getLink() const { return link; }
  int32_t getKnobMode() const { return knobMode; }
  bool isUpdatePosted() const { return updateFlag; }

 protected:
  // setParameter for each index the mailbox holds.
  void followChanges();

  contract::EditorLink* const link;
  CRect rect;
  CFrame* frame;
  void* systemWindow;  // the parent window while open

 private:
  const int32_t numParameters;
  bool updateFlag;
  int32_t knobMode;
  bool idledOnce;
  uint64_t lastIdle;  // ms, the frame's clock
};
