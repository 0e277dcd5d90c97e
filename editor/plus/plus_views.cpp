/*
 * Draws the Plus editor's own controls and turns mouse and key input into their state. Setters
 * compare with what is held and mark the view dirty on a change; draw() then paints from that
 * state. Choices go out through the listener's valueChanged(), with the details stored in the
 * control beforehand, because the call carries just the control itself. The menu, the preset
 * prompt and the overlay have an empty size while they show nothing and take on a real one when
 * they appear. Positions are in window pixels, already scaled, with small distances scaled here.
 */
#include "plus_views.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "gui/frame.h"

#include "lfo.h"

namespace plusviews {
namespace {

constexpr double kTwoPi = 6.28318530717958647692;
// A picture's rectangle edges as steep as a 1 Hz LFO's 3 ms glide.
constexpr float kPictureFrequency = 1.0f;  // Hz

// Half the stroke's width in px: 0.75 at 100 %, 1.5 at 200 %, so lines thicken along with the
// controls.
float strokeHalfWidth(int scale) { return 0.75f * static_cast<float>(scale) / 100.0f; }
// The LFOs' traces behind the summed position: thinner.
float lfoTraceHalfWidth(int scale) { return 0.5f * static_cast<float>(scale) / 100.0f; }

// Rounds halves up for positive lengths, as the layout's scaled() does: 3 px at 150 % gives (450 +
// 50) / 100 = 5.
int32_t px(int32_t at100, int scale) { return (at100 * scale + 50) / 100; }

// The well with a centre line.
void drawScope(CDrawContext* context, const CRect& r) {
  context->fillRect(r, color(plustheme::kWell));
  context->frameRect(r, color(plustheme::kPanelEdge));
  const int32_t middle = r.top + r.height() / 2;
  context->fillRect(CRect(r.left + 1, middle, r.right - 1, middle + 1), color(plustheme::kGuide));
}

// A `width` px outline just inside r.
void outlineRect(CDrawContext* context, const CRect& r, CColor c, int32_t width) {
  // A thicker line is built from nested one-pixel frames, each one pixel further in, so nothing is
  // painted outside r.
  for (int32_t i = 0; i < width; ++i) context->frameRect(r.inset(i), c);
}

}  // namespace

PanelView::PanelView(const CRect& size, const CRect& bar, std::vector<Panel> panels, int scale)
    : CControl(size), bar(bar), panels(std::move(panels)), scale(scale) {}

// Paints back to front: window, the line under the bar, then each panel. The accent strip comes
// last and is two lines high, so it covers the panel's top edge.
void PanelView::draw(CDrawContext* context) {
  context->fillRect(size, color(plustheme::kWindow));
  const int32_t line = px(1, scale);
  context->fillRect(CRect(bar.left, bar.bottom - line, bar.right, bar.bottom), color(plustheme::kPanelEdge));
  for (const Panel& p : panels) {
    context->fillRect(p.box, color(plustheme::kPanel));
    outlineRect(context, p.box, color(plustheme::kPanelEdge), line);
    context->fillRect(CRect(p.box.left, p.box.top, p.box.right, p.box.top + 2 * line), p.accent);
  }
}

// Copies numCurves colours out of the caller's array, which therefore need not outlive the call;
// ShapePicture relies on this when it passes the address of its own parameter.
CurveView::CurveView(const CRect& size, int numCurves, int scale, const CColor* colors)
    : CControl(size), scale(scale), curves(static_cast<size_t>(numCurves)), colors(colors, colors + numCurves) {}

void CurveView::setCurve(int which, const LfoCurve& curve) {
  LfoCurve& c = curves[static_cast<size_t>(which)];
  // Setting the same curve again costs no repaint, so callers may repeat it freely.
  if (c.waveform == curve.waveform && c.phase == curve.phase && c.amplitude == curve.amplitude) return;
  c = curve;
  setDirty();
}

void CurveView::draw(CDrawContext* context) {
  drawScope(context, size);
  const int32_t margin = std::max(2, 3 * scale / 100);  // px kept clear inside the box
  const double left = size.left + margin, right = size.right - margin;
  // The half pixel puts the zero line in the centre of the guide's pixel row.
  const double middle = size.top + size.height() / 2 + 0.5;
  const double reach = size.height() / 2.0 - margin;
  // At least two points, or the division by n - 1 below would be by zero in a very narrow box.
  const int32_t n = std::max<int32_t>(2, static_cast<int32_t>(right - left) + 1);  // a point a pixel
  xs.resize(static_cast<size_t>(n));
  ys.resize(static_cast<size_t>(n));
  // The last curve is drawn first, so the first lies on top.
  for (size_t k = curves.size(); k-- > 0;) {
    const LfoCurve& c = curves[k];
    // The ramp uses a fixed frequency, so the picture of a rectangle keeps its edges whatever rate
    // the LFO runs at.
    const double ramp = rectangleRampHalfWidth(kPictureFrequency);
    for (int32_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / (n - 1);
      xs[static_cast<size_t>(i)] = static_cast<float>(left + t * (right - left));
      // t runs from 0 to 1 across the box, so it shows exactly one cycle, shifted by the curve's
      // phase in radians.
      const double v = lfoShape(c.waveform, kTwoPi * t + c.phase, ramp);
      // Window y grows downwards, hence the minus: positive values rise above the centre line.
      ys[static_cast<size_t>(i)] = static_cast<float>(middle - reach * c.amplitude * v);
    }
    context->strokePolyline(xs.data(), ys.data(), n, strokeHalfWidth(scale), colors[k]);
  }
}

// A CurveView with a single curve. Its base constructor takes no listener or tag, so both are set
// in the body.
ShapePicture::ShapePicture(const CRect& size, CControlListener* listener, int32_t tag, int scale, CColor color)
    : CurveView(size, 1, scale, &color), anchorX(0), anchorValue(0.0), anchorFine(false) {
  this->listener = listener;
  this->tag = tag;
}

void ShapePicture::onMouseDown(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned modifiers) {
  // A double-click puts the parameter back to its default instead of starting a drag.
  if ((buttons & gui::kLeftButton) && (modifiers & gui::kDoubleClick)) return changeValue(context, defaultValue);
  CurveView::onMouseDown(context, where, buttons, modifiers);
}

// Drags relative to an anchor, not to the absolute mouse position. The anchor is taken anew at a
// press and whenever Shift goes down or up during the drag; without that, switching between normal
// and fine steps would rescale the distance already covered and make the value jump.
float ShapePicture::valueFromMouse(const CPoint& where, unsigned modifiers, bool press) {
  const bool fine = (modifiers & gui::kShift) != 0;
  if (press || fine != anchorFine) {
    anchorX = where.x;
    anchorValue = value;
    anchorFine = fine;
    if (press) return value;  // a click alone moves nothing
  }
  // The curve moves with the mouse: right is an earlier phase.
  const double turns = static_cast<double>(where.x - anchorX) / std::max<int32_t>(1, size.width()) / (fine ? 10.0 : 1.0);
  double v = anchorValue - turns;
  // Wraps the phase into one turn: 0.1 - 0.25 = -0.15 has the floor -1 and becomes 0.85.
  v -= std::floor(v);
  // For a tiny negative v, adding 1 can round to exactly 1.0; that is the same phase as 0 and is
  // returned as such.
  return v >= 1.0 ? 0.0f : static_cast<float>(v);
}

MotionView::MotionView(const CRect& size, int positionsShown, int scale)
    : CControl(size), history(static_cast<size_t>(std::max(positionsShown, 2)) + 1, MotionPoint{}), next(0), held(0),
      scale(scale) {}

// Appends to a ring buffer: next is the slot written next and, once the ring is full, also the
// oldest point. An empty batch leaves the view undirtied.
void MotionView::push(const MotionPoint* points, int count) {
  if (count <= 0) return;
  const int capacity = static_cast<int>(history.size());
  // From a batch larger than the ring just the newest points are copied: with room for 100 and 130
  // arriving, copying starts at 30.
  for (int i = std::max(0, count - capacity); i < count; ++i) {
    history[static_cast<size_t>(next)] = points[i];
    next = (next + 1) % capacity;
  }
  held = std::min(capacity, held + count);
  setDirty();
}

MotionPoint MotionView::newestPoint() const {
  if (held == 0) return MotionPoint{};
  const int capacity = static_cast<int>(history.size());
  // The newest point lies just before next; adding capacity first keeps the index from going
  // negative when next is 0.
  return history[static_cast<size_t>((next + capacity - 1) % capacity)];
}

void MotionView::draw(CDrawContext* context) {
  drawScope(context, size);
  // At the right, an axis from L (top) to R (bottom) that the current
  // position's marker rides on; the trace runs left of it.
  const float em = 10.0f * static_cast<float>(scale) / 100.0f;
  const int32_t pad = 4 * scale / 100;
  const int32_t line = static_cast<int32_t>(em * 1.4f);
  // Used three times below: to place the axis, to limit the travel and to draw the dot. Change it
  // here and all stay in step.
  const double radius = 3.0 * scale / 100.0;  // px, the current position's dot
  const int32_t axis = size.right - pad - static_cast<int32_t>(std::ceil(radius)) - 1;
  const CRect top(axis - line, size.top + pad, axis + line, size.top + pad + line);
  const CRect bottom(axis - line, size.bottom - pad - line, axis + line, size.bottom - pad);
  context->fillRect(CRect(axis, top.bottom, axis + 1, bottom.top), color(plustheme::kGuide));
  context->drawText("L", top, color(plustheme::kTextDim), em);
  context->drawText("R", bottom, color(plustheme::kTextDim), em);
  // The axis and its letters are drawn even without history; the trace and the marker need at
  // least one point.
  if (held == 0) return;
  const double right = axis + 0.5;
  const int capacity = static_cast<int>(history.size());
  // The spacing follows the ring's full capacity, not the points held, so a young trace starts
  // short at the right and grows leftwards at an unchanging scale.
  const double step = (right - size.left - 2.0) / (capacity - 1);  // px per position
  const double middle = size.top + size.height() / 2.0;
  // The marker's whole travel lies between the two letters.
  const double reach = size.height() / 2.0 - pad - line - radius - 1.0;
  // The negated test sends NaN to -1 too, so no NaN coordinate reaches the stroke.
  auto clampPosition = [](float p) { return !(p > -1.0f) ? -1.0f : (p > 1.0f ? 1.0f : p); };
  // The points of the summed trace drawn at least a pixel of the 100 % size
  // apart, the LFOs' thinner ones two: points closer than that add nothing
  // to a trace as smooth as the LFOs' but its cost.
  const auto strideOf = [&](double px100) {
    // With points 0.4 px apart at 100 %, a spacing of 1 px needs 2.5 steps and so a stride of 3.
    // The tiny subtraction keeps a ratio a hair above a whole number, from rounding errors, from
    // being raised to the next one.
    return std::max(1, static_cast<int>(std::ceil(px100 * scale / 100.0 / step - 1e-9)));
  };
  // The points of `valueOf` `stride` apart, the newest last, into xs and ys;
  // whether any is not 0.
  const auto trace = [&](int stride, auto valueOf) {
    // Counts back from the newest point: 10 held at stride 3 give 9 / 3 + 1 = 4 points, aged 9, 6,
    // 3 and 0. The oldest points are left out when the stride does not reach them.
    const int drawn = (held - 1) / stride + 1;
    xs.resize(static_cast<size_t>(drawn));
    ys.resize(static_cast<size_t>(drawn));
    bool moves = false;
    for (int i = 0; i < drawn; ++i) {
      const int age = (drawn - 1 - i) * stride;  // 0 for the newest
      // The age is at most held - 1, hence below capacity, so the sum before the modulo cannot be
      // negative.
      const float v = valueOf(history[static_cast<size_t>((next + capacity - 1 - age) % capacity)]);
      moves = moves || v != 0.0f;
      xs[static_cast<size_t>(i)] = static_cast<float>(right - age * step);
      // Added here, unlike in CurveView: positive positions go down, towards the R.
      ys[static_cast<size_t>(i)] = static_cast<float>(middle + clampPosition(v) * reach);
    }
    return moves;
  };
  // The LFOs' terms, the last first, so that the first lies on top of them;
  // one whose terms are all 0 draws nothing.
  for (int k = kNumLfos; k-- > 0;) {
    const CColor c = color(plustheme::kLfoTrace[k]);
    // trace() fills the shared xs and ys as it answers, so each stroke has to follow its own trace
    // before the next one overwrites them.
    if (trace(strideOf(2.0), [k](const MotionPoint& p) { return p.lfo[k]; }))
      context->strokePolyline(xs.data(), ys.data(), static_cast<int32_t>(xs.size()), lfoTraceHalfWidth(scale), c);
  }
  // The result is ignored on purpose: the summed position is drawn even when it rests at 0. It
  // must also be the last trace, since the marker takes its place from the end of xs and ys.
  trace(strideOf(1.0), [](const MotionPoint& p) { return p.position; });
  context->strokePolyline(xs.data(), ys.data(), static_cast<int32_t>(xs.size()), strokeHalfWidth(scale),
                          color(plustheme::kMotion));
  // The current position: a ring in the trace colour round a dot of the
  // panels' colour, which nothing else in the well has.
  const float cx = xs.back(), cy = ys.back();
  // Two discs, each a stroke of a single point: the larger first, then the smaller over it, which
  // leaves a ring one pixel wide.
  context->strokePolyline(&cx, &cy, 1, static_cast<float>(radius + 1.0), color(plustheme::kMotion));
  context->strokePolyline(&cx, &cy, 1, static_cast<float>(radius), color(plustheme::kPanel));
}

// The handle's left edge travels from size.left to size.right less the handle's width, so the
// handle stays inside the control. The bitmap's width is read here, so handle must not be null.
AccentSlider::AccentSlider(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* handle,
                           CBitmap* track, CColor accent, const CRect& groove)
    : CHorizontalSlider(size, listener, tag, size.left, size.right - handle->getWidth(), handle, track, CPoint(0, 0),
                        kLeft),
      accent(accent),
      groove(groove),
      enabled(true) {}

void AccentSlider::setEnabled(bool on) {
  if (on == enabled) return;
  enabled = on;
  setDirty();
}

void AccentSlider::onMouseDown(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned modifiers) {
  if ((buttons & gui::kLeftButton) && (modifiers & gui::kDoubleClick)) return changeValue(context, defaultValue);
  CHorizontalSlider::onMouseDown(context, where, buttons, modifiers);
}

void AccentSlider::draw(CDrawContext* context) {
  drawBackgroundFrom(context, CPoint(0, 0));
  CBitmap* h = getHandle();
  const int32_t p = handlePosition();
  if (!enabled) return;  // the empty groove alone
  // Fills up to the handle's centre and is painted before the handle, which hides the fill's end.
  context->fillRect(CRect(groove.left, groove.top, p + h->getWidth() / 2, groove.bottom), accent);
  h->drawTransparent(context, CRect(p, size.top, p + h->getWidth(), size.top + h->getHeight()));
}

// The label is copied into the button's own buffer, cut to fit, so the caller's string may go away
// afterwards.
Button::Button(const CRect& size, CControlListener* listener, int32_t tag, const char* label, float emPx)
    : CControl(size, listener, tag), text(), emPx(emPx), lit(false), enabled(true), hovered(false), held(false),
      over(false) {
  std::snprintf(text, sizeof text, "%s", label);
}

void Button::setLit(bool on) {
  if (on != lit) lit = on, setDirty();
}
void Button::setEnabled(bool on) {
  if (on != enabled) enabled = on, setDirty();
}
void Button::setHovered(bool on) {
  if (on != hovered) hovered = on, setDirty();
}

// A press alone triggers nothing; it starts a hold that onMouseUp() settles. Other mouse buttons
// and a disabled button are ignored.
void Button::onMouseDown(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned) {
  if (!(buttons & gui::kLeftButton) || !enabled) return;
  held = over = true;
  update(context);
  setDirty();
  update(context);
}

void Button::onMouseMove(CDrawContext* context, const CPoint& where, unsigned, unsigned) {
  // Acts just when the mouse crosses the button's border during a hold. Leaving shows the button
  // released and coming back shows it pressed again.
  if (!held || over == size.pointInside(where)) return;
  over = !over;
  setDirty();
  update(context);
}

// Releasing outside the button cancels the click. The listener is told last, once the hold is over
// and the released face has been updated.
void Button::onMouseUp(CDrawContext* context, const CPoint& where, unsigned, unsigned) {
  if (!held) return;
  held = false;
  const bool clicked = size.pointInside(where);
  setDirty();
  update(context);
  if (clicked && listener) listener->valueChanged(context, this);
}

namespace {

// A preset bar button's face: dim text when disabled, else lit, held or hovered.
void drawButtonFace(CDrawContext* context, const CRect& r, const char* text, float emPx, bool enabled, bool lit,
                    bool held, bool hovered) {
  plustheme::Rgb face = plustheme::kCell, ink = plustheme::kText;
  // The order sets the priority: disabled beats lit, lit beats held, held beats hover. A lit
  // button therefore keeps its lit face while it is pressed.
  if (!enabled) {
    ink = plustheme::kTextDisabled;
  } else if (lit) {
    face = plustheme::kLit, ink = plustheme::kTextOnLit;
  } else if (held) {
    face = plustheme::kCellPressed;
  } else if (hovered) {
    face = plustheme::kCellHover;
  }
  context->fillRect(r, color(face));
  context->drawText(text, r, color(ink), emPx);
}

}  // namespace

void Button::draw(CDrawContext* context) { drawButtonFace(context, size, text, emPx, enabled, lit, held && over, hovered); }

ProgramName::ProgramName(const CRect& size, CControlListener* listener, int32_t tag, float emPx, int scale)
    : CControl(size, listener, tag), name(), text(), typed(), emPx(emPx), scale(scale), typing(false),
      renaming(false) {}

// Keeps the name twice: inside the numbered text that is displayed, such as "3  Wide", and alone
// as the starting text for a rename. Comparing the composed text notices a change of number as
// well as of name.
void ProgramName::setProgram(int number, const char* newName) {
  char shown[sizeof text];
  std::snprintf(shown, sizeof shown, "%d  %.*s", number, kMaxName, newName);
  if (std::strcmp(shown, text) == 0) return;
  std::snprintf(name, sizeof name, "%s", newName);
  std::memcpy(text, shown, sizeof text);
  setDirty();
}

// One listener call serves two requests, told apart by the renaming flag: false asks for the menu,
// true delivers a typed name. A double-click opens the field with the present name in it; a single
// click while typing leaves the typing as it is.
void ProgramName::onMouseDown(CDrawContext* context, const CPoint&, unsigned buttons, unsigned modifiers) {
  if (!(buttons & gui::kLeftButton)) return;
  if (modifiers & gui::kDoubleClick) {
    typing = true;
    std::snprintf(typed, sizeof typed, "%s", name);
  } else if (!typing) {
    renaming = false;
    if (listener) listener->valueChanged(context, this);  // the menu
  }
  setDirty();
  update(context);
}

bool ProgramName::onKeyDown(gui::Key key, unsigned) {
  if (!typing) return false;
  if (key == gui::Key::kReturn) {
    typing = false;
    // Set just for the length of the call, so that the listener can tell a finished name from a
    // click. The displayed name is not changed here; that takes a call of setProgram().
    renaming = true;
    setDirty();
    // A key press brings no drawing context, hence the null; a listener has to cope with it.
    if (listener) listener->valueChanged(nullptr, this);
    renaming = false;
  } else if (key == gui::Key::kEscape) {
    typing = false;
    setDirty();
  } else if (key == gui::Key::kBackspace) {
    gui::eraseLastCharacter(typed);
    setDirty();
  }
  // While a name is typed every key counts as used, including those that do nothing here.
  return true;
}

bool ProgramName::onKeyUp(gui::Key, unsigned) { return typing; }

bool ProgramName::onCharacter(uint32_t c) {
  if (!typing) return false;
  // A character that is not taken still counts as used, but needs no repaint.
  if (gui::typeCharacter(typed, kMaxName, c)) setDirty();
  return true;
}

// Losing the focus drops the typed text, as Escape does, and the listener hears nothing.
void ProgramName::onFocusLost() {
  if (typing) typing = false, setDirty();
}

void ProgramName::draw(CDrawContext* context) {
  context->fillRect(size, color(typing ? plustheme::kLit : plustheme::kCell));
  const int32_t pad = px(8, scale);
  const CRect inside(size.left + pad, size.top, size.right - pad, size.bottom);
  if (typing) {
    // Room for the longest name, the caret bar and the closing zero.
    char shown[kMaxName + 2];
    std::snprintf(shown, sizeof shown, "%s|", typed);
    context->drawText(shown, inside, color(plustheme::kTextOnLit), emPx, CTextAlign::kLeft);
    return;
  }
  context->drawText(text, inside, color(plustheme::kText), emPx, CTextAlign::kLeft);
  // A small chevron at the right: the menu.
  const float cx = static_cast<float>(size.right - pad) - 4.0f * scale / 100.0f, cy = size.top + size.height() / 2.0f;
  const float d = 3.0f * scale / 100.0f;
  const float xs[3] = {cx - d, cx, cx + d}, ys[3] = {cy - d / 2, cy + d / 2, cy - d / 2};
  context->strokePolyline(xs, ys, 3, 0.6f * scale / 100.0f, color(plustheme::kTextDim));
}

// Starts closed, with an empty size. rows starts at 1 because itemRect() divides by it.
Menu::Menu(const CRect& anchor, const CRect& window, CControlListener* listener, int32_t tag, int32_t rowHeight,
           float emPx)
    : CControl(CRect(), listener, tag), anchor(anchor), window(window), rowHeight(rowHeight), rows(1), emPx(emPx),
      current(-1), lit(-1), choice(-1) {}

// The 2 px are the top and bottom border. With the window ending at 420, the anchor at 34 and rows
// of 18 px, (420 - 34 - 2) / 18 gives 21 rows. One row is the least, however little room there is.
int32_t Menu::rowsFit() const { return std::max<int32_t>(1, (window.bottom - anchor.top - 2) / rowHeight); }

int Menu::capacity() const {
  // Rows times the columns that fit across the window: 758 / 212 gives 3 columns, so 21 rows make
  // room for 63 items.
  return static_cast<int>(rowsFit() * std::max<int32_t>(1, (window.width() - 2) / anchor.width()));
}

// Lays the items out in columns as wide as the anchor, filled from top to bottom. Items beyond
// capacity() are dropped, and an earlier hover or choice is forgotten.
void Menu::open(const std::vector<Item>& newItems, int currentItem) {
  items = newItems;
  if (static_cast<int>(items.size()) > capacity()) items.resize(static_cast<size_t>(capacity()));
  current = currentItem;
  lit = -1;
  choice = -1;
  const int32_t n = static_cast<int32_t>(items.size());
  rows = std::min(n, rowsFit());
  // Rounds up, so that a part-filled column counts: 50 items in 21 rows need (50 + 20) / 21 = 3
  // columns.
  const int32_t columns = (n + rows - 1) / std::max<int32_t>(rows, 1);
  const int32_t width = anchor.width() * columns;
  // Starts at the anchor but moves left when the columns would pass the window's right edge: three
  // columns of 212 px in a 760 px window start at 760 - 1 - 636 = 123 instead of 312. The left
  // edge wins if both cannot hold.
  const int32_t left = std::max(window.left + 1, std::min(anchor.left, window.right - 1 - width));
  covered = CRect(left, anchor.top, left + width, anchor.top + rowHeight * rows + 2);
  size = covered;
  setDirty();
}

// The size becomes empty, while covered keeps the rectangle the menu last filled.
void Menu::close() {
  items.clear();
  size = CRect();
  setDirty(false);
}

CRect Menu::itemRect(int i) const {
  // Items run down each column first: with 21 rows, item 25 stands in column 1, row 4. itemAt()
  // does the reverse, so the two must change together.
  const int32_t column = i / rows, row = i % rows;
  const int32_t left = covered.left + column * anchor.width();
  return CRect(left + 1, covered.top + 1 + rowHeight * row, left + anchor.width() - 1,
               covered.top + 1 + rowHeight * (row + 1));
}

int Menu::itemAt(const CPoint& where) const {
  if (!isOpen() || !covered.pointInside(where)) return -1;
  const int32_t row = (where.y - covered.top - 1) / rowHeight, column = (where.x - covered.left) / anchor.width();
  // Catches the bottom border, where the division gives a row just past the last.
  if (row < 0 || row >= rows) return -1;
  const int i = static_cast<int>(column * rows + row);
  // The last column may be shorter than the others, so a point inside the menu can still lie below
  // its final item.
  return i >= 0 && i < static_cast<int>(items.size()) ? i : -1;
}

void Menu::track(const CPoint& where) {
  int i = itemAt(where);
  // A disabled item counts as no item, so it does not light up under the mouse.
  if (i >= 0 && !items[static_cast<size_t>(i)].enabled) i = -1;
  if (i != lit) lit = i, setDirty();
}

// Chooses on the press, not on the release. The index is stored before the listener is called,
// which reads it from the menu; the menu does not close itself here.
void Menu::onMouseDown(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned) {
  if (!(buttons & gui::kLeftButton)) return;
  const int i = itemAt(where);
  if (i < 0 || !items[static_cast<size_t>(i)].enabled) return;
  choice = i;
  if (listener) listener->valueChanged(context, this);
}

void Menu::draw(CDrawContext* context) {
  if (!isOpen()) return;
  context->fillRect(covered, color(plustheme::kCell));
  context->frameRect(covered, color(plustheme::kHover));
  for (int32_t x = covered.left + anchor.width(); x < covered.right - 1; x += anchor.width())
    context->fillRect(CRect(x, covered.top, x + 1, covered.bottom), color(plustheme::kHover));
  for (size_t i = 0; i < items.size(); ++i) {
    const CRect row = itemRect(static_cast<int>(i));
    const bool on = static_cast<int>(i) == lit;
    if (on) context->fillRect(row, color(plustheme::kLit));
    if (items[i].separatorAbove) context->fillRect(CRect(row.left, row.top, row.right, row.top + 1), color(plustheme::kHover));
    // Disabled is tested first, so such an item keeps its dim text whatever else applies.
    const plustheme::Rgb ink = !items[i].enabled ? plustheme::kTextDisabled
                               : on               ? plustheme::kTextOnLit
                                                  : plustheme::kText;
    const CRect inside(row.left + rowHeight / 2, row.top, row.right - rowHeight / 2, row.bottom);
    // The current program: a bar in the lit colour at the left.
    if (static_cast<int>(i) == current)
      context->fillRect(CRect(row.left, row.top, row.left + rowHeight / 6, row.bottom), color(plustheme::kLit));
    context->drawText(items[i].text, inside, color(ink), emPx, CTextAlign::kLeft);
  }
}

PresetPrompt::PresetPrompt(const CRect& box, CControlListener* listener, int32_t tag, float emPx, int scale)
    : CControl(CRect(), listener, tag), box(box), emPx(emPx), scale(scale), shown(Mode::kHidden), line(),
      given(kNoAnswer), lit(-1), held(-1) {}

// Enters a mode from a fresh state: no answer given, no button lit or held. A name to edit is cut
// to kMaxName, the limit typing keeps to, while other texts may fill the whole line. Hiding takes
// the same path with an empty size.
void PresetPrompt::show(Mode mode, const char* text) {
  shown = mode;
  if (mode == Mode::kNaming)
    std::snprintf(line, sizeof line, "%.*s", kMaxName, text);
  else
    std::snprintf(line, sizeof line, "%s", text);
  given = kNoAnswer;
  lit = held = -1;
  size = mode == Mode::kHidden ? CRect() : box;
  setDirty(mode != Mode::kHidden);
}

void PresetPrompt::hide() { show(Mode::kHidden, ""); }

CRect PresetPrompt::buttonRect(int which) const {
  // A button the mode does not have gets an empty rectangle, by which draw() leaves it out.
  if (shown == Mode::kHidden || (shown == Mode::kMessage && which != 0)) return CRect();
  // From the right: Cancel, then the accepting button; a message's OK at the right.
  const int32_t width = px(64, scale), gap = px(4, scale);
  // Button 0 accepts and sits in slot 1, button 1 cancels and sits in slot 0 at the right edge.
  // With box.right at 748 and 100 %, Cancel spans 684 to 748 and the accepting button 616 to 680.
  const int slot = shown == Mode::kMessage ? 0 : 1 - which;
  const int32_t right = box.right - slot * (width + gap);
  return CRect(right - width, box.top, right, box.bottom);
}

int PresetPrompt::buttonAt(const CPoint& where) const {
  for (int which = 0; which < 2; ++which)
    if (buttonRect(which).pointInside(where)) return which;
  return -1;
}

void PresetPrompt::track(const CPoint& where) {
  const int at = buttonAt(where);
  if (at != lit) lit = at, setDirty();
}

// Stores the answer before the call so the listener can read it. The prompt stays up until show()
// or hide() is called.
void PresetPrompt::tell(int answer) {
  given = answer;
  if (listener) listener->valueChanged(nullptr, this);
}

void PresetPrompt::onMouseDown(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned) {
  if (!(buttons & gui::kLeftButton)) return;
  // Becomes -1 when the press misses both buttons, so a later release over one does not trigger
  // it.
  held = buttonAt(where);
  setDirty();
  update(context);
}

void PresetPrompt::onMouseUp(CDrawContext* context, const CPoint& where, unsigned, unsigned) {
  // Remembered before held is cleared, since the button has to be drawn released before the answer
  // goes out.
  const int pressed = held;
  held = -1;
  setDirty();
  update(context);
  // Press and release must hit the same button; sliding from Cancel to the accepting button
  // answers nothing.
  if (pressed >= 0 && buttonAt(where) == pressed) tell(pressed == 0 ? kAccept : kCancel);
  // A message goes with a click anywhere on it.
  else if (shown == Mode::kMessage && box.pointInside(where)) tell(kAccept);
}

bool PresetPrompt::onKeyDown(gui::Key key, unsigned) {
  if (shown == Mode::kHidden) return false;
  if (key == gui::Key::kEscape) {
    // A message has nothing to refuse, so Escape acknowledges it just as Return does.
    tell(shown == Mode::kMessage ? kAccept : kCancel);
  } else if (key == gui::Key::kReturn) {
    // A replace is only ever clicked.
    if (shown != Mode::kConfirm) tell(kAccept);
  } else if (key == gui::Key::kBackspace && shown == Mode::kNaming) {
    gui::eraseLastCharacter(line);
    setDirty();
  }
  // Every key is taken while the prompt shows, even when it does nothing.
  return true;
}

bool PresetPrompt::onCharacter(uint32_t c) {
  if (shown == Mode::kHidden) return false;
  if (shown == Mode::kNaming && gui::typeCharacter(line, kMaxName, c)) setDirty();
  return true;
}

void PresetPrompt::onFocusLost() {
  // Losing the focus cancels in each visible mode, a message included, though Escape accepts a
  // message.
  if (shown != Mode::kHidden) tell(kCancel);
}

void PresetPrompt::draw(CDrawContext* context) {
  if (shown == Mode::kHidden) return;
  context->fillRect(box, color(plustheme::kWindow));
  const int32_t pad = px(8, scale);
  const CRect accept = buttonRect(0), cancel = buttonRect(1);
  // The accepting button is the leftmost one in each mode, so the text may run up to it less the
  // padding.
  const int32_t textRight = accept.left - pad;
  if (shown == Mode::kNaming) {
    const char* label = "Save as";
    // The field starts after the label's measured width, so another wording or font size moves it
    // along.
    const int32_t labelWidth = CDrawContext::getTextWidth(label, emPx);
    context->drawText(label, CRect(box.left, box.top, box.left + labelWidth, box.bottom), color(plustheme::kTextDim),
                      emPx, CTextAlign::kLeft);
    const CRect field(box.left + labelWidth + pad, box.top, textRight, box.bottom);
    context->fillRect(field, color(plustheme::kLit));
    char typed[sizeof line + 2];
    std::snprintf(typed, sizeof typed, "%s|", line);
    context->drawText(typed, CRect(field.left + pad, field.top, field.right - pad, field.bottom),
                      color(plustheme::kTextOnLit), emPx, CTextAlign::kLeft);
  } else {
    context->drawText(line, CRect(box.left, box.top, textRight, box.bottom), color(plustheme::kText), emPx,
                      CTextAlign::kLeft);
  }
  const char* acceptText = shown == Mode::kNaming ? "Save" : shown == Mode::kConfirm ? "Replace" : "OK";
  drawButtonFace(context, accept, acceptText, emPx, true, false, held == 0, lit == 0);
  if (!cancel.isEmpty()) drawButtonFace(context, cancel, "Cancel", emPx, true, false, held == 1, lit == 1);
}

Overlay::Overlay(const CRect& window, int scale, float emPx)
    : CControl(CRect()), window(window), scale(scale), emPx(emPx), tip() {}

// Changes one of the three boxes and refits the view around all that are visible. The old box is
// invalidated first: the new size may no longer cover it, and its picture would stay on the
// screen.
void Overlay::move(CRect& box, const CRect& to) {
  if (box == to) return;
  if (CFrame* f = getFrame()) f->invalidRect(box);
  box = to;
  // The view covers whatever it shows.
  CRect all;
  for (const CRect* r : {&tipBox, &hoverBox, &focusBox}) {
    if (r->isEmpty()) continue;
    all = all.isEmpty() ? *r
                        : CRect(std::min(all.left, r->left), std::min(all.top, r->top), std::max(all.right, r->right),
                                std::max(all.bottom, r->bottom));
  }
  size = all;
  setDirty();
}

void Overlay::showTip(const CRect& control, const char* text) {
  CRect to;
  if (control.isEmpty() || !text || !*text) {
    tip[0] = 0;
  } else {
    const bool changed = std::strcmp(text, tip) != 0;
    std::snprintf(tip, sizeof tip, "%s", text);
    const int32_t pad = px(6, scale), height = px(18, scale), gap = px(3, scale);
    // Measured from the stored copy, after any cut, so the box fits the text that is drawn.
    const int32_t width = CDrawContext::getTextWidth(tip, emPx) + 2 * pad;
    int32_t left = std::min(control.left, window.right - width - gap);
    // Applied after the right-hand limit, so a tip wider than the window keeps its beginning in
    // view.
    left = std::max(left, window.left + gap);
    int32_t top = control.top - height - gap;
    if (top < window.top + gap) top = control.bottom + gap;  // no room above: below
    to = CRect(left, top, left + width, top + height);
    // move() returns early for an unchanged box, so a new text that happens to need the same box
    // has to mark the view dirty itself.
    if (changed && to == tipBox) setDirty();
  }
  move(tipBox, to);
}

void Overlay::outline(const CRect& hovered, const CRect& focused) {
  // The negative inset below grows the rectangle, which puts the outline just outside the control
  // instead of over it.
  const int32_t out = px(2, scale);
  move(hoverBox, hovered.isEmpty() ? CRect() : hovered.inset(-out));
  move(focusBox, focused.isEmpty() ? CRect() : focused.inset(-out));
}

void Overlay::draw(CDrawContext* context) {
  const int32_t line = px(1, scale);
  // When the hovered control also has the focus, the focus outline alone is drawn. The tip comes
  // last and covers both outlines.
  if (!hoverBox.isEmpty() && hoverBox != focusBox) outlineRect(context, hoverBox, color(plustheme::kHover), line);
  if (!focusBox.isEmpty()) outlineRect(context, focusBox, color(plustheme::kFocus), line);
  if (!tipBox.isEmpty()) {
    context->fillRect(tipBox, color(plustheme::kCellPressed));
    outlineRect(context, tipBox, color(plustheme::kHover), line);
    context->drawText(tip, tipBox, color(plustheme::kText), emPx);
  }
}

namespace {

// The callback receives a text and a place for the value but no kind, so each kind gets a function
// of its own with the kind compiled in.
template <ReadOutKind kind>
bool parseAs(const char* text, float* value) {
  return parseReadOut(kind, text, value);
}

CParamDisplayParse parserOf(ReadOutKind kind) {
  switch (kind) {
    case ReadOutKind::kRate: return parseAs<ReadOutKind::kRate>;
    case ReadOutKind::kSync: return parseAs<ReadOutKind::kSync>;
    case ReadOutKind::kAmplitude: return parseAs<ReadOutKind::kAmplitude>;
    case ReadOutKind::kPhase: return parseAs<ReadOutKind::kPhase>;
    case ReadOutKind::kDepth: return parseAs<ReadOutKind::kDepth>;
    case ReadOutKind::kSmoothing: return parseAs<ReadOutKind::kSmoothing>;
    case ReadOutKind::kDryWet: return parseAs<ReadOutKind::kDryWet>;
    case ReadOutKind::kCrossover: return parseAs<ReadOutKind::kCrossover>;
    case ReadOutKind::kMaxDelay: return parseAs<ReadOutKind::kMaxDelay>;
    case ReadOutKind::kHold: return parseAs<ReadOutKind::kHold>;
  }
  // Reached just by a value outside the enum; each kind listed above has a parser.
  return nullptr;
}

}  // namespace

ReadOut::ReadOut(const CRect& size, CControlListener* listener, int32_t tag, ReadOutKind kind, float emPx)
    : CTextEditDisplay(size, listener, tag, parserOf(kind)), kind(kind), syncValue(0.0f) {
  setFontSize(emPx);
  setFontColor(color(plustheme::kText));
  setBackColor(color(plustheme::kCell));
  // The frame has the same colour as the background, so the box shows no border.
  setFrameColor(color(plustheme::kCell));
}

void ReadOut::setSyncValue(float value) {
  if (value == syncValue) return;
  syncValue = value;
  // The sync value affects the text of a rate alone; other kinds store it without a repaint.
  if (kind == ReadOutKind::kRate) setDirty();
}

void ReadOut::text(char (&out)[kReadOutTextSize]) const { readOutText(kind, getValue(), syncValue, out); }

void ReadOut::draw(CDrawContext* context) {
  // During typing the base class draws the text being entered; otherwise the text is formatted
  // afresh from the value at each draw, so no stored copy can go stale.
  if (isTyping()) return CTextEditDisplay::draw(context);
  char shown[kReadOutTextSize];
  text(shown);
  drawBox(context, shown);
}

}  // namespace plusviews
