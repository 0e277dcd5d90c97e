#include "gui/frame.h"

#include <algorithm>

#include "gui/bitmap.h"
#include "gui/controls.h"

namespace {

// Counts the events being handled, so idle does not pump the window's
// queue from inside one of them (a host may call idle from masterIdle).
class EventScope {
 public:
  explicit EventScope(int& depth) : depth(depth) { ++depth; }
  ~EventScope() { --depth; }

 private:
  int& depth;
};

}  // namespace

CFrame::CFrame(const CRect& size, void* parentWindow, gui::FrameOwner* editor)
    : size(0, 0, std::max(size.width(), 0), std::max(size.height(), 0)),
      editor(editor),
      buffer(static_cast<size_t>(this->size.width()) * this->size.height(), 0),
      background(nullptr),
      capture(nullptr),
      captureButton(0),
      focus(nullptr),
      hover(nullptr),
      needsPaint(true),
      eventDepth(0) {
  window = gui::WindowBackend::create(parentWindow, this->size.width(), this->size.height(), this);
}

CFrame::~CFrame() {
  // The window goes first: no event may reach a control being deleted.
  window.reset();
  deleteControls();
  if (background) background->forget();
}

void CFrame::deleteControls() {
  if (capture) capture->cancelDrag();
  capture = nullptr;
  focus = nullptr;
  hover = nullptr;
  invalid = CRect();
  for (CControl* control : views) delete control;
  views.clear();
}

void CFrame::reset(const CRect& newSize) {
  // Has to precede deleteControls, which clears capture and with it the knowledge that the mouse
  // is held.
  if (capture && window) window->captureMouse(false);
  deleteControls();
  setBackground(nullptr);
  size = CRect(0, 0, std::max(newSize.width(), 0), std::max(newSize.height(), 0));
  buffer.assign(static_cast<size_t>(size.width()) * size.height(), 0);
  if (window) window->resize(size.width(), size.height());
  needsPaint = true;
}

void CFrame::setBackground(CBitmap* bitmap) {
  // The new reference is taken before the old one is dropped, so setting the same bitmap again
  // cannot release it in between.
  if (bitmap) bitmap->remember();
  if (background) background->forget();
  background = bitmap;
  needsPaint = true;
}

bool CFrame::addView(CControl* control) {
  if (!control || std::find(views.begin(), views.end(), control) != views.end()) return false;
  views.push_back(control);
  control->setFrame(this);
  needsPaint = true;
  return true;
}

CControl* CFrame::getView(int32_t index) const {
  return index >= 0 && index < getNbViews() ? views[static_cast<size_t>(index)] : nullptr;
}

uint64_t CFrame::milliseconds() const { return window ? window->milliseconds() : 0; }

CDrawContext CFrame::context() { return CDrawContext(buffer.data(), size.width(), size.height(), &strokeScratch); }

void CFrame::drawBackground(CDrawContext* context, const CRect& rect) {
  context->fillRect(rect, kBlackCColor);
  // The offset equals the rect's own corner, so the bitmap stays fixed to the window: a rect
  // starting at (40, 30) shows the bitmap from (40, 30). Where the bitmap does not reach, the
  // black fill remains.
  if (background) background->draw(context, rect, CPoint(rect.left, rect.top));
}

void CFrame::invalidRect(const CRect& rect) {
  const CRect r = rect.intersection(size);
  if (r.isEmpty()) return;
  invalid = invalid.isEmpty() ? r
                              : CRect(std::min(invalid.left, r.left), std::min(invalid.top, r.top),
                                      std::max(invalid.right, r.right), std::max(invalid.bottom, r.bottom));
}

void CFrame::repaintInvalid(CDrawContext& context) {
  const CRect r = invalid;
  invalid = CRect();
  if (r.isEmpty()) return;
  const CRect saved = context.getClipRect();
  context.setClipRect(r);
  drawBackground(&context, r);
  for (CControl* control : views)
    if (!control->getViewSize().intersection(r).isEmpty()) control->redraw(&context);
  context.setClipRect(saved);
  context.addDamage(r);
}

void CFrame::paintAll(CDrawContext& context) {
  needsPaint = false;
  invalid = CRect();
  drawBackground(&context, size);
  context.addDamage(size);
  for (CControl* control : views) control->redraw(&context);
}

void CFrame::present(CDrawContext& context) {
  for (const CRect& r : context.takeDamage())
    if (window) window->present(r.left, r.top, r.right, r.bottom);
}

void CFrame::idle() {
  if (window && eventDepth == 0) {
    // Held while pumping, so an idle call made from a handler only redraws.
    EventScope scope(eventDepth);
    window->pumpEvents();
  }
  redrawChanged();
}

