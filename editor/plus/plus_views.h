// The Plus editor's drawn views: the panel behind everything, the picture of
// one LFO's shape, the three LFO curves and the motion display.
//
// Threads: UI thread only; the editor feeds them from its idle.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/toolkit.h"
#include "motion_ring.h"
#include "plus_readouts.h"
#include "plus_theme.h"

namespace plusviews {

inline CColor color(const plustheme::Rgb& c) { return CColor{c.r, c.g, c.b}; }

// The window's colour, the preset bar's edge and the grouped panels, each
// with its accent along its top edge.
class PanelView : public CControl {
 public:
  struct Panel {
    CRect box;
    CColor accent;
  };
  PanelView(const CRect& size, const CRect& bar, std::vector<Panel> panels, int scale);
  void draw(CDrawContext* context) override;
  bool wantsMouse() const override { return false; }

 private:
  CRect bar;
  std::vector<Panel> panels;
  int scale;
};

// One LFO, or all three, drawn over one cycle each in a display well.
struct LfoCurve {
  int waveform = 0;        // Waveform
  double phase = 0.0;      // rad
  double amplitude = 1.0;  // 0..1 of the box's half height
};

class CurveView : public CControl {
 public:
  // `scale`: the editor's size in percent, for stroke widths; curve k is
  // drawn in colors[k].
  CurveView(const CRect& size, int numCurves, int scale, const CColor* colors);
  // Marks the view for redrawing if the curve changed.
  void setCurve(int which, const LfoCurve& curve);
  const LfoCurve& getCurve(int which) const { return curves[which]; }
  void draw(CDrawContext* context) override;
  bool wantsMouse() const override { return false; }

 protected:
  int scale;

 private:
  std::vector<LfoCurve> curves;
  std::vector<CColor> colors;
  std::vector<float> xs, ys;
};

// An LFO's shape picture, which a drag across moves in phase: the curve
// follows the mouse, a picture's width a whole turn (Shift: a tenth), the
// phase wrapping round. Its value is the phase parameter's.
class ShapePicture : public CurveView {
 public:
  ShapePicture(const CRect& size, CControlListener* listener, int32_t tag, int scale, CColor color);
  bool wantsMouse() const override { return true; }
  // A double-click restores the default phase.
  void onMouseDown(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned modifiers) override;

 protected:
  float valueFromMouse(const CPoint& where, unsigned modifiers, bool press) override;

 private:
  int32_t anchorX;     // px where the drag, or its Shift part, started
  double anchorValue;  // the value there
  bool anchorFine;
};

// The pan position over the last few seconds, newest at the right, with the
// current position marked; left at the top. Behind it, each LFO's term of the
// sum in the LFO's colour, thinner and dimmer; an LFO whose terms are all 0
// draws none.
class MotionView : public CControl {
 public:
  // `positionsShown`: how many points span the width.
  MotionView(const CRect& size, int positionsShown, int scale);
  // Appends points (positions and terms -1 .. +1), oldest first, and marks the view.
  void push(const MotionPoint* points, int count);
  int positionsHeld() const { return held; }
  float newest() const { return newestPoint().position; }
  MotionPoint newestPoint() const;
  void draw(CDrawContext* context) override;
  bool wantsMouse() const override { return false; }

 private:
  std::vector<MotionPoint> history;  // a ring of positionsShown + 1
  int next;
  int held;
  int scale;
  std::vector<float> xs, ys;
};

// A slider whose groove fills up to the handle in its group's accent; a
// double-click restores the default; disabled, it is dimmed and takes no
// mouse.
class AccentSlider : public CHorizontalSlider {
 public:
  AccentSlider(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* handle, CBitmap* track,
               CColor accent, const CRect& groove);
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled; }
  bool wantsMouse() const override { return enabled; }
  void onMouseDown(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned modifiers) override;
  void draw(CDrawContext* context) override;

 private:
  CColor accent;
  CRect groove;  // window px, the well inside the track's groove
  bool enabled;
};

