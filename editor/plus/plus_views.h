// The Plus editor's drawn views: the panel behind everything, the picture of
// one LFO's shape, the three LFO curves and the motion display.
//
// Threads: UI thread only; the editor feeds them from its idle.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/toolkit.h"
#include "plus_readouts.h"

namespace plusviews {

constexpr CColor kRed = {233, 30, 37};  // the classic skin's red
constexpr CColor kGrid = {70, 70, 70};
constexpr CColor kDim = {150, 150, 150};
constexpr CColor kCurveColors[3] = {{255, 255, 255}, {240, 72, 78}, {160, 160, 160}};

// White surround, black title bar, red field.
class PanelView : public CControl {
 public:
  PanelView(const CRect& size, const CRect& titleBar, const CRect& field);
  void draw(CDrawContext* context) override;
  bool wantsMouse() const override { return false; }

 private:
  CRect titleBar, field;
};

// One LFO, or all three, drawn over one cycle each in a black box.
struct LfoCurve {
  int waveform = 0;        // Waveform
  double phase = 0.0;      // rad
  double amplitude = 1.0;  // 0..1 of the box's half height
};

class CurveView : public CControl {
 public:
  // `scale`: the editor's size in percent, for stroke widths.
  CurveView(const CRect& size, int numCurves, int scale);
  // Marks the view for redrawing if the curve changed.
  void setCurve(int which, const LfoCurve& curve);
  const LfoCurve& getCurve(int which) const { return curves[which]; }
  void draw(CDrawContext* context) override;
  bool wantsMouse() const override { return false; }

 private:
  std::vector<LfoCurve> curves;
  int scale;
  std::vector<float> xs, ys;
};

// The pan position over the last few seconds, newest at the right, with the
// current position marked; left at the top.
class MotionView : public CControl {
 public:
  // `positionsShown`: how many positions span the width.
  MotionView(const CRect& size, int positionsShown, int scale);
  // Appends positions (-1 .. +1), oldest first, and marks the view.
  void push(const float* positions, int count);
  int positionsHeld() const { return held; }
  float newest() const;
  void draw(CDrawContext* context) override;
  bool wantsMouse() const override { return false; }

 private:
  std::vector<float> history;  // a ring of positionsShown + 1
  int next;
  int held;
  int scale;
  std::vector<float> xs, ys;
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
  ReadOutKind getKind() const { return kind; }
  void draw(CDrawContext* context) override;

 private:
  ReadOutKind kind;
  float syncValue;
};

}  // namespace plusviews
