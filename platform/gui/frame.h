// The editor's window: a child window of the host's, a pixel buffer holding
// the background and the controls, and the routing of mouse and key events
// to the control under the mouse.
//
// Threads: UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/draw_context.h"
#include "gui/geometry.h"
#include "gui/window_backend.h"

class CBitmap;
class CControl;

namespace gui {

// What a frame tells the format's editor that owns it.
class FrameOwner {
 public:
  virtual ~FrameOwner() {}
  // A user's drag of the control with this tag starts / ends.
  virtual void beginEdit(int32_t tag) = 0;
  virtual void endEdit(int32_t tag) = 0;
  // After each move of a drag.
  virtual void doIdleStuff() = 0;
};

}  // namespace gui

class CFrame : public gui::WindowEvents {
 public:
  // A child window of parentWindow, size.width() x size.height() px at the
  // parent's origin; without a window (none could be made) it still draws.
  CFrame(const CRect& size, void* parentWindow, gui::FrameOwner* editor);
  // Deletes the controls and the window; releases the background.
  ~CFrame() override;
  CFrame(const CFrame&) = delete;
  CFrame& operator=(const CFrame&) = delete;

  // Deletes every control (cancelling a drag under way) and the background
  // and takes the new size: the same window, resized, for a layout made anew.
  void reset(const CRect& newSize);
  // Takes a reference to the bitmap (null: none).
  void setBackground(CBitmap* bitmap);
  CBitmap* getBackground() const { return background; }
  // Takes ownership; drawn after the controls added before it. False for
  // null or a control added already.
  bool addView(CControl* control);
  int32_t getNbViews() const { return static_cast<int32_t>(views.size()); }
  CControl* getView(int32_t index) const;

  // Delivers pending window events, then redraws the controls whose value
  // changed since they were last drawn and presents what was drawn.
  void idle();
  // As idle, without delivering window events.
  void redrawChanged();
  // Repaints everything: background, then the controls in the order added.
  void draw();
  // The frame background under rect.
  void drawBackground(CDrawContext* context, const CRect& rect);

  gui::FrameOwner* getEditor() const { return editor; }
  const CRect& getViewSize() const { return size; }
  gui::WindowBackend* getBackend() const { return window.get(); }
  // Milliseconds of the window's clock (0 without a window).
  uint64_t milliseconds() const;
  CControl* getFocusView() const { return focus; }
  // Gives the keys to a control the user did not click (one that asks for typing).
  void setFocusView(CControl* control) { moveFocus(control); }
  // The control under the mouse that takes it, the captured one during a
  // drag; null over none.
  CControl* getHoverView() const { return hover; }
  // Repaints rect at the next redraw: the background, then every control
  // over it in the order added, clipped to it (for views drawn over others).
  void invalidRect(const CRect& rect);
  // True while a window event is being handled: the frame must not go now.
  bool isHandlingEvent() const { return eventDepth > 0; }
  const CPoint& getMousePosition() const { return mouse; }

  // Window events, px in window coordinates; also the way tests and the
  // editor inject input. A press captures the control under the mouse
  // until the release and gives it the keyboard focus.
  void onMouseDown(int x, int y, unsigned buttons, unsigned modifiers) override;
  void onMouseMove(int x, int y, unsigned buttons, unsigned modifiers) override;
  // Only the release of the button that began the capture ends it.
  void onMouseUp(int x, int y, unsigned buttons, unsigned modifiers) override;
  void onCaptureLost() override;
  void onWheel(int x, int y, float distance, unsigned modifiers) override;
  bool onKeyDown(gui::Key key, unsigned modifiers) override;
  bool onKeyUp(gui::Key key, unsigned modifiers);
  bool onCharacter(uint32_t character) override;
  // The wheel at `where`; true when a control used it.
  bool wheel(const CPoint& where, float distance, unsigned modifiers);
  // The current buffer, painted first if anything changed its layout.
  gui::PixelView pixels() override;

 private:
  CControl* controlAt(const CPoint& where) const;
  // Ends a drag under way with its gesture, then deletes every control.
  void deleteControls();
  void moveFocus(CControl* control);
  CDrawContext context();
  void paintAll(CDrawContext& context);
  void present(CDrawContext& context);
  void endCapture(unsigned buttons, unsigned modifiers);
  void repaintInvalid(CDrawContext& context);

  CRect size;
  gui::FrameOwner* editor;
  std::vector<uint32_t> buffer;
  CStrokeScratch strokeScratch;
  std::vector<CControl*> views;
  CBitmap* background;
  CControl* capture;
  unsigned captureButton;  // gui::MouseButton that began the capture
  CControl* focus;
  CControl* hover;
  CRect invalid;  // empty when nothing waits
  CPoint mouse;
  bool needsPaint;
  int eventDepth;  // > 0 while an event is being handled
  std::unique_ptr<gui::WindowBackend> window;
};
