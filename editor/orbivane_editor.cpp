/*
 * Runs the classic panel: it turns the layout table into toolkit controls and ties each one to a
 * parameter of the link. The background bitmap lives as long as the editor, since its size is the
 * panel's size before a window exists; the other bitmaps are loaded at open and handed over to the
 * controls. A user's move goes out through valueChanged, and a host's change comes in through
 * setParameter at idle. Both end in the same loop over the table, so a slider and its read-out
 * stay together.
 */
#include "orbivane_editor.h"

#include <new>

#include "classic_ui.h"
#include "mappings.h"

namespace {

// The same IDs as ORBIVANE_SKIN_BITMAPS in the layout header; an ID that changes there has to
// change here too.
enum BitmapResource : int32_t {
  kTrackBitmap = 101,
  kHandleBitmap = 102,
  kPhaseTrackBitmap = 103,
  kBackgroundBitmap = 104,
  kDryWetTrackBitmap = 105,
  kSwitchBitmap = 106,
  kPhaseHandleBitmap = 108,
};

constexpr CColor kHandleKey = {255, 0, 255};  // absent from the handle, so it is drawn whole

using editorlayout::Kind;
using editorlayout::kWaveformPositions;

constexpr int32_t kLinearKnobMode = 2;

CRect sizedAt(int32_t left, int32_t top, int32_t width, int32_t height) {
  return CRect(left, top, left + width, top + height);
}

// A slider covers its track; the handle travels the track's length less its own.
CHorizontalSlider* horizontalSlider(int32_t left, int32_t top, CControlListener* listener, int32_t tag,
                                    CBitmap* handle, CBitmap* track) {
  // The two positions after the tag are the handle's limits: a 400 px track at left 132 with a 20
  // px handle lets it travel from 132 to 132 + 400 - 20 = 512.
  auto* slider = new CHorizontalSlider(sizedAt(left, top, track->getWidth(), track->getHeight()), listener, tag,
                                       left, left + track->getWidth() - handle->getWidth(), handle, track,
                                       CPoint(0, 0), kLeft);
  slider->setTransparency(false);
  return slider;
}

CVerticalSlider* verticalSlider(int32_t left, int32_t top, CControlListener* listener, int32_t tag,
                                CBitmap* handle, CBitmap* track) {
  // As for the horizontal slider, but the limits run down the track's height and kBottom replaces
  // kLeft.
  auto* slider = new CVerticalSlider(sizedAt(left, top, track->getWidth(), track->getHeight()), listener, tag, top,
                                     top + track->getHeight() - handle->getHeight(), handle, track, CPoint(0, 0),
                                     kBottom);
  slider->setTransparency(false);
  return slider;
}

// The strip holds one band per position, stacked.
CVerticalSwitch* waveformSwitch(int32_t left, int32_t top, CControlListener* listener, int32_t tag,
                                CBitmap* strip) {
  // The control is one band high while the strip is four: a strip of 120 px gives a switch of 30
  // px.
  const int32_t band = strip->getHeight() / kWaveformPositions;
  auto* selector = new CVerticalSwitch(sizedAt(left, top, strip->getWidth(), band), listener, tag,
                                       kWaveformPositions, band, kWaveformPositions, strip, CPoint(0, 0));
  selector->setTransparency(false);
  return selector;
}

CParamDisplay* readOut(int32_t left, int32_t top, CParamDisplayConvert convert) {
  // No listener and tag 0: a read-out reports nothing. It is found by its row in the layout table,
  // not by its tag.
  auto* display = new CParamDisplay(
      sizedAt(left, top, editorlayout::kReadOutWidth, editorlayout::kReadOutHeight), nullptr, 0);
  display->setFont(kNormalFont);
  display->setFontColor(kWhiteCColor);
  display->setBackColor(kBlackCColor);
  display->setFrameColor(kBlackCColor);
  // Without a converter the display keeps the toolkit's own number format.
  if (convert) display->setStringConvert(convert);
  return display;
}

}  // namespace

// `text` must hold CParamDisplay::kTextSize characters.
void frequencyStringConvert(float value, char* text) {
  // Formatted from the double: rounded to float first, 0.5 would show 2.51.
  gui::formatFixed2(frequencyFromValue(value), text, CParamDisplay::kTextSize);
}

OrbivaneEditor::OrbivaneEditor(contract::EditorLink* link)
    : AEffGUIEditor(link, kNumParams),
      views(),
      backgroundBitmap(nullptr),
      switchBitmap(nullptr),
      trackBitmap(nullptr),
      dryWetTrackBitmap(nullptr),
      handleBitmap(nullptr),
      phaseTrackBitmap(nullptr),
      phaseHandleBitmap(nullptr) {
  // No exception leaves here: without memory the panel is merely empty.
  try {
    // Loaded here and not in open, because a host may ask for the size before it opens the window.
    backgroundBitmap = new CBitmap(kBackgroundBitmap);
  } catch (const std::bad_alloc&) {
    backgroundBitmap = nullptr;
  }
  rect = CRect(0, 0, backgroundBitmap ? backgroundBitmap->getWidth() : 0,
               backgroundBitmap ? backgroundBitmap->getHeight() : 0);
}

