// Controls: a value, a rectangle, a tag and a listener that hears about the
// user's gestures. setValue never calls the listener, so a value set by the
// host never travels back to it.
//
// Threads: setValue may come from any thread (it only stores and marks);
// everything else, drawing and events, runs on the UI thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gui/draw_context.h"
#include "gui/geometry.h"
#include "gui/window_backend.h"

class CBitmap;
class CControl;
class CFrame;

class CControlListener {
 public:
  virtual ~CControlListener() {}
  // A user's gesture gave `control` a new value. context is null when the
  // change came from a key stroke, which leaves drawing to the next idle.
  virtual void valueChanged(CDrawContext* context, CControl* control) = 0;
};

// Style bits of the sliders.
enum CSliderStyle : int32_t {
  kHorizontal = 1 << 0,
  kVertical = 1 << 1,
  kLeft = 1 << 3,    // value 0 at the left
  kRight = 1 << 4,   // value 0 at the right
  kTop = 1 << 5,     // value 0 at the top
  kBottom = 1 << 6,  // value 0 at the bottom
};

class CControl {
 public:
  // Holds a reference to `background` (may be null) until destroyed.
  CControl(const CRect& size, CControlListener* listener = nullptr, int32_t tag = 0,
           CBitmap* background = nullptr);
  virtual ~CControl();
  CControl(const CControl&) = delete;
  CControl& operator=(const CControl&) = delete;

  // Any thread: stores the value as given, unclamped, for the next redraw.
  virtual void setValue(float newValue) { value = newValue; }
  float getValue() const { return value; }
  void setDefaultValue(float v) { defaultValue = v; }
  float getDefaultValue() const { return defaultValue; }

  int32_t getTag() const { return tag; }
  CControlListener* getListener() const { return listener; }
  const CRect& getViewSize() const { return size; }
  CBitmap* getBackground() const { return background; }

  // Transparent controls draw over the frame's background; opaque ones
  // (the default) cover their rectangle with their own background.
  void setTransparency(bool transparent) { transparency = transparent; }
  bool getTransparency() const { return transparency; }

  // Dirty: the value differs from the one last drawn, or a redraw was asked for.
  bool isDirty() const;
  // true asks for a redraw; false takes the current value as drawn.
  void setDirty(bool dirty = true);
  // Redraws now if dirty.
  void update(CDrawContext* context);
  // Redraws now, clipped to the control's rectangle, and records it as drawn.
  void redraw(CDrawContext* context);
  // The control's look; called by redraw with the clip set.
  virtual void draw(CDrawContext* context) = 0;

  // Mouse and keys, px in window coordinates; buttons and modifiers are
  // gui::MouseButton and gui::Modifiers bits. A left-button press starts a
  // drag bracketed by the effect's beginEdit and endEdit; Ctrl+click sets
  // the default value instead.
  virtual bool wantsMouse() const { return true; }
  virtual void onMouseDown(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned modifiers);
  virtual void onMouseMove(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned modifiers);
  virtual void onMouseUp(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned modifiers);
  // distance: notches, + away from the user. True when used.
  virtual bool onWheel(CDrawContext* context, const CPoint& where, float distance, unsigned modifiers) {
    return false;
  }
  // Keys reach the control that was clicked last. True when used.
  virtual bool onKeyDown(gui::Key key, unsigned modifiers) { return false; }
  virtual bool onKeyUp(gui::Key key, unsigned modifiers) { return false; }
  // A typed character (Latin-1) for the focused control. True when used.
  virtual bool onCharacter(uint32_t character) { return false; }
  // The keyboard focus moved to another control, or to none.
  virtual void onFocusLost() {}
  // Inside a drag's beginEdit / endEdit bracket.
  bool isEditing() const { return dragging; }
  // False for a control that edits no parameter: its drags tell the effect
  // nothing (no beginEdit / endEdit). True unless set.
  void setReportsGestures(bool reports) { reportsGestures = reports; }
  // Closes the bracket of a drag that cannot finish (the frame goes away).
  void cancelDrag();

  // Set by CFrame::addView; the frame owns the control from then on.
  void setFrame(CFrame* owner) { frame = owner; }
  CFrame* getFrame() const { return frame; }

