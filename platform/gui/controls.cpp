/*
 * Turns mouse, wheel, key and character input into values, and draws those values as sliders,
 * image switches, read-outs and labels. In the base control a press or drag asks the subclass's
 * valueFromMouse for a value, and changeValue stores it and tells the listener. Painting is
 * separate: a control is dirty while its value differs in bits from the last one drawn or a redraw
 * was asked for, and redraw sets the clip, calls the subclass's draw and records the damaged
 * rectangle. Subclasses supply the mapping in both directions, from value to picture and from
 * mouse position to value. A drag must pass through onMouseUp or cancelDrag, which close the edit
 * that the press opened.
 */
#include "gui/controls.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "gui/bitmap.h"
#include "gui/frame.h"

namespace {

// Values compare by their bits: a NaN equals itself, so it is drawn once.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The negated test sends NaN to 0 along with the negatives; written as f <= 0.0 it would let NaN
// through.
double clamp01(double f) {
  if (!(f > 0.0)) return 0.0;
  return f > 1.0 ? 1.0 : f;
}

// C++ division truncates toward zero, so an inexact quotient with operands of opposite sign is
// lowered by one: -4 / 40 gives 0 with remainder -4, and becomes -1. b must not be 0.
int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if (a % b != 0 && ((a < 0) != (b < 0))) --q;
  return q;
}

const double kStep = 0.1;       // of the range, per wheel notch or arrow key
const double kFineFactor = 10;  // Shift divides drags and steps by this

}  // namespace

