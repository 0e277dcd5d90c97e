/*
 * Shows a mono switch and a correlation meter as one control whose picture depends on two cached
 * values, the correlation rounded to a hundredth and the switch state. poll() fetches both from
 * the services and marks the view dirty when either differs; draw() paints from the cache without
 * asking the services. A click writes the switch through the services and redraws at once. A null
 * link is allowed: the meter then rests at 0 and ignores clicks.
 */
#include "plus_meters.h"

#include <cmath>
#include <cstdio>

#include "plus_views.h"

namespace plusviews {

namespace {

using pluslayout::scaled;
using pluslayout::scaledEm;

// The hundredth a correlation shows as, within -1 .. +1 (NaN as 0).
float hundredths(float c) {
  // The negated comparison also catches NaN, which fails every ordering test; c == c then tells a
  // real value at or below -1 from NaN.
  if (!(c > -1.0f)) return c == c ? -1.0f : 0.0f;
  if (c > 1.0f) return 1.0f;
  return std::round(c * 100.0f) / 100.0f;
}

}  // namespace

MonoCheckMeter::MonoCheckMeter(const CRect& size, PlusServices* link, int scale)
    : CControl(size), link(link), scale(scale), shown(0.0f), on(link && link->monoCheck()) {
  setReportsGestures(false);
  const int32_t row = scaled(16, scale), gap = scaled(4, scale);
  button = CRect(size.left, size.top, size.left + scaled(88, scale), size.top + row);
  readout = CRect(button.right + gap, size.top, size.right, size.top + row);
  bar = CRect(size.left, size.top + row + gap, size.right, size.bottom);
}

void MonoCheckMeter::poll() {
  const float c = hundredths(link ? link->correlation() : 0.0f);
  const bool nowOn = link && link->monoCheck();
  // Both sides are already rounded, so jitter smaller than the text can show causes no repaint.
  if (c == shown && nowOn == on) return;
  shown = c;
  on = nowOn;
  setDirty();
}

void MonoCheckMeter::draw(CDrawContext* context) {
  const float em = scaledEm(11.0f, scale);
  context->fillRect(size, color(plustheme::kPanel));
  context->fillRect(button, color(on ? plustheme::kLit : plustheme::kCell));
  context->drawText("Mono Check", button, color(on ? plustheme::kTextOnLit : plustheme::kText), em);
  char text[32];
  std::snprintf(text, sizeof text, "Correlation %+.2f", static_cast<double>(shown));
  context->drawText(text, readout, color(plustheme::kText), em, CTextAlign::kRight);
  // -1 at the left, +1 at the right; the bar grows from 0 to the value.
  context->fillRect(bar, color(plustheme::kWell));
  const int32_t inner = bar.width() - 2;
  const int32_t middle = bar.left + 1 + inner / 2;
  // Maps -1 .. +1 onto the inner width: with inner = 342, a value of 0.5 gives 0.75 * 342 = 256.5,
  // rounded to 257 px from the inner left edge, while the middle lies at 171.
  const int32_t at = bar.left + 1 + static_cast<int32_t>(std::lround((shown + 1.0f) * 0.5f * inner));
  const CRect fill = at >= middle ? CRect(middle, bar.top + 2, at, bar.bottom - 2) : CRect(at, bar.top + 2, middle, bar.bottom - 2);
  context->fillRect(fill, color(shown < 0.0f ? plustheme::kOutOfPhase : plustheme::kOutputAccent));
  context->fillRect(CRect(middle, bar.top + 1, middle + 1, bar.bottom - 1), color(plustheme::kGuide));
}

void MonoCheckMeter::onMouseDown(CDrawContext* context, const CPoint& where, unsigned, unsigned) {
  if (!link || !button.pointInside(where)) return;
  link->setMonoCheck(!link->monoCheck());
  // Read back instead of assumed, so the picture shows the state the services really hold.
  on = link->monoCheck();
  redraw(context);
}

}  // namespace plusviews