 protected:
  // The value for the mouse at `where` during a drag; `press` marks the
  // button-down event. The base keeps the value.
  virtual float valueFromMouse(const CPoint& where, unsigned modifiers, bool press) { return value; }
  // Takes newValue and tells the listener, if it differs from the value.
  void changeValue(CDrawContext* context, float newValue);
  // One wheel or key step of `step` (in 0..1 units), clamped to min..max.
  void stepValue(CDrawContext* context, float step);
  float clampToRange(double v) const;
  // The value as 0..1 of min..max, clamped; 0 for NaN.
  double normalizedValue() const;
  // The value at fraction f (0..1) of min..max.
  float valueAt(double f) const;
  // The background bitmap from `source` on over the control, colour-keyed
  // when transparent; the bitmap must exist.
  void drawBackgroundFrom(CDrawContext* context, const CPoint& source);

  CRect size;
  CControlListener* listener;
  int32_t tag;
  float value;
  float vmin;
  float vmax;
  float defaultValue;
  CBitmap* background;
  bool transparency;

 private:
  CFrame* frame;
  float drawnValue;
  bool redrawWanted;
  bool dragging;
  bool reportsGestures;
};

// A handle that slides along a track bitmap. The handle's near edge lies at
// iMinPos + trunc(f * (iMaxPos - iMinPos)), f the value as 0..1 (1 - f for
// an inverted style); the handle is drawn colour-keyed with its bitmap's
// transparent colour.
class CSlider : public CControl {
 public:
  CSlider(const CRect& size, CControlListener* listener, int32_t tag, int32_t iMinPos, int32_t iMaxPos,
          CBitmap* handle, CBitmap* background, const CPoint& offset, int32_t style);
  ~CSlider() override;

  int32_t getStyle() const { return style; }
  CBitmap* getHandle() const { return handle; }
  // Handle's near edge for the current value, px from the window origin along the axis.
  int32_t handlePosition() const;

  void draw(CDrawContext* context) override;
  // Wheel and arrow keys step 0.1 (Shift: 0.01); up and right raise the value.
  bool onWheel(CDrawContext* context, const CPoint& where, float distance, unsigned modifiers) override;
  bool onKeyDown(gui::Key key, unsigned modifiers) override;
  bool onKeyUp(gui::Key key, unsigned modifiers) override;
  // The wheel notch and arrow key step, in 0..1 of the range; Shift divides
  // it by 10. 0.1 unless set.
  void setStep(double newStep) { step = newStep; }

 protected:
  // p on the axis gives (p - iMinPos - floor(s / 2) + 1) / (iMaxPos - iMinPos),
  // s the handle's length; with Shift, a tenth of the movement since Shift
  // was first seen in this drag.
  float valueFromMouse(const CPoint& where, unsigned modifiers, bool press) override;

 private:
  bool horizontal() const { return (style & kHorizontal) != 0; }
  bool inverted() const;
  // The handle's place for the current value: 0 at iMinPos, 1 at iMaxPos.
  double trackFraction() const;
  int32_t handleLength() const;
  int32_t axis(const CPoint& p) const { return horizontal() ? p.x : p.y; }

  int32_t minPos;
  int32_t maxPos;
  CBitmap* handle;
  CPoint offset;
  int32_t style;
  bool fine;
  int32_t fineStart;   // px on the axis
  double fineValue;    // 0..1 when the fine drag started
  double step;
};

class CHorizontalSlider : public CSlider {
 public:
  // style: kLeft (or kRight); kHorizontal is added here.
  CHorizontalSlider(const CRect& size, CControlListener* listener, int32_t tag, int32_t iMinPos, int32_t iMaxPos,
                    CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(),
                    int32_t style = kLeft);
};

class CVerticalSlider : public CSlider {
 public:
  // style: kBottom (or kTop); kVertical is added here.
  CVerticalSlider(const CRect& size, CControlListener* listener, int32_t tag, int32_t iMinPos, int32_t iMaxPos,
                  CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(),
                  int32_t style = kBottom);
};

// A stack of images of heightOfOneImage rows each in one bitmap; value v
// shows image floor((iMaxPositions - 1) * v + 0.5). A press (or drag) at y
// px below the top chooses floor(y / (heightOfOneImage / iMaxPositions)) /
// (iMaxPositions - 1), clamped to 0..1.
class CVerticalSwitch : public CControl {
 public:
  CVerticalSwitch(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                  int32_t heightOfOneImage, int32_t iMaxPositions, CBitmap* background,
                  const CPoint& offset = CPoint());

  // The image shown for the current value, 0 .. iMaxPositions - 1.
  int32_t currentImage() const;
  void draw(CDrawContext* context) override;

 protected:
  float valueFromMouse(const CPoint& where, unsigned modifiers, bool press) override;

