#include "orbivane_plus_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "lfo.h"
#include "mappings.h"

using namespace pluslayout;

namespace {

constexpr CColor kHandleKey = {255, 0, 255};  // absent from the handle, so it is drawn whole
constexpr CColor kLabelColor = kBlackCColor;
constexpr int kMaxMotionPositions = 4096;  // the display's history, at most

const char* const kLfoSliderLabels[4] = {"Rate", "Sync", "Amplitude", "Phase"};
const char* const kGlobalSliderLabels[3] = {"Depth", "Smoothing", "Dry/Wet"};
constexpr int kGlobalSliderParameter[3] = {kDepth, kSmoothing, kDryWet};
const char* const kLfoNames[kNumLfos] = {"LFO 1", "LFO 2", "LFO 3"};

// The parameter of LFO `lfo`'s slider row `row` (Rate, Sync, Amplitude, Phase).
int lfoSliderParameter(int lfo, int row) {
  switch (row) {
    case 0: return lfoParameter(lfo, kFrequency1);
    case 1: return syncParameter(lfo);
    case 2: return lfoParameter(lfo, kAmplitude1);
    default: return lfoParameter(lfo, kPhase1);
  }
}

CRect rectOf(const Box& box, int percent, int32_t dy = 0) {
  const Box b = scaled(Box{box.left, box.top + dy, box.width, box.height}, percent);
  return CRect(b.left, b.top, b.left + b.width, b.top + b.height);
}

}  // namespace

OrbivanePlusEditor::OrbivanePlusEditor(AudioEffect* effect, PlusEditorLink* link)
    : AEffGUIEditor(effect),
      link(link),
      builtScaleIndex(kDefaultScaleIndex),
      shapes(),
      curves(nullptr),
      motion(nullptr),
      meters(nullptr),
      programLabel(nullptr),
      sizeSwitch(nullptr),
      shownProgram(-1),
      shownProgramName(),
      motionCursor(0),
      lastMotionFrame(0),
      motionPolled(false),
      changedParameters(0) {
  updateRect();
}

OrbivanePlusEditor::~OrbivanePlusEditor() { close(); }

int OrbivanePlusEditor::currentScaleIndex() {
  const int index = link ? scaleIndexOf(link->editorScale()) : kDefaultScaleIndex;
  return index < 0 ? kDefaultScaleIndex : index;
}

void OrbivanePlusEditor::updateRect() {
  const int percent = kScalePercent[currentScaleIndex()];
  rect.top = 0;
  rect.left = 0;
  rect.bottom = static_cast<int16_t>(scaled(kHeight, percent));
  rect.right = static_cast<int16_t>(scaled(kWidth, percent));
}

bool OrbivanePlusEditor::getRect(ERect** r) {
  updateRect();
  return AEffGUIEditor::getRect(r);
}

bool OrbivanePlusEditor::open(void* ptr) {
  if (frame) close();
  AEffGUIEditor::open(ptr);
  build(ptr);
  return true;
}

void OrbivanePlusEditor::close() {
  const bool wasOpen = frame != nullptr;
  AEffGUIEditor::close();
  forgetControls();
  // The listen switch lasts while it can be seen.
  if (link && wasOpen) {
    link->setMonoCheck(false);
    link->setMetering(false);
  }
}

void OrbivanePlusEditor::forgetControls() {
  for (std::vector<CControl*>& controls : parameterControls) controls.clear();
  std::fill(std::begin(shapes), std::end(shapes), nullptr);
  curves = nullptr;
  motion = nullptr;
  meters = nullptr;
  programLabel = nullptr;
  sizeSwitch = nullptr;
}

void OrbivanePlusEditor::addParameterControl(int index, CControl* control) {
  control->setDefaultValue(kPlusParameters[index].defaultValue);
  parameterControls[index].push_back(control);
  frame->addView(control);
}