CControl::CControl(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : size(size),
      listener(listener),
      tag(tag),
      value(0.0f),
      vmin(0.0f),
      vmax(1.0f),
      defaultValue(0.5f),
      background(background),
      transparency(false),
      frame(nullptr),
      drawnValue(0.0f),
      redrawWanted(true),
      dragging(false),
      reportsGestures(true) {
  if (background) background->remember();
}

CControl::~CControl() {
  if (background) background->forget();
}

// A plain float comparison would call a NaN different from itself and keep the control dirty
// forever. By bits, 0.0 and -0.0 count as different, which costs one extra redraw.
bool CControl::isDirty() const { return redrawWanted || !sameBits(value, drawnValue); }

void CControl::setDirty(bool dirty) {
  redrawWanted = dirty;
  if (!dirty) drawnValue = value;
}

void CControl::update(CDrawContext* context) {
  if (context && isDirty()) redraw(context);
}

void CControl::redraw(CDrawContext* context) {
  if (!context) return;
  // Taken before drawing: a value stored meanwhile leaves the control dirty.
  drawnValue = value;
  // Cleared before draw runs, so a setDirty made during drawing survives and brings another
  // redraw.
  redrawWanted = false;
  const CRect saved = context->getClipRect();
  // Intersecting with the caller's clip keeps a partial repaint within its area; the saved clip is
  // put back after drawing.
  context->setClipRect(size.intersection(saved));
  // A transparent control leaves some pixels untouched, so the frame's background has to go down
  // first or parts of the previous picture would show through.
  if (transparency && frame) frame->drawBackground(context, size);
  draw(context);
  context->setClipRect(saved);
  context->addDamage(size);
}

// A second press during a drag is ignored, so beginEdit is not sent twice. Ctrl+click returns
// before dragging is set, so the moves and the release that follow it change nothing.
void CControl::onMouseDown(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned modifiers) {
  if (!(buttons & gui::kLeftButton) || dragging) return;
  if (modifiers & gui::kControl) {
    changeValue(context, defaultValue);
    return;
  }
  dragging = true;
  // Comes before changeValue, so that the first value of the gesture already falls inside the edit
  // bracket.
  if (gui::FrameOwner* owner = reportsGestures && frame ? frame->getEditor() : nullptr) owner->beginEdit(tag);
  changeValue(context, valueFromMouse(where, modifiers, true));
}

void CControl::onMouseMove(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned modifiers) {
  if (dragging) changeValue(context, valueFromMouse(where, modifiers, false));
}

void CControl::onMouseUp(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned modifiers) {
  cancelDrag();
}

// Does nothing without a drag, so a release after an earlier cancel sends no second endEdit. The
// flag falls before the call, so isEditing is already false when the owner hears of it.
void CControl::cancelDrag() {
  if (!dragging) return;
  dragging = false;
  if (gui::FrameOwner* owner = reportsGestures && frame ? frame->getEditor() : nullptr) owner->endEdit(tag);
}

// Stores the value before calling the listener, which can therefore read the new one through
// getValue. Nothing is drawn here: the control becomes dirty because value now differs from
// drawnValue.
void CControl::changeValue(CDrawContext* context, float newValue) {
  if (sameBits(newValue, value)) return;
  value = newValue;
  if (listener) listener->valueChanged(context, this);
}

void CControl::stepValue(CDrawContext* context, float step) {
  changeValue(context, clampToRange(static_cast<double>(value) + static_cast<double>(step) * (vmax - vmin)));
}

// Sorting the bounds first makes a reversed range (vmin above vmax) work too. NaN fails v >= lo
// and so gives lo.
float CControl::clampToRange(double v) const {
  const float lo = std::fmin(vmin, vmax);
  const float hi = std::fmax(vmin, vmax);
  if (!(v >= lo)) return lo;
  return v > hi ? hi : static_cast<float>(v);
}

// Also holds for a reversed range: with vmin 1 and vmax 0, a value of 0.25 gives (0.25 - 1) / -1 =
// 0.75. An empty range gives 0 instead of dividing by zero.
double CControl::normalizedValue() const {
  const double range = static_cast<double>(vmax) - vmin;
  return range == 0.0 ? 0.0 : clamp01((value - static_cast<double>(vmin)) / range);
}

// Does not clamp f; the callers here pass it through clamp01 first.
float CControl::valueAt(double f) const { return static_cast<float>(vmin + f * (static_cast<double>(vmax) - vmin)); }

void CControl::drawBackgroundFrom(CDrawContext* context, const CPoint& source) {
  if (transparency)
    background->drawTransparent(context, size, source);
  else
    background->draw(context, size, source);
}

CSlider::CSlider(const CRect& size, CControlListener* listener, int32_t tag, int32_t iMinPos, int32_t iMaxPos,
                 CBitmap* handle, CBitmap* background, const CPoint& offset, int32_t style)
    : CControl(size, listener, tag, background),
      minPos(iMinPos),
      maxPos(iMaxPos),
      handle(handle),
      offset(offset),
      style(style),
      fine(false),
      fineStart(0),
      fineValue(0.0),
      step(kStep) {
  if (handle) handle->remember();
}

CSlider::~CSlider() {
  if (handle) handle->forget();
}

// Tests just the bit that belongs to the slider's own axis. kLeft and kTop are the plain direction
// and are not looked at.
bool CSlider::inverted() const { return (style & (horizontal() ? kRight : kBottom)) != 0; }

double CSlider::trackFraction() const { return inverted() ? 1.0 - normalizedValue() : normalizedValue(); }

int32_t CSlider::handleLength() const {
  if (!handle) return 0;
  return horizontal() ? handle->getWidth() : handle->getHeight();
}

// With minPos 10 and maxPos 110, a value of 0.256 gives 25.6, cut to 25, so the handle starts at
// 35. Inverted, a value of 0.25 becomes 0.75 and lands at 85.
int32_t CSlider::handlePosition() const {
  return minPos + static_cast<int32_t>(trackFraction() * (maxPos - minPos));
}

void CSlider::draw(CDrawContext* context) {
  if (background) drawBackgroundFrom(context, offset);
  if (!handle) return;
  const int32_t p = handlePosition();
  // The handle moves along one axis only; across it, it sits at the control's top or left edge.
  // offset applies to the background bitmap, not to the handle.
  const CRect where = horizontal() ? CRect(p, size.top, p + handle->getWidth(), size.top + handle->getHeight())
                                   : CRect(size.left, p, size.left + handle->getWidth(), p + handle->getHeight());
  handle->drawTransparent(context, where);
}

// Two modes share this method. Without Shift the handle is centred under the mouse: minPos 10,
// range 100, a 20 px handle and p = 69 give (69 - 10 - 10 + 1) / 100 = 0.5. With Shift the value
// moves relative to where it stood: 50 px over that range adds 50 / 1000 = 0.05.
float CSlider::valueFromMouse(const CPoint& where, unsigned modifiers, bool press) {
  // Drops a reference point left from an earlier drag, which would otherwise make a new Shift
  // press jump.
  if (press) fine = false;
  const int32_t range = maxPos - minPos;
  // An empty or reversed track has no usable scale, so the value stays and the divisions below
  // never see 0.
  if (range <= 0) return value;
  const int32_t p = axis(where);
  // t: the handle's place along the axis, 0 at iMinPos, 1 at iMaxPos.
  double t;
  if (modifiers & gui::kShift) {
    // The reference is taken once, at the first event with Shift held, so pressing Shift does not
    // move the handle by itself. Letting go of Shift clears it and returns to the absolute
    // position.
    if (!fine) {
      fine = true;
      fineStart = p;
      fineValue = trackFraction();
    }
    t = fineValue + (p - fineStart) / (range * kFineFactor);
  } else {
    fine = false;
    t = static_cast<double>(p - minPos - handleLength() / 2 + 1) / range;
  }
  // Clamping happens here and not in t, so a fine drag that overshoots an end has to travel back
  // over the excess before the value changes again.
  return valueAt(clamp01(inverted() ? 1.0 - t : t));
}

// Two notches with Shift give 0.1 * 2 / 10 = 0.02 of the range at the default step. The wheel
// counts as used even when the value already rests at its limit.
bool CSlider::onWheel(CDrawContext* context, const CPoint& where, float distance, unsigned modifiers) {
  const double notch = step * distance / ((modifiers & gui::kShift) ? kFineFactor : 1.0);
  stepValue(context, static_cast<float>(notch));
  return true;
}

// Passes a null context on to the listener, as no drawing is possible from a key event; the
// changed value leaves the control dirty for a later update. The sign depends on the key alone,
// not on an inverted style.
bool CSlider::onKeyDown(gui::Key key, unsigned modifiers) {
  double keyStep = (modifiers & gui::kShift) ? step / kFineFactor : step;
  switch (key) {
    case gui::Key::kRight:
    case gui::Key::kUp:
      break;
    case gui::Key::kLeft:
    case gui::Key::kDown:
      keyStep = -keyStep;
      break;
    default:
      return false;
  }
  stepValue(nullptr, static_cast<float>(keyStep));
  return true;
}

// Claims the release of the same four keys whose press onKeyDown uses.
bool CSlider::onKeyUp(gui::Key key, unsigned modifiers) {
  return key == gui::Key::kLeft || key == gui::Key::kRight || key == gui::Key::kUp || key == gui::Key::kDown;
}

CHorizontalSlider::CHorizontalSlider(const CRect& size, CControlListener* listener, int32_t tag, int32_t iMinPos,
                                     int32_t iMaxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
                                     int32_t style)
    : CSlider(size, listener, tag, iMinPos, iMaxPos, handle, background, offset,
              (style & ~kVertical) | kHorizontal) {}

// kHorizontal has to be cleared, not just kVertical added, because horizontal() looks at
// kHorizontal alone.
CVerticalSlider::CVerticalSlider(const CRect& size, CControlListener* listener, int32_t tag, int32_t iMinPos,
                                 int32_t iMaxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
                                 int32_t style)
    : CSlider(size, listener, tag, iMinPos, iMaxPos, handle, background, offset,
              (style & ~kHorizontal) | kVertical) {}

CVerticalSwitch::CVerticalSwitch(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                                 int32_t heightOfOneImage, int32_t iMaxPositions, CBitmap* background,
                                 const CPoint& offset)
    : CControl(size, listener, tag, background),
      heightOfOneImage(heightOfOneImage),
      maxPositions(iMaxPositions),
      offset(offset) {
  // Ctrl+click therefore goes to the first image, not to the middle as the base's 0.5 would.
  defaultValue = 0.0f;
}

// Rounds to the nearest image: with 4 positions, 0.5 gives floor(1.5 + 0.5) = 2. One position or
// fewer leaves image 0.
int32_t CVerticalSwitch::currentImage() const {
  if (maxPositions <= 1) return 0;
  const int32_t image = static_cast<int32_t>(std::floor((maxPositions - 1) * normalizedValue() + 0.5));
  return image < maxPositions - 1 ? image : maxPositions - 1;
}

void CVerticalSwitch::draw(CDrawContext* context) {
  if (!background) return;
  drawBackgroundFrom(context, CPoint(offset.x, offset.y + heightOfOneImage * currentImage()));
}

// With a height of 40 and 4 positions, y = 25 gives floor(100 / 40) = 2 and the value 2/3, which
// currentImage turns back into image 2. One px above the top gives image -1, clamped to 0. The
// 64-bit product cannot overflow.
float CVerticalSwitch::valueFromMouse(const CPoint& where, unsigned modifiers, bool press) {
  if (heightOfOneImage <= 0 || maxPositions <= 1) return value;
  // floor(y / (h / n)) in integers: floor(y * n / h).
  const int64_t image = floorDiv(static_cast<int64_t>(where.y - size.top) * maxPositions, heightOfOneImage);
  return valueAt(clamp01(static_cast<double>(image) / (maxPositions - 1)));
}

CHorizontalSwitch::CHorizontalSwitch(const CRect& size, CControlListener* listener, int32_t tag,
                                     int32_t iMaxPositions, CBitmap* background)
    : CControl(size, listener, tag, background), maxPositions(iMaxPositions) {
  defaultValue = 0.0f;
}

int32_t CHorizontalSwitch::currentImage() const {
  if (maxPositions <= 1) return 0;
  const int32_t image = static_cast<int32_t>(std::floor((maxPositions - 1) * normalizedValue() + 0.5));
  return image < maxPositions - 1 ? image : maxPositions - 1;
}

void CHorizontalSwitch::draw(CDrawContext* context) {
  if (background) drawBackgroundFrom(context, CPoint(0, size.height() * currentImage()));
}

// Divides the control's width, not the image height, into equal zones: at a width of 60 with 3
// positions, x = 59 gives floor(177 / 60) = 2 and so the top of the range.
float CHorizontalSwitch::valueFromMouse(const CPoint& where, unsigned modifiers, bool press) {
  if (size.width() <= 0 || maxPositions <= 1) return value;
  const int64_t image = floorDiv(static_cast<int64_t>(where.x - size.left) * maxPositions, size.width());
  return valueAt(clamp01(static_cast<double>(image) / (maxPositions - 1)));
}

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32_t style)
    : CControl(size, nullptr, 0, background),
      style(style),
      font(kNormalFont),
      fontColor(kWhiteCColor),
      backColor(kBlackCColor),
      frameColor(kBlackCColor),
      stringConvert(nullptr),
      fontSize(0.0f) {}