 private:
  int32_t heightOfOneImage;  // px
  int32_t maxPositions;
  CPoint offset;
};

// The same across: value v shows image floor((iMaxPositions - 1) * v + 0.5)
// of images stacked in the bitmap (each the control's height), and a press
// x px right of the left edge chooses floor(x * iMaxPositions / width) /
// (iMaxPositions - 1).
class CHorizontalSwitch : public CControl {
 public:
  CHorizontalSwitch(const CRect& size, CControlListener* listener, int32_t tag, int32_t iMaxPositions,
                    CBitmap* background);

  int32_t currentImage() const;
  void draw(CDrawContext* context) override;

 protected:
  float valueFromMouse(const CPoint& where, unsigned modifiers, bool press) override;

 private:
  int32_t maxPositions;
};

// Fills `text` (256 bytes, empty on entry) with the text for `value`.
typedef void (*CParamDisplayConvert)(float value, char* text);

// A read-out: a box in the back colour (or the background bitmap) with a
// 1 px border in the frame colour and the value's text centred on one line.
// It takes no mouse input.
class CParamDisplay : public CControl {
 public:
  static constexpr int kTextSize = 256;  // bytes of the converter's buffer

  explicit CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);

  void setFont(int32_t fontID) { font = fontID; }
  int32_t getFont() const { return font; }
  void setFontColor(CColor color) { fontColor = color; }
  CColor getFontColor() const { return fontColor; }
  void setBackColor(CColor color) { backColor = color; }
  CColor getBackColor() const { return backColor; }
  void setFrameColor(CColor color) { frameColor = color; }
  CColor getFrameColor() const { return frameColor; }
  int32_t getStyle() const { return style; }
  // Null restores the default text: "%2.2f" of the value (see formatFixed2).
  void setStringConvert(CParamDisplayConvert convert) { stringConvert = convert; }
  // Text in the face of emPx px instead of the font number (0: the font number).
  void setFontSize(float emPx) { fontSize = emPx; }

  // The text drawn for the current value.
  void getText(char (&text)[kTextSize]) const;
  void draw(CDrawContext* context) override;
  bool wantsMouse() const override { return false; }

 private:
  int32_t style;
  int32_t font;
  CColor fontColor;
  CColor backColor;
  CColor frameColor;
  CParamDisplayConvert stringConvert;
  float fontSize;  // px, 0 for the font number's face

 protected:
  // The box, its border and `text` as draw lays them out.
  void drawBox(CDrawContext* context, const char* text);
};

// Reads a typed text into a value of the control's range; false when the
// text means nothing.
typedef bool (*CParamDisplayParse)(const char* text, float* value);

// A read-out that a double-click opens for typing: Return takes the text
// through the parse function and hands the value to the listener inside a
// beginEdit / endEdit bracket, as a one-step gesture; Escape or a click
// elsewhere leaves the value alone. Carries the parameter's tag.
class CTextEditDisplay : public CParamDisplay {
 public:
  static constexpr int kMaxTyped = 31;  // characters

  CTextEditDisplay(const CRect& size, CControlListener* listener, int32_t tag, CParamDisplayParse parse);

  bool isTyping() const { return typing; }
  const char* typedText() const { return typed; }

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
  void stopTyping();

  CParamDisplayParse parse;
  bool typing;
  char typed[kMaxTyped + 1];
};

// A line of text that takes no input: the label of a control.
class CTextLabel : public CControl {
 public:
  CTextLabel(const CRect& size, const char* text, float emPx, CColor fontColor, CColor backColor,
             CTextAlign align = CTextAlign::kLeft);

  void setText(const char* text);
  const char* getText() const { return text; }
  void draw(CDrawContext* context) override;
  bool wantsMouse() const override { return false; }

  static constexpr int kMaxText = 63;  // characters

 private:
  char text[kMaxText + 1];
  float emPx;
  CColor fontColor;
  CColor backColor;
  CTextAlign align;
};

namespace gui {

// A line being typed, zero-terminated: appends a printable Latin-1
// character while fewer than maxLength are there (true for any printable
// one, taken or not); removes the last one.
bool typeCharacter(char* line, size_t maxLength, uint32_t character);
void eraseLastCharacter(char* line);

// printf's "%.2f" with exactly two decimals on every OS: rounds the exact
// binary value to the nearest hundredth, halves away from zero; "nan",
// "inf", "-inf" for the special values. Writes at most `size` bytes.
void formatFixed2(double value, char* text, size_t size);

}  // namespace gui
