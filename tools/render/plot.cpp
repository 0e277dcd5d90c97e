/*
 * Collects pan and gain values frame by frame into a bounded number of columns and draws them as
 * an SVG picture with two panels over one time axis. PlotRecorder keeps a minimum and maximum per
 * column and, when its columns run out, merges them in pairs, so memory stays bounded however long
 * the render is. plotSvg() then reads the finished recorder: it fits each panel's value range
 * first, because grid and curves are both scaled by it, and writes the elements in painting order,
 * background first.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "render.h"

namespace render {

namespace {

PlotRecorder::Range merged(PlotRecorder::Range a, PlotRecorder::Range b) {
  return {std::min(a.min, b.min), std::max(a.max, b.max)};
}

// A NaN leaves a range of numbers as it was: comparisons with it are false, and std::min and
// std::max then return their first argument.
void extend(PlotRecorder::Range* range, float value) {
  range->min = std::min(range->min, value);
  range->max = std::max(range->max, value);
}

// One decimal is a tenth of a pixel. A value that is not finite becomes 0.0, so that "nan" or
// "inf" never gets into a coordinate.
std::string number(double value) {
  if (!std::isfinite(value)) value = 0.0;
  char text[32];
  std::snprintf(text, sizeof(text), "%.1f", value);
  return text;
}

// Ticks come from repeated addition, so the one at zero can be off by rounding and would otherwise
// be labelled with something like 1e-17.
std::string tickText(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", std::fabs(value) < 1e-9 ? 0.0 : value);
  return text;
}

std::string escaped(const std::string& text) {
  std::string result;
  for (char c : text) {
    switch (c) {
      case '&': result += "&amp;"; break;
      case '<': result += "&lt;"; break;
      case '>': result += "&gt;"; break;
      case '"': result += "&quot;"; break;
      default:
        // Control characters are dropped, as XML 1.0 forbids nearly all of them. The cast keeps
        // UTF-8 bytes from 0x80 up, which are negative where char is signed.
        if (static_cast<unsigned char>(c) >= 0x20) result += c;
    }
  }
  return result;
}

// Spacing of about `count` ticks over `span`: 1, 2 or 5 times a power of ten.
double tickStep(double span, int count) {
  // The span must be above 0 for the logarithm. 30 s in 8 ticks gives rough 3.75 and power 1, so
  // the step is 5.
  const double rough = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= rough) return m * power;
  // Reached when rough lies above 5 times the power: 60 s in 8 ticks gives 7.5, so the step is 10.
  return 10.0 * power;
}

constexpr int kWidth = 960, kHeight = 600;  // px
constexpr int kLeft = 80, kRight = 150;     // px of margin beside the panels
// 960 - 80 - 150 = 730 px for the time axis, shared by both panels.
constexpr int kPlotWidth = kWidth - kLeft - kRight;
constexpr int kPanelHeight = 190;  // px

struct Panel {
  int top;  // px
  double low, high;
  const char* axis;

  // SVG's y grows downward, so high maps to the top edge: for -1 to 1 at top 70, the value 1 gives
  // 70, 0 gives 165 and -1 gives 260. high must exceed low.
  double y(double value) const { return top + (high - value) / (high - low) * kPanelHeight; }
};

struct Curve {
  // A pointer to member picks pan, left or right out of a column, so polyline() and fit() need no
  // case for each curve.
  PlotRecorder::Range PlotRecorder::Column::*range;
  const char* colour;
  const char* label;
};

// A column whose values spread out is drawn as a vertical stroke from the
// nearer extreme to the farther one, so a merged column keeps its peaks.
std::string polyline(const PlotRecorder& recorder, double seconds, double sampleRate, const Panel& panel,
                     const Curve& curve) {
  std::string points;
  const auto& columns = recorder.columns();
  double last = 0.0;
  for (size_t i = 0; i < columns.size(); ++i) {
    const PlotRecorder::Range r = columns[i].*curve.range;
    // The time at which the column starts; the last column may hold fewer frames than the others.
    const double time = static_cast<double>(i) * recorder.framesPerColumn() / sampleRate;  // s
    const std::string x = number(kLeft + time / seconds * kPlotWidth);
    // With the pen at 0.4, a column of 0.5 to 0.9 is drawn upward and leaves it at 0.9; a next
    // column of 0.3 to 0.8 is then drawn downward from 0.8.
    const bool rising = i == 0 || std::fabs(last - r.min) <= std::fabs(last - r.max);
    const float first = rising ? r.min : r.max, second = rising ? r.max : r.min;
    points += x + "," + number(panel.y(first)) + " ";
    // A column with a single value needs one point, not two equal ones.
    if (second != first) points += x + "," + number(panel.y(second)) + " ";
    last = second;
  }
  if (!points.empty()) points.pop_back();
  return "<polyline fill=\"none\" stroke=\"" + std::string(curve.colour) +
         "\" stroke-width=\"1.5\" stroke-linejoin=\"round\" points=\"" + points + "\"/>\n";
}

std::string panelFrame(const Panel& panel, double seconds, bool timeLabels) {
  std::string svg;
  const int bottom = panel.top + kPanelHeight;
  const double yStep = tickStep(panel.high - panel.low, 4);
  // Starts at the lowest multiple of the step inside the panel. The small slack keeps the top tick
  // when the added steps overshoot by rounding; -1 to 1 gives five ticks, 0.5 apart.
  for (double v = std::ceil(panel.low / yStep) * yStep; v <= panel.high + 1e-9; v += yStep) {
    const std::string y = number(panel.y(v));
    svg += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + y + "\" x2=\"" + std::to_string(kLeft + kPlotWidth) +
           "\" y2=\"" + y + "\" stroke=\"#dddddd\"/>\n";
    svg += "<text x=\"" + std::to_string(kLeft - 8) + "\" y=\"" + y +
           "\" text-anchor=\"end\" dominant-baseline=\"middle\">" + tickText(v) + "</text>\n";
  }
  const double xStep = tickStep(seconds, 8);
  // Here the slack is relative, so it grows with the length of the render as the rounding of the
  // sum does.
  for (double t = 0.0; t <= seconds * (1.0 + 1e-9); t += xStep) {
    const std::string x = number(kLeft + t / seconds * kPlotWidth);
    svg += "<line x1=\"" + x + "\" y1=\"" + std::to_string(bottom) + "\" x2=\"" + x + "\" y2=\"" +
           std::to_string(bottom + 5) + "\" stroke=\"#333333\"/>\n";
    // Both panels get tick marks, but only the one asked to gets the numbers below them.
    if (timeLabels)
      svg += "<text x=\"" + x + "\" y=\"" + std::to_string(bottom + 20) + "\" text-anchor=\"middle\">" +
             tickText(t) + "</text>\n";
  }
  svg += "<rect x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(panel.top) + "\" width=\"" +
         std::to_string(kPlotWidth) + "\" height=\"" + std::to_string(kPanelHeight) +
         "\" fill=\"none\" stroke=\"#333333\"/>\n";
  const int middle = panel.top + kPanelHeight / 2;
  svg += "<text transform=\"translate(22," + std::to_string(middle) +
         ") rotate(-90)\" text-anchor=\"middle\">" + std::string(panel.axis) + "</text>\n";
  return svg;
}

std::string legend(const Panel& panel, const Curve* curves, int count) {
  std::string svg;
  for (int i = 0; i < count; ++i) {
    const int x = kLeft + kPlotWidth + 16, y = panel.top + 14 + 22 * i;
    svg += "<line x1=\"" + std::to_string(x) + "\" y1=\"" + std::to_string(y) + "\" x2=\"" + std::to_string(x + 24) +
           "\" y2=\"" + std::to_string(y) + "\" stroke=\"" + curves[i].colour + "\" stroke-width=\"2\"/>\n";
    svg += "<text x=\"" + std::to_string(x + 30) + "\" y=\"" + std::to_string(y) +
           "\" dominant-baseline=\"middle\">" + curves[i].label + "</text>\n";
  }
  return svg;
}

// The panel's value range: `low` to `high`, widened to whatever the curves reach.
void fit(Panel* panel, const PlotRecorder& recorder, const Curve* curves, int count) {
  for (const auto& column : recorder.columns())
    for (int i = 0; i < count; ++i) {
      const PlotRecorder::Range r = column.*curves[i].range;
      // Widens in steps of 0.5: a minimum of -1.2 lowers the bound to -1.5, a maximum of 2.1
      // raises it to 2.5. Infinite or NaN extremes are skipped, as they would spoil the scale for
      // the whole panel.
      if (std::isfinite(r.min)) panel->low = std::min(panel->low, std::floor(r.min * 2.0) / 2.0);
      if (std::isfinite(r.max)) panel->high = std::max(panel->high, std::ceil(r.max * 2.0) / 2.0);
    }
}

}  // namespace

// Rounded down to an even number, at least 2 (801 becomes 800, 0 becomes 2), so that halve() finds
// a partner for each column.
PlotRecorder::PlotRecorder(size_t maxColumns) : maxColumns_(std::max<size_t>(2, maxColumns & ~size_t{1})) {}

void PlotRecorder::add(float pan, float leftGain, float rightGain) {
  ++frames_;
  if (columns_.empty() || filled_ == framesPerColumn_) {
    // With room for 4 columns of one frame each, the fifth frame merges them into 2 columns of two
    // frames and then opens a third.
    if (columns_.size() == maxColumns_) halve();
    columns_.push_back({{pan, pan}, {leftGain, leftGain}, {rightGain, rightGain}});
    filled_ = 1;
    return;
  }
  Column& column = columns_.back();
  extend(&column.pan, pan);
  extend(&column.left, leftGain);
  extend(&column.right, rightGain);
  ++filled_;
}

// Called only when every column is full, so each pair covers equal time. Working in place is sound
// because column i is written after 2i and 2i + 1 are read, and later steps read only beyond it.
void PlotRecorder::halve() {
  for (size_t i = 0; i < columns_.size() / 2; ++i) {
    const Column& a = columns_[2 * i];
    const Column& b = columns_[2 * i + 1];
    columns_[i] = {merged(a.pan, b.pan), merged(a.left, b.left), merged(a.right, b.right)};
  }
  columns_.resize(columns_.size() / 2);
  framesPerColumn_ *= 2;
  // The last merged column is full as well, so the next frame has to open a new one.
  filled_ = framesPerColumn_;
}

std::string plotSvg(const PlotRecorder& recorder, double sampleRate, const PlotLabels& labels) {
  // An empty recording gets a 1-second axis, since seconds is a divisor and goes into the
  // logarithm in tickStep().
  const double seconds = recorder.frames() > 0 ? static_cast<double>(recorder.frames()) / sampleRate : 1.0;
  static const Curve kPan[] = {{&PlotRecorder::Column::pan, "#6a3d9a", "pan position"}};
  static const Curve kGains[] = {{&PlotRecorder::Column::left, "#1f77b4", "left gain"},
                                 {&PlotRecorder::Column::right, "#d62728", "right gain"}};
  // The usual ranges, which fit() can only widen; zero therefore stays inside both panels.
  Panel pan{70, -1.0, 1.0, "pan position"};
  Panel gains{70 + kPanelHeight + 60, 0.0, 2.0, "gain (output / input)"};
  fit(&pan, recorder, kPan, 1);
  fit(&gains, recorder, kGains, 2);

  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) + "\" height=\"" +
      std::to_string(kHeight) + "\" viewBox=\"0 0 " + std::to_string(kWidth) + " " + std::to_string(kHeight) +
      "\" font-family=\"Liberation Sans, Arial, sans-serif\" font-size=\"13\" fill=\"#222222\">\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  svg += "<text x=\"" + std::to_string(kLeft) + "\" y=\"28\" font-size=\"17\" font-weight=\"bold\">" +
         escaped(labels.title) + "</text>\n";
  svg += "<text x=\"" + std::to_string(kLeft) + "\" y=\"50\">" + escaped(labels.subtitle) + "</text>\n";
  // SVG paints in document order, so the frames and grid lines come before the curves that must
  // lie over them.
  svg += panelFrame(pan, seconds, false);
  svg += panelFrame(gains, seconds, true);
  const std::string zero = number(pan.y(0.0));
  svg += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + zero + "\" x2=\"" + std::to_string(kLeft + kPlotWidth) +
         "\" y2=\"" + zero + "\" stroke=\"#999999\"/>\n";
  // Positive pan means the right gain is the larger one, as GainProbes computes it, so "right"
  // stands at the top.
  svg += "<text x=\"" + std::to_string(kLeft + 6) + "\" y=\"" + std::to_string(pan.top + 15) +
         "\" fill=\"#888888\">right</text>\n";
  svg += "<text x=\"" + std::to_string(kLeft + 6) + "\" y=\"" + std::to_string(pan.top + kPanelHeight - 7) +
         "\" fill=\"#888888\">left</text>\n";
  svg += polyline(recorder, seconds, sampleRate, pan, kPan[0]);
  for (const Curve& c : kGains) svg += polyline(recorder, seconds, sampleRate, gains, c);
  svg += legend(pan, kPan, 1);
  svg += legend(gains, kGains, 2);
  svg += "<text x=\"" + std::to_string(kLeft + kPlotWidth / 2) + "\" y=\"" + std::to_string(kHeight - 36) +
         "\" text-anchor=\"middle\">time (s)</text>\n";
  svg += "</svg>\n";
  return svg;
}

}  // namespace render