OrbivaneEditor::~OrbivaneEditor() {
  // The frame goes first, as it was given the background bitmap that is released next.
  close();
  if (backgroundBitmap) backgroundBitmap->forget();
  backgroundBitmap = nullptr;
}

bool OrbivaneEditor::open(void* ptr) {
  if (frame) close();
  // Must come before the controls read their values: a change that arrives after the mailbox is
  // emptied stays in it and is applied at the next idle, whereas emptying it later could drop a
  // change no control had seen.
  AEffGUIEditor::open(ptr);

  switchBitmap = new CBitmap(kSwitchBitmap);
  trackBitmap = new CBitmap(kTrackBitmap);
  dryWetTrackBitmap = new CBitmap(kDryWetTrackBitmap);
  handleBitmap = new CBitmap(kHandleBitmap);
  handleBitmap->setTransparentColor(kHandleKey);
  phaseTrackBitmap = new CBitmap(kPhaseTrackBitmap);
  phaseHandleBitmap = new CBitmap(kPhaseHandleBitmap);
  phaseHandleBitmap->setTransparentColor(kWhiteCColor);

  frame = new CFrame(CRect(0, 0, rect.right, rect.bottom), ptr, this);
  frame->setBackground(backgroundBitmap);
  buildControls();
  setKnobMode(kLinearKnobMode);
  // Only after buildControls, which hands these bitmaps to the controls.
  releaseControlBitmaps();
  return true;
}

// In the table's order, which is the drawing order; each control shows the
// instance's value from the start.
void OrbivaneEditor::buildControls() {
  // views[i] belongs to row i, which setParameter relies on. The control is used as soon as it is
  // made, so a new Kind needs its case in makeControl.
  for (int i = 0; i < editorlayout::kNumRows; ++i) {
    views[i] = makeControl(editorlayout::kRows[i]);
    views[i]->setValue(link->parameter(editorlayout::kRows[i].parameter));
    frame->addView(views[i]);
  }
}

CControl* OrbivaneEditor::makeControl(const editorlayout::Row& row) {
  switch (row.kind) {
    case Kind::kLfoSlider:
      return horizontalSlider(row.left, row.top, this, row.parameter, handleBitmap, trackBitmap);
    case Kind::kReadOut:
      return readOut(row.left, row.top, row.text == editorlayout::Text::kFrequency ? frequencyStringConvert : nullptr);
    case Kind::kPhaseSlider:
      return horizontalSlider(row.left, row.top, this, row.parameter, phaseHandleBitmap, phaseTrackBitmap);
    case Kind::kWaveformSwitch:
      return waveformSwitch(row.left, row.top, this, row.parameter, switchBitmap);
    case Kind::kDryWetSlider:
      return verticalSlider(row.left, row.top, this, row.parameter, handleBitmap, dryWetTrackBitmap);
  }
  return nullptr;
}

// From here on the controls alone hold the control bitmaps.
void OrbivaneEditor::releaseControlBitmaps() {
  // Goes through the addresses of the members so that each is also set to null; the next open
  // loads them anew.
  for (CBitmap** bitmap : {&switchBitmap, &trackBitmap, &dryWetTrackBitmap, &handleBitmap, &phaseTrackBitmap,
                           &phaseHandleBitmap}) {
    if (*bitmap) (*bitmap)->forget();
    *bitmap = nullptr;
  }
}

void OrbivaneEditor::close() { AEffGUIEditor::close(); }

// Reads the value from the link again instead of using the argument, and sets each row with this
// index: kDryWet, for example, moves its slider and its read-out. Without a frame the pointers in
// views may be stale, hence the early return.
void OrbivaneEditor::setParameter(int32_t index, float value) {
  if (!frame) return;
  if (isParameter(index))
    for (int i = 0; i < editorlayout::kNumRows; ++i)
      if (editorlayout::kRows[i].parameter == index) views[i]->setValue(link->parameter(index));
  postUpdate();
}

// The controls of the index follow at once, as they would from the mailbox
// at the next idle: the read-out keeps up with a drag.
void OrbivaneEditor::valueChanged(CDrawContext* context, CControl* control) {
  // The edit goes out first and the controls are then set from what the link returns, so they show
  // the value the instance holds.
  const int32_t tag = control->getTag();
  if (!isParameter(tag)) return;
  link->performEdit(tag, control->getValue());
  setParameter(tag, link->parameter(tag));
  if (context) control->update(context);
}

namespace {

// Returns null without a link, as the controls read their values through it unconditionally, and
// null too if the editor's own allocation fails.
contract::Editor* createClassicEditor(contract::EditorLink* link, contract::Instance*, double) {
  return link ? new (std::nothrow) OrbivaneEditor(link) : nullptr;
}

}  // namespace

const contract::EditionUi kClassicUi = {createClassicEditor};