void CFrame::redrawChanged() {
  CDrawContext c = context();
  if (needsPaint) {
    paintAll(c);
  } else {
    repaintInvalid(c);
    for (CControl* control : views)
      if (control->isDirty()) control->redraw(&c);
  }
  present(c);
}

void CFrame::draw() {
  needsPaint = true;
  redrawChanged();
}

gui::PixelView CFrame::pixels() {
  if (needsPaint) {
    CDrawContext c = context();
    // The damage is dropped with this context, because the caller presents the buffer itself. The
    // returned pointer holds until reset reassigns the buffer.
    paintAll(c);
  }
  return gui::PixelView{buffer.data(), size.width(), size.height()};
}

CControl* CFrame::controlAt(const CPoint& where) const {
  // Searched from the last added, which is drawn on top; controls that do not want the mouse let
  // the search go on to those beneath.
  for (auto it = views.rbegin(); it != views.rend(); ++it)
    if ((*it)->wantsMouse() && (*it)->getViewSize().pointInside(where)) return *it;
  return nullptr;
}

void CFrame::onMouseDown(int x, int y, unsigned buttons, unsigned modifiers) {
  EventScope scope(eventDepth);
  mouse = CPoint(x, y);
  if (capture) return;  // another button during a drag
  moveFocus(controlAt(mouse));
  hover = focus;
  if (!focus) return;
  capture = focus;
  // Buttons held already count with the new one; the left one is the one
  // that drags, so it wins.
  captureButton = buttons & gui::kLeftButton ? unsigned(gui::kLeftButton) : buttons & (0u - buttons);
  if (window) window->captureMouse(true);
  CDrawContext c = context();
  capture->onMouseDown(&c, mouse, buttons, modifiers);
  present(c);
}

void CFrame::onMouseMove(int x, int y, unsigned buttons, unsigned modifiers) {
  EventScope scope(eventDepth);
  mouse = CPoint(x, y);
  hover = capture ? capture : controlAt(mouse);
  if (!capture) return;
  CDrawContext c = context();
  capture->onMouseMove(&c, mouse, buttons, modifiers);
  present(c);
  if (editor && capture->isEditing()) editor->doIdleStuff();
}

void CFrame::onMouseUp(int x, int y, unsigned buttons, unsigned modifiers) {
  EventScope scope(eventDepth);
  mouse = CPoint(x, y);
  if (!capture || !(buttons & captureButton)) return;  // another button let go during a drag
  endCapture(buttons, modifiers);
}

void CFrame::onCaptureLost() {
  EventScope scope(eventDepth);
  // Treated as a release of the capturing button at the last known mouse position, so the control
  // still gets its onMouseUp.
  if (capture) endCapture(captureButton, 0);
}

void CFrame::endCapture(unsigned buttons, unsigned modifiers) {
  CControl* control = capture;
  // Cleared before the window lets go of the mouse: if that reports a lost capture at once,
  // onCaptureLost finds none and the control is not released twice.
  capture = nullptr;
  if (window) window->captureMouse(false);
  CDrawContext c = context();
  control->onMouseUp(&c, mouse, buttons, modifiers);
  present(c);
}

void CFrame::onWheel(int x, int y, float distance, unsigned modifiers) {
  mouse = CPoint(x, y);
  wheel(mouse, distance, modifiers);
}

bool CFrame::wheel(const CPoint& where, float distance, unsigned modifiers) {
  EventScope scope(eventDepth);
  CControl* control = controlAt(where);
  if (!control) return false;
  CDrawContext c = context();
  const bool used = control->onWheel(&c, where, distance, modifiers);
  present(c);
  return used;
}

bool CFrame::onKeyDown(gui::Key key, unsigned modifiers) {
  EventScope scope(eventDepth);
  // Nothing is presented here; a control left dirty by the key is drawn by the next redrawChanged.
  return focus && focus->onKeyDown(key, modifiers);
}

bool CFrame::onKeyUp(gui::Key key, unsigned modifiers) {
  EventScope scope(eventDepth);
  return focus && focus->onKeyUp(key, modifiers);
}

bool CFrame::onCharacter(uint32_t character) {
  EventScope scope(eventDepth);
  return focus && focus->onCharacter(character);
}

void CFrame::moveFocus(CControl* control) {
  CControl* previous = focus;
  // Set before the old control is told, so its onFocusLost already sees the new focus. A control
  // that keeps the focus gets no call.
  focus = control;
  if (previous && previous != control) previous->onFocusLost();
}