// Zeroing the buffer first means a converter that writes nothing yields an empty text; setting the
// last byte afterwards ends a text that filled the whole buffer.
void CParamDisplay::getText(char (&text)[kTextSize]) const {
  std::memset(text, 0, sizeof text);
  if (stringConvert) {
    stringConvert(value, text);
    text[kTextSize - 1] = 0;
  } else {
    gui::formatFixed2(value, text, sizeof text);
  }
}

void CParamDisplay::draw(CDrawContext* context) {
  char text[kTextSize];
  getText(text);
  drawBox(context, text);
}

void CParamDisplay::drawBox(CDrawContext* context, const char* text) {
  // A transparent box paints no ground of its own, since redraw has already had the frame draw
  // what lies behind it.
  if (!transparency) {
    if (background)
      background->draw(context, size);
    else
      context->fillRect(size, backColor);
  }
  context->frameRect(size, frameColor);
  const CRect saved = context->getClipRect();
  // One px inside the border, so a text too long for the box is cut off before it can paint over
  // the frame line.
  context->setClipRect(size.inset(1).intersection(saved));
  if (fontSize > 0)
    context->drawText(text, size, fontColor, fontSize);
  else
    context->drawString(text, size, fontColor, font);
  context->setClipRect(saved);
}

CTextEditDisplay::CTextEditDisplay(const CRect& size, CControlListener* listener, int32_t tag,
                                   CParamDisplayParse parse)
    : CParamDisplay(size), parse(parse), typing(false), typed() {
  // Set here because the CParamDisplay constructor passes a null listener and tag 0 to the base.
  this->listener = listener;
  this->tag = tag;
}