// A selector of `count` choices that the wheel and the arrow keys step by
// one (up and right: the next), and a double-click resets.
template <class Switch>
class SteppingSwitch : public Switch {
 public:
  template <class... Args>
  SteppingSwitch(int32_t count, Args&&... args) : Switch(static_cast<Args&&>(args)...), count(count) {}
  bool onWheel(CDrawContext* context, const CPoint&, float distance, unsigned) override {
    if (distance == 0.0f) return false;
    this->stepValue(context, (distance > 0 ? 1.0f : -1.0f) / static_cast<float>(count - 1));
    return true;
  }
  bool onKeyDown(gui::Key key, unsigned) override {
    const bool up = key == gui::Key::kRight || key == gui::Key::kDown;
    if (!up && key != gui::Key::kLeft && key != gui::Key::kUp) return false;
    this->stepValue(nullptr, (up ? 1.0f : -1.0f) / static_cast<float>(count - 1));
    return true;
  }
  void onMouseDown(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned modifiers) override {
    if ((buttons & gui::kLeftButton) && (modifiers & gui::kDoubleClick))
      return this->changeValue(context, this->getDefaultValue());
    Switch::onMouseDown(context, where, buttons, modifiers);
  }

 private:
  int32_t count;
};

// A button of the preset bar: text on a cell, lit (for A and B), lighter
// under the mouse, lighter still while held, dim when disabled. A release
// over it tells the listener (its value untouched).
class Button : public CControl {
 public:
  Button(const CRect& size, CControlListener* listener, int32_t tag, const char* text, float emPx);
  void setLit(bool lit);
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled; }
  // The frame's hover view changed: redraws if it concerns this button.
  void setHovered(bool hovered);
  bool wantsMouse() const override { return true; }
  void onMouseDown(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned modifiers) override;
  void onMouseMove(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned modifiers) override;
  void onMouseUp(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned modifiers) override;
  void draw(CDrawContext* context) override;

 private:
  char text[16];
  float emPx;
  bool lit, enabled, hovered, held, over;
};

// The program's number and name; a click asks the listener for the menu,
// a double-click opens the name for typing (Return renames: the listener
// reads typedName()).
class ProgramName : public CControl {
 public:
  static constexpr int kMaxName = 24;  // characters, as the hosts show them
  ProgramName(const CRect& size, CControlListener* listener, int32_t tag, float emPx, int scale);
  void setProgram(int number, const char* name);
  const char* getText() const { return text; }
  bool isTyping() const { return typing; }
  const char* typedName() const { return typed; }
  // Set by the listener: the name is being renamed (Return) or the menu asked for (a click).
  bool wantsRename() const { return renaming; }
  bool wantsMouse() const override { return true; }
  void onMouseDown(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned modifiers) override;
  void onMouseMove(CDrawContext*, const CPoint&, unsigned, unsigned) override {}
  void onMouseUp(CDrawContext*, const CPoint&, unsigned, unsigned) override {}
  bool onKeyDown(gui::Key key, unsigned modifiers) override;
  bool onKeyUp(gui::Key key, unsigned modifiers) override;
  bool onCharacter(uint32_t character) override;
  void onFocusLost() override;
  void draw(CDrawContext* context) override;

 private:
  char name[kMaxName + 1];
  char text[kMaxName + 8];
  char typed[kMaxName + 1];
  float emPx;
  int scale;
  bool typing, renaming;
};

// The program menu, drawn over the window while open: one line per item,
// the one under the mouse lit, disabled ones dim; items that would pass the
// window's bottom go on in columns to the right (the menu moving left to
// stay inside). A click on an item tells the listener (chosen()).
class Menu : public CControl {
 public:
  Menu(const CRect& anchor, const CRect& window, CControlListener* listener, int32_t tag, int32_t rowHeight,
       float emPx);
  struct Item {
    char text[48];
    bool enabled;
    bool separatorAbove;
  };
  // How many items fit in the window.
  int capacity() const;
  void open(const std::vector<Item>& items, int current);  // at most capacity() of them
  void close();  // the caller repaints what it covered: coveredRect()
  bool isOpen() const { return !items.empty(); }
  int itemCount() const { return static_cast<int>(items.size()); }
  const char* itemText(int item) const { return items[static_cast<size_t>(item)].text; }
  const CRect& coveredRect() const { return covered; }
  int chosen() const { return choice; }
  int itemAt(const CPoint& where) const;
  CRect itemRect(int item) const;
  // The mouse moved (over the menu or not): lights the item under it.
  void track(const CPoint& where);
  bool wantsMouse() const override { return isOpen(); }
  void onMouseDown(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned modifiers) override;
  void onMouseMove(CDrawContext* context, const CPoint& where, unsigned, unsigned) override { track(where); }
  void onMouseUp(CDrawContext*, const CPoint&, unsigned, unsigned) override {}
  void draw(CDrawContext* context) override;

