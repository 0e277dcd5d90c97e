#include "orbivane_editor.h"

#include <new>
#include <thread>

#include "mappings.h"

namespace {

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

// Control origins, px in the panel. Slider and selector sizes come from
// their bitmaps.
constexpr int32_t kLfoSliderLeft = 132;
constexpr int32_t kLfoSliderTop[] = {58, 84, 123, 149, 188, 214};
constexpr ParameterIndex kLfoSliderParameter[] = {kFrequency1, kAmplitude1, kFrequency2,
                                                  kAmplitude2, kFrequency3, kAmplitude3};
constexpr int32_t kLfoDisplayLeft = 606;
constexpr int32_t kLfoDisplayTop[] = {53, 79, 119, 144, 184, 209};
constexpr int32_t kDisplayWidth = 30;   // px
constexpr int32_t kDisplayHeight = 20;  // px
constexpr int32_t kPhaseSliderLeft = 61;
constexpr int32_t kPhaseSliderTop[] = {55, 120, 185};
constexpr int32_t kSwitchLeft = 16;
constexpr int32_t kSwitchTop[] = {52, 116, 181};
constexpr int32_t kSwitchPositions = 4;
constexpr int32_t kDryWetSliderLeft = 654;
constexpr int32_t kDryWetSliderTop = 55;
constexpr int32_t kDryWetDisplayLeft = 645;
constexpr int32_t kDryWetDisplayTop = 209;
constexpr VstInt32 kLinearKnobMode = 2;

CRect sizedAt(int32_t left, int32_t top, int32_t width, int32_t height) {
  return CRect(left, top, left + width, top + height);
}

// A slider covers its track; the handle travels the track's length less its own.
CHorizontalSlider* horizontalSlider(int32_t left, int32_t top, CControlListener* listener, int32_t tag,
                                    CBitmap* handle, CBitmap* track) {
  auto* slider = new CHorizontalSlider(sizedAt(left, top, track->getWidth(), track->getHeight()), listener, tag,
                                       left, left + track->getWidth() - handle->getWidth(), handle, track,
                                       CPoint(0, 0), kLeft);
  slider->setTransparency(false);
  return slider;
}

CVerticalSlider* verticalSlider(int32_t left, int32_t top, CControlListener* listener, int32_t tag,
                                CBitmap* handle, CBitmap* track) {
  auto* slider = new CVerticalSlider(sizedAt(left, top, track->getWidth(), track->getHeight()), listener, tag, top,
                                     top + track->getHeight() - handle->getHeight(), handle, track, CPoint(0, 0),
                                     kBottom);
  slider->setTransparency(false);
  return slider;
}

// The strip holds one band per position, stacked.
CVerticalSwitch* waveformSwitch(int32_t left, int32_t top, CControlListener* listener, int32_t tag,
                                CBitmap* strip) {
  const int32_t band = strip->getHeight() / kSwitchPositions;
  auto* selector = new CVerticalSwitch(sizedAt(left, top, strip->getWidth(), band), listener, tag,
                                       kSwitchPositions, band, kSwitchPositions, strip, CPoint(0, 0));
  selector->setTransparency(false);
  return selector;
}

CParamDisplay* readOut(int32_t left, int32_t top, CParamDisplayConvert convert) {
  auto* display = new CParamDisplay(sizedAt(left, top, kDisplayWidth, kDisplayHeight), nullptr, 0);
  display->setFont(kNormalFont);
  display->setFontColor(kWhiteCColor);
  display->setBackColor(kBlackCColor);
  display->setFrameColor(kBlackCColor);
  if (convert) display->setStringConvert(convert);
  return display;
}

}  // namespace

void frequencyStringConvert(float value, char* text) {
  // Formatted from the double: rounded to float first, 0.5 would show 2.51.
  gui::formatFixed2(frequencyFromValue(value), text, CParamDisplay::kTextSize);
}

OrbivaneEditor::OrbivaneEditor(AudioEffect* effect)
    : AEffGUIEditor(effect),
      lfoSliders(),
      waveformSwitches(),
      lfoDisplays(),
      phaseSliders(),
      dryWetSlider(nullptr),
      dryWetDisplay(nullptr),
      backgroundBitmap(nullptr),
      switchBitmap(nullptr),
      trackBitmap(nullptr),
      dryWetTrackBitmap(nullptr),
      handleBitmap(nullptr),
      phaseTrackBitmap(nullptr),
      phaseHandleBitmap(nullptr),
      controlsLive(false),
      settersRunning(0) {
  // The base has registered this editor with the effect already, so no
  // exception may leave here: without memory the panel is merely empty.
  try {
    backgroundBitmap = new CBitmap(kBackgroundBitmap);
  } catch (const std::bad_alloc&) {
    backgroundBitmap = nullptr;
  }
  rect.top = 0;
  rect.left = 0;
  rect.bottom = static_cast<int16_t>(backgroundBitmap ? backgroundBitmap->getHeight() : 0);
  rect.right = static_cast<int16_t>(backgroundBitmap ? backgroundBitmap->getWidth() : 0);
}