void OrbivanePlusEditor::build(void* parent) {
  builtScaleIndex = currentScaleIndex();
  const int p = kScalePercent[builtScaleIndex];
  updateRect();
  // Changes from here on reach the controls at the next idle.
  changedParameters.store(0);
  // A rebuild keeps the window, which a host may hold on to.
  if (frame) {
    frame->reset(CRect(0, 0, rect.right, rect.bottom));
  } else {
    frame = new CFrame(CRect(0, 0, rect.right, rect.bottom), parent, this);
  }

  CBitmap* bitmaps[kNumPieces];
  for (int piece = 0; piece < kNumPieces; ++piece)
    bitmaps[piece] = new CBitmap(bitmapId(builtScaleIndex, static_cast<Piece>(piece)));
  CBitmap* handle = bitmaps[kHandlePiece];
  handle->setTransparentColor(kHandleKey);

  const float labelEm = scaledEm(kLabelEm, p);
  const float readOutEm = scaledEm(kReadOutEm, p);
  auto label = [&](const Box& box, int32_t dy, const char* text) {
    frame->addView(new CTextLabel(rectOf(box, p, dy), text, labelEm, kLabelColor, plusviews::kRed));
  };
  auto slider = [&](const Box& track, int32_t dy, int index, CBitmap* trackBitmap) {
    const CRect r = rectOf(track, p, dy);
    const CRect size(r.left, r.top, r.left + trackBitmap->getWidth(), r.top + trackBitmap->getHeight());
    auto* s = new CHorizontalSlider(size, this, index, size.left, size.right - handle->getWidth(), handle,
                                    trackBitmap, CPoint(0, 0), kLeft);
    const int choices = kPlusParameters[index].choiceCount;
    if (choices > 1) s->setStep(1.0 / (choices - 1));
    addParameterControl(index, s);
  };
  auto readOut = [&](const Box& box, int32_t dy, int index) {
    ReadOutKind kind = ReadOutKind::kAmplitude;
    readOutKindOf(index, &kind);
    auto* r = new plusviews::ReadOut(rectOf(box, p, dy), this, index, kind, readOutEm);
    addParameterControl(index, r);
    return r;
  };

  const CRect whole(0, 0, rect.right, rect.bottom);
  frame->addView(new plusviews::PanelView(whole, rectOf(kTitleBar, p), rectOf(kField, p)));
  frame->addView(new CTextLabel(rectOf(kTitle, p), "harvelt orbivane plus", scaledEm(kTitleEm, p), kWhiteCColor,
                                kBlackCColor));
  programLabel =
      new CTextLabel(rectOf(kProgramName, p), "", readOutEm, kWhiteCColor, kBlackCColor, CTextAlign::kRight);
  frame->addView(programLabel);
  sizeSwitch = new CHorizontalSwitch(rectOf(kSizeSwitch, p), this, kSizeTag, kNumScales, bitmaps[kSizeSwitchPiece]);
  sizeSwitch->setReportsGestures(false);
  sizeSwitch->setDefaultValue(valueFromChoice(kDefaultScaleIndex, kNumScales));
  sizeSwitch->setValue(valueFromChoice(builtScaleIndex, kNumScales));
  frame->addView(sizeSwitch);

  for (int lfo = 0; lfo < kNumLfos; ++lfo) {
    const int32_t top = kLfoRowTop[lfo];
    label(kLfoLabel, top, kLfoNames[lfo]);
    const int waveform = lfoParameter(lfo, kWaveform1);
    const CRect switchRect = rectOf(kWaveformSwitch, p, top);
    const int32_t band = bitmaps[kWaveformSwitchPiece]->getHeight() / kNumWaveforms;
    addParameterControl(waveform, new CVerticalSwitch(CRect(switchRect.left, switchRect.top,
                                                            switchRect.left + bitmaps[kWaveformSwitchPiece]->getWidth(),
                                                            switchRect.top + band),
                                                      this, waveform, kNumWaveforms, band, kNumWaveforms,
                                                      bitmaps[kWaveformSwitchPiece]));
    shapes[lfo] = new plusviews::CurveView(rectOf(kShapePicture, p, top), 1, p);
    frame->addView(shapes[lfo]);
    plusviews::ReadOut* rate = nullptr;
    for (int row = 0; row < 4; ++row) {
      const int32_t rowTop = top + kLfoSliderRowTop[row];
      const int index = lfoSliderParameter(lfo, row);
      label(kLfoSliderLabel, rowTop, kLfoSliderLabels[row]);
      slider(kLfoTrack, rowTop, index, bitmaps[kLfoTrackPiece]);
      plusviews::ReadOut* r = readOut(kLfoReadOut, rowTop, index);
      if (row == 0) rate = r;
    }
    // The rate read-out shows the note value while synced: it follows the sync too, last.
    parameterControls[syncParameter(lfo)].push_back(rate);
  }
  for (int row = 0; row < 3; ++row) {
    const int index = kGlobalSliderParameter[row];
    label(kGlobalLabel, kGlobalSliderTop[row], kGlobalSliderLabels[row]);
    slider(kGlobalTrack, kGlobalSliderTop[row], index, bitmaps[kGlobalTrackPiece]);
    readOut(kGlobalReadOut, kGlobalSliderTop[row], index);
  }
  label(kPanLawLabel, 0, "Pan Law");
  const CRect lawRect = rectOf(kPanLawSwitch, p);
  const int32_t lawBand = bitmaps[kPanLawSwitchPiece]->getHeight() / kNumPanLaws;
  addParameterControl(kPanLaw, new CVerticalSwitch(CRect(lawRect.left, lawRect.top,
                                                         lawRect.left + bitmaps[kPanLawSwitchPiece]->getWidth(),
                                                         lawRect.top + lawBand),
                                                   this, kPanLaw, kNumPanLaws, lawBand, kNumPanLaws,
                                                   bitmaps[kPanLawSwitchPiece]));
  label(kInputLabel, 0, "Input");
  addParameterControl(kInput, new CHorizontalSwitch(rectOf(kInputSwitch, p), this, kInput, kNumInputModes,
                                                    bitmaps[kInputSwitchPiece]));

  label(kMotionLabel, 0, "Motion");
  const int shown = static_cast<int>(std::lround(link ? link->motionRate() * kMotionSeconds : 0.0));
  motion = new plusviews::MotionView(rectOf(kMotion, p), std::min(std::max(shown, 2), kMaxMotionPositions), p);
  frame->addView(motion);
  motionScratch.assign(static_cast<size_t>(std::min(std::max(shown, 2), kMaxMotionPositions)) + 1, 0.0f);
  // From whatever the effect still holds: the last seconds show at once.
  motionCursor = 0;
  motionPolled = false;
  if (link && link->hasMeters()) {
    meters = new plusviews::MonoCheckMeter(rectOf(plusviews::kMetersBox, p), link, p);
    frame->addView(meters);
    link->setMetering(true);
  }
  label(kCurvesLabel, 0, "LFO cycles");
  curves = new plusviews::CurveView(rectOf(kCurves, p), kNumLfos, p);
  frame->addView(curves);

  // From here on the controls alone hold the bitmaps.
  for (CBitmap* bitmap : bitmaps) bitmap->forget();

  for (int index = 0; index < kNumPlusParams; ++index) refreshParameter(index);
  refreshPictures();
  shownProgram = -1;
  refreshProgramName();
}

