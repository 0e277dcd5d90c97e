// The mono check and the correlation meter: one self-contained view that the
// editor places beside the motion display and polls from its idle. The
// switch is the editor's alone (the effect plays L + R while it is on); it is
// no parameter and never enters the saved state.
//
// Threads: UI thread only.
#pragma once

#include "gui/toolkit.h"
#include "plus_services.h"
#include "plus_layout.h"

namespace plusviews {

// Where it sits at 100 %: under the motion display, in the Motion panel.
constexpr pluslayout::Box kMetersBox = pluslayout::kMeters;

class MonoCheckMeter : public CControl {
 public:
  MonoCheckMeter(const CRect& size, PlusServices* link, int scale);
  // Takes the effect's newest correlation; marks the view when it shows otherwise.
  void poll();
  void draw(CDrawContext* context) override;
  // A click on the switch turns it over.
  void onMouseDown(CDrawContext* context, const CPoint& where, unsigned buttons, unsigned modifiers) override;

 private:
  PlusServices* link;
  int scale;
  CRect button, readout, bar;
  float shown;  // -1 .. +1, to the hundredth drawn
  bool on;
};

}  // namespace plusviews