 private:
  int32_t rowsFit() const;
  CRect anchor, window;
  CRect covered;
  int32_t rowHeight;
  int32_t rows;  // per column
  float emPx;
  std::vector<Item> items;
  int current, lit, choice;
};

// Over the preset bar while it asks or tells: a preset's name being typed
// (Save, Cancel; Return saves, Escape cancels), whether to replace a preset
// (Replace, Cancel), or a one-line message (OK, or a click anywhere on it).
// A button's release, those keys, or the keys going elsewhere tell the
// listener (answer()).
class PresetPrompt : public CControl {
 public:
  enum class Mode { kHidden, kNaming, kConfirm, kMessage };
  enum Answer { kNoAnswer, kAccept, kCancel };
  static constexpr int kMaxName = 24;  // characters, as a program name
  PresetPrompt(const CRect& box, CControlListener* listener, int32_t tag, float emPx, int scale);
  // kNaming: `text` is the name to start from; otherwise the line shown.
  void show(Mode mode, const char* text);
  void hide();  // the caller repaints what it covered: coveredRect()
  Mode mode() const { return shown; }
  const char* text() const { return line; }
  int answer() const { return given; }
  const CRect& coveredRect() const { return box; }
  // The accept (0) or cancel (1) button; empty when not shown.
  CRect buttonRect(int which) const;
  // The mouse moved: lights the button under it.
  void track(const CPoint& where);
  bool wantsMouse() const override { return shown != Mode::kHidden; }
  void onMouseDown(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned modifiers) override;
  void onMouseMove(CDrawContext*, const CPoint& where, unsigned, unsigned) override { track(where); }
  void onMouseUp(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned modifiers) override;
  bool onKeyDown(gui::Key key, unsigned modifiers) override;
  bool onKeyUp(gui::Key, unsigned) override { return shown != Mode::kHidden; }
  bool onCharacter(uint32_t character) override;
  void onFocusLost() override;
  void draw(CDrawContext* context) override;

 private:
  int buttonAt(const CPoint& where) const;
  void tell(int answer);
  CRect box;
  float emPx;
  int scale;
  Mode shown;
  char line[128];
  int given;
  int lit, held;  // buttons, -1 for none
};

// Drawn over everything: a box with a control's name and value beside it
// (a tooltip, and the value while a drag moves it), the outline of the
// control under the mouse and the one of the focused control.
class Overlay : public CControl {
 public:
  Overlay(const CRect& window, int scale, float emPx);
  // The tooltip's text near `control` (null or an empty text: none);
  // repaints what the old one covered.
  void showTip(const CRect& control, const char* text);
  void outline(const CRect& hovered, const CRect& focused);
  const char* tipText() const { return tip; }
  const CRect& tipRect() const { return tipBox; }
  bool wantsMouse() const override { return false; }
  void draw(CDrawContext* context) override;

 private:
  void move(CRect& box, const CRect& to);
  CRect window;
  int scale;
  float emPx;
  char tip[64];
  CRect tipBox, hoverBox, focusBox;
};

}  // namespace plusviews

namespace plusviews {

// A parameter's read-out in its unit; a double-click opens it for typing.
class ReadOut : public CTextEditDisplay {
 public:
  ReadOut(const CRect& size, CControlListener* listener, int32_t tag, ReadOutKind kind, float emPx);

  // The LFO's sync value, for a rate read-out; marks the read-out if it changed.
  void setSyncValue(float value);
  void text(char (&out)[kReadOutTextSize]) const;
  void draw(CDrawContext* context) override;

 private:
  ReadOutKind kind;
  float syncValue;
};

}  // namespace plusviews