void OrbivanePlusEditor::refreshParameter(int index) {
  const float value = effect->getParameter(index);
  for (CControl* control : parameterControls[index]) {
    auto* readOut = dynamic_cast<plusviews::ReadOut*>(control);
    if (readOut && readOut->getTag() != index)
      readOut->setSyncValue(value);  // a rate read-out listening to its sync
    else
      control->setValue(value);
  }
}

void OrbivanePlusEditor::refreshPictures() {
  for (int lfo = 0; lfo < kNumLfos; ++lfo) {
    const int waveform = waveformFromValue(effect->getParameter(lfoParameter(lfo, kWaveform1)));
    plusviews::LfoCurve curve;
    curve.waveform = isWaveform(waveform) ? waveform : kSine;
    // Within one turn, and 0 for a value that is no number: the picture stays drawable.
    const double phase = radiansFromValue(effect->getParameter(lfoParameter(lfo, kPhase1)));
    curve.phase = std::isfinite(phase) ? std::fmod(phase, 2.0 * static_cast<double>(kPi)) : 0.0;
    if (shapes[lfo]) shapes[lfo]->setCurve(0, curve);
    const double amplitude = amplitudeFromValue(effect->getParameter(lfoParameter(lfo, kAmplitude1)));
    curve.amplitude = !(amplitude > 0.0) ? 0.0 : std::min(amplitude, 1.0);
    if (curves) curves->setCurve(lfo, curve);
  }
}

