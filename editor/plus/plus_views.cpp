/*
 * Draws the editor's panel, its LFO curves, the motion display and the read-outs. The setters only
 * store what they are given and mark the control dirty; draw later works out the whole picture
 * from that stored state. Curves and motion trace share the same scope background and the same
 * stroke width, and both fill point buffers that are kept as members between draws. The read-outs
 * leave formatting and parsing to readOutText and parseReadOut, and typing to their base class.
 */
#include "plus_views.h"

#include <algorithm>
#include <cmath>

#include "lfo.h"

namespace plusviews {
namespace {

constexpr double kTwoPi = 6.28318530717958647692;
// A picture's rectangle edges as steep as a 1 Hz LFO's 3 ms glide.
constexpr float kPictureFrequency = 1.0f;  // Hz

// Gives 0.75 px at 100 %, 1.125 at 150 % and 1.5 at 200 %, so lines thicken with the window.
float strokeHalfWidth(int scale) { return 0.75f * static_cast<float>(scale) / 100.0f; }

// The box, a centre line and, a quarter in from each end, faint guides.
void drawScope(CDrawContext* context, const CRect& r) {
  context->fillRect(r, kBlackCColor);
  const int32_t middle = r.top + r.height() / 2;
  context->fillRect(CRect(r.left + 1, middle, r.right - 1, middle + 1), kGrid);
}

}  // namespace

PanelView::PanelView(const CRect& size, const CRect& titleBar, const CRect& field)
    : CControl(size), titleBar(titleBar), field(field) {}

void PanelView::draw(CDrawContext* context) {
  // White goes first over the whole panel; the two boxes then cover their parts of it and leave
  // the surround.
  context->fillRect(size, kWhiteCColor);
  context->fillRect(titleBar, kBlackCColor);
  context->fillRect(field, kRed);
}

CurveView::CurveView(const CRect& size, int numCurves, int scale)
    : CControl(size), curves(static_cast<size_t>(numCurves)), scale(scale) {}

void CurveView::setCurve(int which, const LfoCurve& curve) {
  LfoCurve& c = curves[static_cast<size_t>(which)];
  // An unchanged curve leaves the control clean, so a caller may pass the current values again and
  // again without causing a redraw.
  if (c.waveform == curve.waveform && c.phase == curve.phase && c.amplitude == curve.amplitude) return;
  c = curve;
  setDirty();
}

void CurveView::draw(CDrawContext* context) {
  drawScope(context, size);
  const int32_t margin = std::max(2, 3 * scale / 100);  // px kept clear inside the box
  const double left = size.left + margin, right = size.right - margin;
  // The same integer halving as in drawScope, plus half a pixel, puts zero on the centre of the
  // grid line's row.
  const double middle = size.top + size.height() / 2 + 0.5;
  const double reach = size.height() / 2.0 - margin;
  // Two points per pixel of width: a view 84 px wide at 100 % has 78 px inside its margins and
  // gets 156 points. The minimum of 2 keeps n - 1 below from being zero.
  const int32_t n = std::max<int32_t>(2, static_cast<int32_t>(right - left) * 2);
  xs.resize(static_cast<size_t>(n));
  ys.resize(static_cast<size_t>(n));
  // The last curve is drawn first, so the first lies on top.
  for (size_t k = curves.size(); k-- > 0;) {
    const LfoCurve& c = curves[k];
    const double ramp = rectangleRampHalfWidth(kPictureFrequency);
    for (int32_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / (n - 1);
      xs[static_cast<size_t>(i)] = static_cast<float>(left + t * (right - left));
      const double v = lfoShape(c.waveform, kTwoPi * t + c.phase, ramp);
      // y grows downwards, so the minus draws positive values above the middle.
      ys[static_cast<size_t>(i)] = static_cast<float>(middle - reach * c.amplitude * v);
    }
    const CColor color = curves.size() == 1 ? kWhiteCColor : kCurveColors[k % 3];
    context->strokePolyline(xs.data(), ys.data(), n, strokeHalfWidth(scale), color);
  }
}

// One entry more than positionsShown, because that many steps need one more point: 100 steps join
// 101 positions.
MotionView::MotionView(const CRect& size, int positionsShown, int scale)
    : CControl(size), history(static_cast<size_t>(std::max(positionsShown, 2)) + 1, 0.0f), next(0), held(0),
      scale(scale) {}

void MotionView::push(const float* positions, int count) {
  if (count <= 0) return;
  const int capacity = static_cast<int>(history.size());
  // Only the newest positions that fit are copied: with room for 5 and 8 arriving, i starts at 3.
  for (int i = std::max(0, count - capacity); i < count; ++i) {
    history[static_cast<size_t>(next)] = positions[i];
    next = (next + 1) % capacity;
  }
  held = std::min(capacity, held + count);
  setDirty();
}

float MotionView::newest() const {
  if (held == 0) return 0.0f;
  const int capacity = static_cast<int>(history.size());
  // next is the slot to be written next, so the newest is one before it; adding capacity first
  // keeps the operand from going negative when next is 0.
  return history[static_cast<size_t>((next + capacity - 1) % capacity)];
}

void MotionView::draw(CDrawContext* context) {
  drawScope(context, size);
  // At the right, an axis from L (top) to R (bottom) that the current
  // position's marker rides on; the trace runs left of it.
  const float em = 10.0f * static_cast<float>(scale) / 100.0f;
  const int32_t pad = 4 * scale / 100;
  const int32_t line = static_cast<int32_t>(em * 1.4f);
  const double radius = 3.0 * scale / 100.0;  // px, the current position's dot
  // Leaves room for the dot and its ring, which is 1 px wider than the radius. At 100 % the axis
  // lies 8 px in from the right edge.
  const int32_t axis = size.right - pad - static_cast<int32_t>(std::ceil(radius)) - 1;
  const CRect top(axis - line, size.top + pad, axis + line, size.top + pad + line);
  const CRect bottom(axis - line, size.bottom - pad - line, axis + line, size.bottom - pad);
  context->fillRect(CRect(axis, top.bottom, axis + 1, bottom.top), kGrid);
  context->drawText("L", top, kDim, em);
  context->drawText("R", bottom, kDim, em);
  // An empty history still shows the box, axis and letters; leaving here also keeps xs.back()
  // below from being called on an empty vector.
  if (held == 0) return;
  const double right = axis + 0.5;
  const int capacity = static_cast<int>(history.size());
  // Spaced for a full history, whose oldest position then lands 2 px inside the left edge; a
  // shorter one keeps this spacing and starts further right.
  const double step = (right - size.left - 2.0) / (capacity - 1);  // px per position
  const double middle = size.top + size.height() / 2.0;
  // The marker's whole travel lies between the two letters.
  const double reach = size.height() / 2.0 - pad - line - radius - 1.0;
  // The negated test also catches NaN, which becomes -1, so each point gets a usable coordinate.
  auto clampPosition = [](float p) { return !(p > -1.0f) ? -1.0f : (p > 1.0f ? 1.0f : p); };
  xs.resize(static_cast<size_t>(held));
  ys.resize(static_cast<size_t>(held));
  for (int i = 0; i < held; ++i) {
    const int age = held - 1 - i;  // 0 for the newest
    // Walks from oldest to newest. With capacity 5, all held and next at 2, age 4 reads slot 2,
    // the oldest, and age 0 reads slot 1.
    const float p = clampPosition(history[static_cast<size_t>((next + capacity - 1 - age) % capacity)]);
    xs[static_cast<size_t>(i)] = static_cast<float>(right - age * step);
    // Plus here, unlike in the curves: +1 is hard right and has to go down towards the R.
    ys[static_cast<size_t>(i)] = static_cast<float>(middle + p * reach);
  }
  context->strokePolyline(xs.data(), ys.data(), held, strokeHalfWidth(scale), kWhiteCColor);
  // The current position: a red dot with a white ring.
  const float cx = xs.back(), cy = ys.back();
  // The white disc must come first, since the red one covers all but its outer pixel.
  context->strokePolyline(&cx, &cy, 1, static_cast<float>(radius + 1.0), kWhiteCColor);
  context->strokePolyline(&cx, &cy, 1, static_cast<float>(radius), kRed);
}

namespace {

// The parser's signature has no room for a kind, so each kind gets a function of its own with the
// kind built in.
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
  }
  return nullptr;
}

}  // namespace

// The kind passed to parserOf is the argument, not the member, which isn't set yet while the base
// is being constructed.
ReadOut::ReadOut(const CRect& size, CControlListener* listener, int32_t tag, ReadOutKind kind, float emPx)
    : CTextEditDisplay(size, listener, tag, parserOf(kind)), kind(kind), syncValue(0.0f) {
  setFontSize(emPx);
  setFontColor(kWhiteCColor);
  setBackColor(kBlackCColor);
  setFrameColor(kBlackCColor);
}

void ReadOut::setSyncValue(float value) {
  if (value == syncValue) return;
  syncValue = value;
  // Only a rate's text depends on the sync value; other kinds store it without a redraw.
  if (kind == ReadOutKind::kRate) setDirty();
}

void ReadOut::text(char (&out)[kReadOutTextSize]) const { readOutText(kind, getValue(), syncValue, out); }

void ReadOut::draw(CDrawContext* context) {
  // While the user types, the base class draws the entry; otherwise the formatted value would
  // cover it.
  if (isTyping()) return CTextEditDisplay::draw(context);
  char shown[kReadOutTextSize];
  text(shown);
  drawBox(context, shown);
}

}  // namespace plusviews