// Replaces the base's press handling, so no drag starts here. Typing begins with an empty line,
// not the current text, and value is untouched until Return.
void CTextEditDisplay::onMouseDown(CDrawContext* context, const CPoint& where, unsigned buttons,
                                   unsigned modifiers) {
  if (!(buttons & gui::kLeftButton) || !(modifiers & gui::kDoubleClick) || typing) return;
  typing = true;
  typed[0] = 0;
  setDirty();
  update(context);
}

// While typing, every key is reported as used, even one that does nothing.
bool CTextEditDisplay::onKeyDown(gui::Key key, unsigned modifiers) {
  if (!typing) return false;
  switch (key) {
    case gui::Key::kBackspace:
      gui::eraseLastCharacter(typed);
      setDirty();
      return true;
    case gui::Key::kEscape:
      stopTyping();
      return true;
    case gui::Key::kReturn: {
      float parsed = 0.0f;
      // Must run before stopTyping, which empties typed. A missing parse function or a text it
      // rejects just closes the field.
      const bool ok = parse && parse(typed, &parsed);
      stopTyping();
      if (ok) {
        gui::FrameOwner* owner = getFrame() ? getFrame()->getEditor() : nullptr;
        if (owner) owner->beginEdit(tag);
        changeValue(nullptr, clampToRange(parsed));
        if (owner) owner->endEdit(tag);
      }
      return true;
    }
    default:
      return true;  // arrows and the rest stay inside the field while typing
  }
}