OrbivaneEditor::~OrbivaneEditor() {
  close();
  if (backgroundBitmap) backgroundBitmap->forget();
  backgroundBitmap = nullptr;
}

bool OrbivaneEditor::open(void* ptr) {
  if (frame) close();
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
  releaseControlBitmaps();

  controlsLive.store(true);
  return true;
}

// In drawing order; each control shows the effect's value from the start.
void OrbivaneEditor::buildControls() {
  auto add = [this](CControl* control, VstInt32 index) {
    control->setValue(effect->getParameter(index));
    frame->addView(control);
  };
  for (int i = 0; i < kNumLfoSliders; ++i) {
    lfoSliders[i] = horizontalSlider(kLfoSliderLeft, kLfoSliderTop[i], this, kLfoSliderParameter[i], handleBitmap,
                                     trackBitmap);
    add(lfoSliders[i], kLfoSliderParameter[i]);
  }
  for (int i = 0; i < kNumLfoSliders; ++i) {
    const bool frequency = i % 2 == 0;
    lfoDisplays[i] = readOut(kLfoDisplayLeft, kLfoDisplayTop[i], frequency ? frequencyStringConvert : nullptr);
    add(lfoDisplays[i], kLfoSliderParameter[i]);
  }
  for (int lfo = 0; lfo < kNumLfos; ++lfo) {
    const int32_t tag = lfoParameter(lfo, kPhase1);
    phaseSliders[lfo] =
        horizontalSlider(kPhaseSliderLeft, kPhaseSliderTop[lfo], this, tag, phaseHandleBitmap, phaseTrackBitmap);
    add(phaseSliders[lfo], tag);
  }
  for (int lfo = 0; lfo < kNumLfos; ++lfo) {
    const int32_t tag = lfoParameter(lfo, kWaveform1);
    waveformSwitches[lfo] = waveformSwitch(kSwitchLeft, kSwitchTop[lfo], this, tag, switchBitmap);
    add(waveformSwitches[lfo], tag);
  }
  dryWetSlider = verticalSlider(kDryWetSliderLeft, kDryWetSliderTop, this, kDryWet, handleBitmap, dryWetTrackBitmap);
  add(dryWetSlider, kDryWet);
  dryWetDisplay = readOut(kDryWetDisplayLeft, kDryWetDisplayTop, nullptr);
  add(dryWetDisplay, kDryWet);
}

// From here on the controls alone hold the control bitmaps.
void OrbivaneEditor::releaseControlBitmaps() {
  for (CBitmap** bitmap : {&switchBitmap, &trackBitmap, &dryWetTrackBitmap, &handleBitmap, &phaseTrackBitmap,
                           &phaseHandleBitmap}) {
    if (*bitmap) (*bitmap)->forget();
    *bitmap = nullptr;
  }
}

void OrbivaneEditor::close() {
  // A setParameter that saw the controls live may still be using them.
  controlsLive.store(false);
  while (settersRunning.load() != 0) std::this_thread::yield();
  AEffGUIEditor::close();
}

// Slider or switch first, then its read-out; null where there is none.
void OrbivaneEditor::controlsOf(VstInt32 index, CControl* (&controls)[2]) const {
  if (index == kDryWet) {
    controls[0] = dryWetSlider;
    controls[1] = dryWetDisplay;
    return;
  }
  const int lfo = index / 4;
  switch (index % 4) {
    case kFrequency1:
      controls[0] = lfoSliders[2 * lfo];
      controls[1] = lfoDisplays[2 * lfo];
      break;
    case kAmplitude1:
      controls[0] = lfoSliders[2 * lfo + 1];
      controls[1] = lfoDisplays[2 * lfo + 1];
      break;
    case kWaveform1:
      controls[0] = waveformSwitches[lfo];
      break;
    default:
      controls[0] = phaseSliders[lfo];
      break;
  }
}

void OrbivaneEditor::setParameter(VstInt32 index, float value) {
  settersRunning.fetch_add(1);
  if (controlsLive.load()) {
    if (isParameter(index)) {
      CControl* controls[2] = {};
      controlsOf(index, controls);
      for (CControl* control : controls)
        if (control) control->setValue(effect->getParameter(index));
    }
    postUpdate();
  }
  settersRunning.fetch_sub(1);
}

void OrbivaneEditor::valueChanged(CDrawContext* context, CControl* control) {
  const int32_t tag = control->getTag();
  if (!isParameter(tag)) return;
  effect->setParameterAutomated(tag, control->getValue());
  if (context) control->update(context);
}