void OrbivanePlusEditor::refreshProgramName() {
  if (!programLabel) return;
  char name[kVstMaxProgNameLen + 8] = {};
  const int program = effect->getProgram();
  char raw[256] = {};
  effect->getProgramName(raw);
  std::snprintf(name, sizeof name, "%s", raw);
  if (program == shownProgram && std::strcmp(name, shownProgramName) == 0) return;
  shownProgram = program;
  std::memcpy(shownProgramName, name, sizeof name);
  char text[CTextLabel::kMaxText + 1];
  std::snprintf(text, sizeof text, "Program %d: %s", program + 1, name);
  programLabel->setText(text);
}

void OrbivanePlusEditor::pollMotion() {
  if (!motion || !link) return;
  const uint64_t now = frame->milliseconds();
  if (motionPolled && now - lastMotionFrame < kMotionFrameMs) return;
  const int n = link->readMotion(&motionCursor, motionScratch.data(), static_cast<int>(motionScratch.size()));
  if (n <= 0) return;
  motion->push(motionScratch.data(), n);
  lastMotionFrame = now;
  motionPolled = true;
}

void OrbivanePlusEditor::idle() {
  if (frame) {
    const uint32_t changed = changedParameters.exchange(0);
    bool pictures = false;
    for (int index = 0; index < kNumPlusParams; ++index) {
      if (!(changed & (1u << index))) continue;
      refreshParameter(index);
      const PlusParameterKind kind = kPlusParameters[index].kind;
      pictures = pictures || kind == PlusParameterKind::kWaveform || kind == PlusParameterKind::kPhase ||
                 kind == PlusParameterKind::kAmplitude;
    }
    if (pictures) refreshPictures();
    refreshProgramName();
    pollMotion();
    if (meters) meters->poll();
  }
  AEffGUIEditor::idle();
  if (frame && !frame->isHandlingEvent() && currentScaleIndex() != builtScaleIndex) rebuild();
}

void OrbivanePlusEditor::rebuild() {
  forgetControls();
  build(systemWindow);
  // A host that refuses keeps its window; ours has the new size all the
  // same, and the size selector stays inside the smallest one.
  if (auto* effectX = dynamic_cast<AudioEffectX*>(effect)) effectX->sizeWindow(rect.right, rect.bottom);
}

void OrbivanePlusEditor::setParameter(VstInt32 index, float value) {
  if (isPlusParameter(index)) changedParameters.fetch_or(1u << index);
}

void OrbivanePlusEditor::valueChanged(CDrawContext* context, CControl* control) {
  const int32_t tag = control->getTag();
  if (tag == kSizeTag) {
    if (link) link->setEditorScale(kScalePercent[sizeSwitch ? sizeSwitch->currentImage() : kDefaultScaleIndex]);
    return;
  }
  if (!isPlusParameter(tag)) return;
  float value = control->getValue();
  const int choices = kPlusParameters[tag].choiceCount;
  // A choice goes to the host as exactly one of its positions.
  if (choices > 1) value = valueFromChoice(choiceFromValue(value, choices), choices);
  effect->setParameterAutomated(tag, value);
  refreshParameter(tag);
  const PlusParameterKind kind = kPlusParameters[tag].kind;
  if (kind == PlusParameterKind::kWaveform || kind == PlusParameterKind::kPhase ||
      kind == PlusParameterKind::kAmplitude)
    refreshPictures();
  if (!context) return;
  for (CControl* c : parameterControls[tag]) c->update(context);
  for (CControl* c : shapes)
    if (c) c->update(context);
  if (curves) curves->update(context);
}