bool CTextEditDisplay::onKeyUp(gui::Key key, unsigned modifiers) { return typing; }

// Characters that typeCharacter refuses are still reported as used while the field is open.
bool CTextEditDisplay::onCharacter(uint32_t character) {
  if (!typing) return false;
  if (gui::typeCharacter(typed, kMaxTyped, character)) setDirty();
  return true;
}

void CTextEditDisplay::onFocusLost() {
  if (typing) stopTyping();
}

// Discards the typed text; the redraw is asked for explicitly because value may not have changed,
// yet the read-out must replace the typed line.
void CTextEditDisplay::stopTyping() {
  typing = false;
  typed[0] = 0;
  setDirty();
}

void CTextEditDisplay::draw(CDrawContext* context) {
  if (!typing) return CParamDisplay::draw(context);
  // The typed text with a bar for the caret, on the box inverted.
  char shown[kMaxTyped + 2];
  // Fits exactly at the limit: 31 characters, the bar and the closing zero fill the 33 bytes.
  std::snprintf(shown, sizeof shown, "%s|", typed);
  const CColor font = getFontColor(), back = getBackColor();
  // drawBox takes its colours from the members, so they are swapped for this one call and put back
  // afterwards.
  setFontColor(back);
  setBackColor(font);
  drawBox(context, shown);
  setFontColor(font);
  setBackColor(back);
}

CTextLabel::CTextLabel(const CRect& size, const char* initial, float emPx, CColor fontColor, CColor backColor,
                       CTextAlign align)
    : CControl(size), text(), emPx(emPx), fontColor(fontColor), backColor(backColor), align(align) {
  setText(initial);
}

// Copies at most kMaxText characters and cuts off the rest; null gives an empty label. The text is
// not part of value, so without setDirty a change would not be noticed.
void CTextLabel::setText(const char* newText) {
  std::snprintf(text, sizeof text, "%s", newText ? newText : "");
  setDirty();
}

void CTextLabel::draw(CDrawContext* context) {
  context->fillRect(size, backColor);
  context->drawText(text, size, fontColor, emPx, align);
}

namespace gui {

// line must have room for maxLength + 1 bytes, since the closing zero moves along with each
// character. A full line stays as it is.
bool typeCharacter(char* line, size_t maxLength, uint32_t character) {
  if (character < 0x20 || character > 0xff || character == 0x7f) return false;
  const size_t n = std::strlen(line);
  if (n < maxLength) {
    line[n] = static_cast<char>(character);
    line[n + 1] = 0;
  }
  return true;
}

// One byte is one character in Latin-1, so cutting the last byte is enough; an empty line stays
// empty.
void eraseLastCharacter(char* line) {
  const size_t n = std::strlen(line);
  if (n) line[n - 1] = 0;
}

}  // namespace gui
