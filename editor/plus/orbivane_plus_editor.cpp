/*
 * Builds the Plus panel from the layout boxes at one of several scales and keeps it in step with
 * the instance. Changes made elsewhere are collected as bits in changedParameters and worked off
 * at idle, while user edits go out through the link at once. Undo, A/B comparison, programs and
 * user presets also write through the link, so the host hears of them as edits. The services
 * pointer may be null; motion, meters, a stored size and presets are then absent. Pointers to
 * views hold only until close or rebuild, where forgetControls drops them.
 */
#include "orbivane_plus_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "lfo.h"
#include "mappings.h"
#include "plus_programs.h"

using namespace pluslayout;
using plusviews::color;

namespace {

constexpr int kMaxMotionPositions = 4096;  // the display's history, at most

// The order is that of the rows in lfoSliderParameter; build and controlName pair the two by
// index.
const char* const kLfoSliderLabels[4] = {"Rate", "Sync", "Amplitude", "Phase"};
const char* const kGlobalSliderLabels[3] = {"Depth", "Smoothing", "Dry/Wet"};
// Row for row the parameters of the labels above; build also takes kGlobalSliderTop by the same
// index.
constexpr int kGlobalSliderParameter[3] = {kDepth, kSmoothing, kDryWet};
const char* const kLfoNames[kNumLfos] = {"LFO 1", "LFO 2", "LFO 3"};
const char* const kWaveformLongNames[kNumWaveforms] = {"Sine", "Rectangle", "Triangle", "Exponential"};

// The parameter of LFO `lfo`'s slider row `row` (Rate, Sync, Amplitude, Phase).
int lfoSliderParameter(int lfo, int row) {
  // lfoParameter takes LFO 1's index of a kind and gives the same kind for `lfo`. Row 3, Phase,
  // falls to the default.
  switch (row) {
    case 0: return lfoParameter(lfo, kFrequency1);
    case 1: return syncParameter(lfo);
    case 2: return lfoParameter(lfo, kAmplitude1);
    default: return lfoParameter(lfo, kPhase1);
  }
}

// `dy` is in unscaled layout units and added before scaling: top 10 with dy 26 at 150 percent
// gives top 54.
CRect rectOf(const Box& box, int percent, int32_t dy = 0) {
  const Box b = scaled(Box{box.left, box.top + dy, box.width, box.height}, percent);
  return CRect(b.left, b.top, b.left + b.width, b.top + b.height);
}

// The name a tooltip gives parameter `index`.
void controlName(int index, char* out, size_t size) {
  // Searches the LFO parameters first, to build names such as "LFO 2 Rate" from the panel's own
  // labels; the rest take their name from the parameter table.
  for (int lfo = 0; lfo < kNumLfos; ++lfo) {
    if (index == lfoParameter(lfo, kWaveform1)) return (void)std::snprintf(out, size, "%s Waveform", kLfoNames[lfo]);
    for (int row = 0; row < 4; ++row)
      if (index == lfoSliderParameter(lfo, row))
        return (void)std::snprintf(out, size, "%s %s", kLfoNames[lfo], kLfoSliderLabels[row]);
  }
  std::snprintf(out, size, "%s", kPlusParameters[index].name);
}

}  // namespace

OrbivanePlusEditor::OrbivanePlusEditor(contract::EditorLink* link, PlusServices* services)
    : AEffGUIEditor(link, kNumPlusParams),
      services(services),
      builtScaleIndex(kDefaultScaleIndex),
      shapes(),
      rateSliders(),
      curves(nullptr),
      motion(nullptr),
      meters(nullptr),
      programLabel(nullptr),
      programMenu(nullptr),
      presetPrompt(nullptr),
      tips(nullptr),
      sizeSwitch(nullptr),
      shownProgram(-1),
      shownProgramName(),
      motionCursor(0),
      lastMotionFrame(0),
      motionPolled(false),
      hovered(nullptr),
      hoverSince(0),
      lastMove(0),
      changedParameters(0),
      replaying(false),
      editorProgram(0),
      compareValues(),
      compareFilled(),
      compareActive(0),
      savingName(),
      promptFadesAt(0) {
  // The size has to be known before open, since a host may ask for it first.
  updateRect();
}

OrbivanePlusEditor::~OrbivanePlusEditor() { close(); }

int OrbivanePlusEditor::currentScaleIndex() {
  // scaleIndexOf gives a negative index for a percentage that is not among the steps; the default
  // step then stands in, so the result can index kScalePercent.
  const int index = services ? scaleIndexOf(services->editorScale()) : kDefaultScaleIndex;
  return index < 0 ? kDefaultScaleIndex : index;
}

void OrbivanePlusEditor::updateRect() {
  const int percent = kScalePercent[currentScaleIndex()];
  rect = CRect(0, 0, scaled(kWidth, percent), scaled(kHeight, percent));
}

void OrbivanePlusEditor::size(int32_t* width, int32_t* height) {
  // Computed again on each call, because the stored scale can have changed since the last one, for
  // example through a loaded state.
  updateRect();
  AEffGUIEditor::size(width, height);
}

// Stores the nearest step, which an open window takes up at its next idle. Returns false, with
// nothing stored, for a factor without a nearest step or without services.
bool OrbivanePlusEditor::setHostScale(double factor) {
  const int nearest = nearestScalePercent(factor);
  if (!nearest || !services) return false;
  services->setEditorScale(nearest);
  return true;
}

bool OrbivanePlusEditor::open(void* ptr) {
  if (frame) close();
  AEffGUIEditor::open(ptr);
  build(ptr);
  return true;
}

void OrbivanePlusEditor::close() {
  // Read before the base close sets frame to null. The destructor's close after a host's close
  // then finds it false and leaves the services alone.
  const bool wasOpen = frame != nullptr;
  AEffGUIEditor::close();
  forgetControls();
  // The listen switch lasts while it can be seen.
  if (services && wasOpen) {
    services->setMonoCheck(false);
    services->setMetering(false);
  }
}

void OrbivanePlusEditor::forgetControls() {
  // Has to cover each view pointer this class keeps: the views go with the frame or its reset, and
  // most methods take a non-null pointer as a live view.
  for (std::vector<CControl*>& controls : parameterControls) controls.clear();
  std::fill(std::begin(shapes), std::end(shapes), nullptr);
  std::fill(std::begin(rateSliders), std::end(rateSliders), nullptr);
  curves = nullptr;
  motion = nullptr;
  meters = nullptr;
  programLabel = nullptr;
  programMenu = nullptr;
  presetPrompt = nullptr;
  tips = nullptr;
  buttons.clear();
  sizeSwitch = nullptr;
  hovered = nullptr;
}

// Null when no such button is built, so callers test the result.
plusviews::Button* OrbivanePlusEditor::button(int32_t tag) const {
  for (plusviews::Button* b : buttons)
    if (b->getTag() == tag) return b;
  return nullptr;
}

// The order of calls is the order in parameterControls and also the order in which the frame gets
// the views.
void OrbivanePlusEditor::addParameterControl(int index, CControl* control) {
  control->setDefaultValue(kPlusParameters[index].defaultValue);
  parameterControls[index].push_back(control);
  frame->addView(control);
}

void OrbivanePlusEditor::build(void* parent) {
  // idle compares this with the stored scale to see when a rebuild is due.
  builtScaleIndex = currentScaleIndex();
  const int p = kScalePercent[builtScaleIndex];
  updateRect();
  // Changes from here on reach the controls at the next idle.
  for (int index = 0; index < kNumPlusParams; ++index) link->takeChanged(index);
  // Bits still pending can go as well: the end of build refreshes all parameters from the link.
  changedParameters = 0;
  // A rebuild keeps the window, which a host may hold on to.
  if (frame) {
    // reset takes the old views out of the frame, so rebuild calls forgetControls before it gets
    // here.
    frame->reset(CRect(0, 0, rect.right, rect.bottom));
  } else {
    frame = new CFrame(CRect(0, 0, rect.right, rect.bottom), parent, this);
  }

  // Indexed by Piece. The references taken here are given up near the end of build, when the
  // controls hold their own.
  CBitmap* bitmaps[kNumPieces];
  for (int piece = 0; piece < kNumPieces; ++piece)
    bitmaps[piece] = new CBitmap(bitmapId(builtScaleIndex, static_cast<Piece>(piece)));
  CBitmap* handle = bitmaps[kHandlePiece];
  handle->setTransparentColor(color(plustheme::kKey));

  const float labelEm = scaledEm(kLabelEm, p);
  const float readOutEm = scaledEm(kReadOutEm, p);
  const CColor panel = color(plustheme::kPanel);
  auto label = [&](const Box& box, const char* text) {
    frame->addView(new CTextLabel(rectOf(box, p), text, labelEm, color(plustheme::kTextDim), panel));
  };
  auto heading = [&](const Box& panelBox, const char* text, CColor ink) {
    const Box b{panelBox.left + kPadding, panelBox.top + kHeadingTop, 200, kHeadingHeight};
    frame->addView(new CTextLabel(rectOf(b, p), text, scaledEm(kHeadingEm, p), ink, panel));
  };
  const int32_t line = scaled(1, p);
  auto slider = [&](const Box& track, int index, CBitmap* trackBitmap, CColor accent) {
    const CRect r = rectOf(track, p);
    const CRect size(r.left, r.top, r.left + trackBitmap->getWidth(), r.top + trackBitmap->getHeight());
    const int32_t grooveTop = size.top + scaled(kGrooveTop, p);
    // The inside of the groove, one scaled line in from each edge: a groove 8 px high with a 1 px
    // line leaves a well of 6 px.
    const CRect well(size.left + line, grooveTop + line, size.right - line,
                     grooveTop + scaled(kGrooveHeight, p) - line);
    auto* s = new plusviews::AccentSlider(size, this, index, handle, trackBitmap, accent, well);
    const int choices = kPlusParameters[index].choiceCount;
    // One step per choice: four choices give 1/3, so the positions are 0, 1/3, 2/3 and 1. The test
    // keeps continuous parameters free of steps and the divisor above zero.
    if (choices > 1) s->setStep(1.0 / (choices - 1));
    addParameterControl(index, s);
    return s;
  };
  auto readOut = [&](const Box& box, int index) {
    // The amplitude format stands if readOutKindOf finds no kind for the index.
    ReadOutKind kind = ReadOutKind::kAmplitude;
    readOutKindOf(index, &kind);
    auto* r = new plusviews::ReadOut(rectOf(box, p), this, index, kind, readOutEm);
    addParameterControl(index, r);
    return r;
  };
  auto addButton = [&](const Box& box, int32_t tag, const char* text) {
    auto* b = new plusviews::Button(rectOf(box, p), this, tag, text, labelEm);
    // A button's tag is no parameter index, and beginEdit would pass it on to the link. The size
    // switch, program name, menu and prompt are set the same way for the same reason.
    b->setReportsGestures(false);
    buttons.push_back(b);
    frame->addView(b);
  };

  // The panel backgrounds are added first, so that labels and controls are drawn over them.
  const CRect whole(0, 0, rect.right, rect.bottom);
  std::vector<plusviews::PanelView::Panel> panels = {{rectOf(kMotionPanel, p), color(plustheme::kMotion)},
                                                     {rectOf(kOutputPanel, p), color(plustheme::kOutputAccent)}};
  for (int lfo = 0; lfo < kNumLfos; ++lfo)
    panels.push_back({rectOf(inLfoPanel(Box{0, 0, kLfoPanel.width, kLfoPanel.height}, lfo), p),
                      color(plustheme::kLfoAccent[lfo])});
  frame->addView(new plusviews::PanelView(whole, rectOf(kBar, p), panels, p));
  frame->addView(new CTextLabel(rectOf(kTitle, p), "orbivane plus", scaledEm(kTitleEm, p), color(plustheme::kText),
                                color(plustheme::kWindow)));
  sizeSwitch = new CHorizontalSwitch(rectOf(kSizeSwitch, p), this, kSizeTag, kNumScales, bitmaps[kSizeSwitchPiece]);
  sizeSwitch->setReportsGestures(false);
  // The default value is the default step and the current value the step just built, so the switch
  // agrees with the window it sits in.
  sizeSwitch->setDefaultValue(valueFromChoice(kDefaultScaleIndex, kNumScales));
  sizeSwitch->setValue(valueFromChoice(builtScaleIndex, kNumScales));
  frame->addView(sizeSwitch);

  // The preset bar.
  addButton(kPreviousButton, kPreviousTag, "\xab");
  programLabel = new plusviews::ProgramName(rectOf(kProgramName, p), this, kProgramTag, scaledEm(kHeadingEm, p), p);
  programLabel->setReportsGestures(false);
  frame->addView(programLabel);
  addButton(kNextButton, kNextTag, "\xbb");
  addButton(kCompareA, kCompareATag, "A");
  addButton(kCompareB, kCompareBTag, "B");
  addButton(kUndoButton, kUndoTag, "Undo");
  addButton(kRedoButton, kRedoTag, "Redo");

  // Motion.
  heading(kMotionPanel, "Motion", color(plustheme::kText));
  // The number of points that span the display's time, held within 2 to kMaxMotionPositions: 1000
  // points a second over 5 seconds would ask for 5000 and get 4096, and without services 0 becomes
  // 2.
  const int shown = static_cast<int>(std::lround(services ? services->motionRate() * kMotionSeconds : 0.0));
  motion = new plusviews::MotionView(rectOf(kMotion, p), std::min(std::max(shown, 2), kMaxMotionPositions), p);
  frame->addView(motion);
  // pollMotion passes this buffer's size as the capacity, so one read can't bring more points than
  // fit in it.
  motionScratch.assign(static_cast<size_t>(std::min(std::max(shown, 2), kMaxMotionPositions)) + 1, MotionPoint{});
  // From whatever the instance still holds: the last seconds show at once.
  motionCursor = 0;
  motionPolled = false;
  if (services && services->hasMeters()) {
    meters = new plusviews::MonoCheckMeter(rectOf(plusviews::kMetersBox, p), services, p);
    frame->addView(meters);
    // The audio thread measures only while this is on; close turns it off again. A rebuild doesn't
    // pass through close, so metering runs on across it.
    services->setMetering(true);
  }
  label(kCurvesLabel, "LFO cycles");
  CColor accents[kNumLfos];
  for (int lfo = 0; lfo < kNumLfos; ++lfo) accents[lfo] = color(plustheme::kLfoAccent[lfo]);
  curves = new plusviews::CurveView(rectOf(kCurves, p), kNumLfos, p, accents);
  frame->addView(curves);

  // Output.
  heading(kOutputPanel, "Output", color(plustheme::kText));
  const CColor output = color(plustheme::kOutputAccent);
  for (int row = 0; row < 3; ++row) {
    const int index = kGlobalSliderParameter[row];
    const int32_t top = kGlobalSliderTop[row];
    label(Box{kGlobalLabel.left, kGlobalLabel.top + top, kGlobalLabel.width, kGlobalLabel.height},
          kGlobalSliderLabels[row]);
    slider(Box{kGlobalTrack.left, kGlobalTrack.top + top, kGlobalTrack.width, kGlobalTrack.height}, index,
           bitmaps[kGlobalTrackPiece], output);
    readOut(Box{kGlobalReadOut.left, kGlobalReadOut.top + top, kGlobalReadOut.width, kGlobalReadOut.height}, index);
  }
  label(kPanLawLabel, "Pan Law");
  const CRect lawRect = rectOf(kPanLawSwitch, p);
  // The strip stacks one band per pan law. The switch takes its width and height from the bitmap,
  // and only its left and top from the layout box.
  const int32_t lawBand = bitmaps[kPanLawSwitchPiece]->getHeight() / kNumPanLaws;
  addParameterControl(kPanLaw, new plusviews::SteppingSwitch<CVerticalSwitch>(
                                   kNumPanLaws,
                                   CRect(lawRect.left, lawRect.top,
                                         lawRect.left + bitmaps[kPanLawSwitchPiece]->getWidth(), lawRect.top + lawBand),
                                   this, kPanLaw, kNumPanLaws, lawBand, kNumPanLaws, bitmaps[kPanLawSwitchPiece]));
  label(kInputLabel, "Input");
  addParameterControl(kInput, new plusviews::SteppingSwitch<CHorizontalSwitch>(
                                  kNumInputModes, rectOf(kInputSwitch, p), this, kInput, kNumInputModes,
                                  bitmaps[kInputSwitchPiece]));

  // The LFOs.
  for (int lfo = 0; lfo < kNumLfos; ++lfo) {
    const CColor accent = color(plustheme::kLfoAccent[lfo]);
    heading(inLfoPanel(Box{0, 0, kLfoPanel.width, kLfoPanel.height}, lfo), kLfoNames[lfo], accent);
    const int phase = lfoParameter(lfo, kPhase1);
    // The picture is itself a control of the phase: it has the phase's tag and sits in the same
    // list as the slider and the read-out.
    shapes[lfo] = new plusviews::ShapePicture(rectOf(inLfoPanel(kShapePicture, lfo), p), this, phase, p, accent);
    addParameterControl(phase, shapes[lfo]);
    const int waveform = lfoParameter(lfo, kWaveform1);
    // One strip per LFO, which requires the three waveform pieces to stay consecutive in Piece, in
    // LFO order.
    CBitmap* strip = bitmaps[kWaveformSwitchPiece + lfo];
    addParameterControl(waveform, new plusviews::SteppingSwitch<CHorizontalSwitch>(
                                      kNumWaveforms, rectOf(inLfoPanel(kWaveformSwitch, lfo), p), this, waveform,
                                      kNumWaveforms, strip));
    plusviews::ReadOut* rate = nullptr;
    for (int row = 0; row < 4; ++row) {
      const int32_t rowTop = kLfoSliderRowTop[row];
      const int index = lfoSliderParameter(lfo, row);
      label(inLfoPanel(kLfoSliderLabel, lfo, rowTop), kLfoSliderLabels[row]);
      plusviews::AccentSlider* s = slider(inLfoPanel(kLfoTrack, lfo, rowTop), index, bitmaps[kLfoTrackPiece], accent);
      // Kept apart from the parameter lists, because the LFO's sync parameter enables and disables
      // this slider.
      if (row == 0) rateSliders[lfo] = s;
      plusviews::ReadOut* r = readOut(inLfoPanel(kLfoReadOut, lfo, rowTop), index);
      if (row == 0) rate = r;
    }
    // The rate read-out shows the note value while synced: it follows the sync too, last.
    parameterControls[syncParameter(lfo)].push_back(rate);
  }
  // The phase sliders come first among their parameter's controls.
  for (int lfo = 0; lfo < kNumLfos; ++lfo) {
    std::vector<CControl*>& c = parameterControls[lfoParameter(lfo, kPhase1)];
    // The picture was added first, so the list is picture, slider, read-out; one step to the left
    // makes it slider, read-out, picture.
    std::rotate(c.begin(), c.begin() + 1, c.end());
  }

  // Over everything: the menu, then the tooltip and outlines.
  presetPrompt = new plusviews::PresetPrompt(rectOf(kPrompt, p), this, kPromptTag, labelEm, p);
  presetPrompt->setReportsGestures(false);
  frame->addView(presetPrompt);
  promptFadesAt = 0;
  programMenu = new plusviews::Menu(rectOf(Box{kMenu.left, kMenu.top, kMenu.width, kMenuRow}, p), whole, this,
                                    kMenuTag, scaled(kMenuRow, p), labelEm);
  programMenu->setReportsGestures(false);
  frame->addView(programMenu);
  tips = new plusviews::Overlay(whole, p, labelEm);
  frame->addView(tips);

  // From here on the controls alone hold the bitmaps.
  for (CBitmap* bitmap : bitmaps) bitmap->forget();

  for (int index = 0; index < kNumPlusParams; ++index) refreshParameter(index);
  refreshPictures();
  // -1 makes refreshProgramName fill the new label even if the program is the same. It also
  // doesn't count there as a change of program, so undo steps and compared values outlive a
  // rebuild.
  shownProgram = -1;
  refreshProgramName();
  refreshButtons();
}

// Sets the controls of one parameter from the link's value. It sends nothing to the host, so it
// can follow any change, whoever made it.
void OrbivanePlusEditor::refreshParameter(int index) {
  const float value = link->parameter(index);
  for (CControl* control : parameterControls[index]) {
    // A read-out whose tag differs from `index` is the rate read-out that build appended to the
    // sync parameter's list. It takes the value as its sync and keeps its own rate.
    auto* readOut = dynamic_cast<plusviews::ReadOut*>(control);
    if (readOut && readOut->getTag() != index)
      readOut->setSyncValue(value);  // a rate read-out listening to its sync
    else
      control->setValue(value);
  }
  // The rate slider can be used only while its LFO runs free; with a note value chosen, the sync
  // sets the rate.
  for (int lfo = 0; lfo < kNumLfos; ++lfo)
    if (index == syncParameter(lfo) && rateSliders[lfo])
      rateSliders[lfo]->setEnabled(choiceFromValue(value, kNumSyncChoices) == kSyncFree);
}

// Draws the three LFOs from the link's values anew, whichever of them changed.
void OrbivanePlusEditor::refreshPictures() {
  for (int lfo = 0; lfo < kNumLfos; ++lfo) {
    const int waveform = waveformFromValue(link->parameter(lfoParameter(lfo, kWaveform1)));
    plusviews::LfoCurve curve;
    // A value that is no waveform is drawn as a sine.
    curve.waveform = isWaveform(waveform) ? waveform : kSine;
    // Within one turn, and 0 for a value that is no number: the picture stays drawable.
    const double phase = radiansFromValue(link->parameter(lfoParameter(lfo, kPhase1)));
    // fmod drops whole turns: 7.0 radians become about 0.717, which is the same picture.
    curve.phase = std::isfinite(phase) ? std::fmod(phase, 2.0 * static_cast<double>(kPi)) : 0.0;
    // Handed over before the amplitude is set below, so the amplitude of the parameter shows in
    // the cycle curves and not in this picture.
    if (shapes[lfo]) shapes[lfo]->setCurve(0, curve);
    const double amplitude = amplitudeFromValue(link->parameter(lfoParameter(lfo, kAmplitude1)));
    // Written as a negated test so that a value that is no number gives 0, as negative ones do;
    // above 1 it is cut to 1.
    curve.amplitude = !(amplitude > 0.0) ? 0.0 : std::min(amplitude, 1.0);
    if (curves) curves->setCurve(lfo, curve);
  }
}

// With fewer programs in the effect, the editor offers the factory programs itself and keeps the
// chosen number in editorProgram.
bool OrbivanePlusEditor::effectHasPrograms() { return link->programCount() >= kNumPrograms; }

int OrbivanePlusEditor::shownProgramIndex() { return effectHasPrograms() ? link->program() : editorProgram; }

// Runs at each idle, as a program switch or a rename by the host has no parameter bit to announce
// it. It returns early when neither number nor name changed.
void OrbivanePlusEditor::refreshProgramName() {
  if (!programLabel) return;
  char name[kProgramNameSize] = {};
  const int program = shownProgramIndex();
  if (effectHasPrograms()) {
    // Takes the link's name in a roomier buffer; the copy below cuts it to what the program bar
    // holds.
    char raw[256] = {};
    link->programName(program, raw, sizeof raw);
    std::snprintf(name, sizeof name, "%s", raw);
  } else {
    std::snprintf(name, sizeof name, "%s", factoryProgram(program).name);
  }
  if (program == shownProgram && std::strcmp(name, shownProgramName) == 0) return;
  // A new name for the same program doesn't come in here, so renaming keeps the undo steps.
  if (program != shownProgram && shownProgram >= 0) {
    // Another program: what was undone or compared belongs to the last one.
    edits.clear();
    resetCompare();
  }
  shownProgram = program;
  std::memcpy(shownProgramName, name, sizeof name);
  // Programs count from 0 in the code and from 1 on the panel.
  programLabel->setProgram(program + 1, name);
  refreshButtons();
}

void OrbivanePlusEditor::refreshButtons() {
  if (plusviews::Button* b = button(kUndoTag)) b->setEnabled(edits.canUndo());
  if (plusviews::Button* b = button(kRedoTag)) b->setEnabled(edits.canRedo());
  if (plusviews::Button* b = button(kCompareATag)) b->setLit(compareActive == 0);
  if (plusviews::Button* b = button(kCompareBTag)) b->setLit(compareActive == 1);
}

void OrbivanePlusEditor::pollMotion() {
  if (!motion || !services) return;
  const uint64_t now = frame->milliseconds();
  // motionPolled lets the first read after a build through at once; later ones wait for
  // kMotionFrameMs.
  if (motionPolled && now - lastMotionFrame < kMotionFrameMs) return;
  const int n = services->readMotion(&motionCursor, motionScratch.data(), static_cast<int>(motionScratch.size()));
  // Without new points the time stays as it was, so the next idle tries again and doesn't wait
  // another interval.
  if (n <= 0) return;
  motion->push(motionScratch.data(), n);
  lastMotionFrame = now;
  motionPolled = true;
}

// Derives hover, tooltip and outlines from the frame's mouse position and views at each call, so a
// tooltip's value follows automation while the mouse rests.
void OrbivanePlusEditor::trackMouse() {
  if (!tips) return;
  const uint64_t now = frame->milliseconds();
  const CPoint mouse = frame->getMousePosition();
  // lastMove is the time of the last real movement; hoverSince below is the time the mouse came
  // onto the current control.
  if (mouse != lastMouse) lastMouse = mouse, lastMove = now;
  CControl* over = frame->getHoverView();
  if (over != hovered) {
    for (plusviews::Button* b : buttons) b->setHovered(b == over);
    hovered = over;
    hoverSince = now;
  }
  if (programMenu->isOpen()) programMenu->track(mouse);
  if (presetPrompt->mode() != plusviews::PresetPrompt::Mode::kHidden) presetPrompt->track(mouse);
  // A parameter's control: its outline, and after a rest (at once while it
  // is dragged) its name and value.
  const int tag = over ? over->getTag() : -1;
  const bool parameter = over && isPlusParameter(tag) && !dynamic_cast<plusviews::ReadOut*>(over) &&
                         !programMenu->isOpen();
  const bool dragged = parameter && over->isEditing();
  // Shown once the mouse has been on the control for kTipDelayMs, and hidden again when it has not
  // moved for kTipHideMs.
  const bool resting = now - hoverSince >= kTipDelayMs && now - lastMove < kTipHideMs;
  if (parameter && (dragged || resting)) {
    char name[48], value[kReadOutTextSize], text[96];
    controlName(tag, name, sizeof name);
    ReadOutKind kind;
    const float v = link->parameter(tag);
    // Parameters with a read-out format show the same text as their read-out; the others show the
    // name of their choice.
    if (readOutKindOf(tag, &kind)) {
      // Only a rate's text depends on the sync, which can replace the frequency by a note value;
      // for other parameters it stays 0.
      float sync = 0.0f;
      for (int lfo = 0; lfo < kNumLfos; ++lfo)
        if (tag == lfoParameter(lfo, kFrequency1)) sync = link->parameter(syncParameter(lfo));
      readOutText(kind, v, sync, value);
    } else {
      const int choices = kPlusParameters[tag].choiceCount;
      const int choice = choiceFromValue(v, choices);
      const char* n = kPlusParameters[tag].kind == PlusParameterKind::kWaveform ? kWaveformLongNames[choice]
                                                                                 : plusChoiceName(tag, choice);
      std::snprintf(value, sizeof value, "%s", n ? n : "");
    }
    std::snprintf(text, sizeof text, "%s: %s", name, value);
    tips->showTip(over->getViewSize(), text);
  } else {
    // An empty rectangle without text takes the tooltip away.
    tips->showTip(CRect(), nullptr);
  }
  CControl* focus = frame->getFocusView();
  // The focus can also be on the prompt, the menu or a button; none of these is a parameter, so
  // none gets the focus outline.
  const bool focusable = focus && isPlusParameter(focus->getTag()) && !dynamic_cast<plusviews::ReadOut*>(focus);
  tips->outline(parameter ? over->getViewSize() : CRect(), focusable ? focus->getViewSize() : CRect());
}

// Views drawn over others redraw after any view under them did.
void OrbivanePlusEditor::keepOverlaysOnTop() {
  // From the lowest overlay to the topmost. One marked dirty here counts as a dirty view for the
  // next, so a redrawn prompt also brings back the menu and the tooltip where they overlap it.
  for (CControl* overlay :
       {static_cast<CControl*>(presetPrompt), static_cast<CControl*>(programMenu), static_cast<CControl*>(tips)}) {
    // An overlay without an area covers nothing, and one already dirty will be redrawn anyway.
    if (!overlay || overlay->getViewSize().isEmpty() || overlay->isDirty()) continue;
    for (int32_t i = 0; i < frame->getNbViews(); ++i) {
      CControl* v = frame->getView(i);
      if (v != overlay && v->isDirty() && !v->getViewSize().intersection(overlay->getViewSize()).isEmpty()) {
        overlay->setDirty();
        break;
      }
    }
  }
}

void OrbivanePlusEditor::idle() {
  if (frame) {
    // Fills changedParameters through setParameter; the loop below works the bits off.
    followChanges();
    const uint32_t changed = changedParameters;
    // Cleared before the work, so a bit set from here on waits for the next idle and isn't lost.
    changedParameters = 0;
    bool pictures = false;
    for (int index = 0; index < kNumPlusParams; ++index) {
      if (!(changed & (1u << index))) continue;
      refreshParameter(index);
      const PlusParameterKind kind = kPlusParameters[index].kind;
      pictures = pictures || kind == PlusParameterKind::kWaveform || kind == PlusParameterKind::kPhase ||
                 kind == PlusParameterKind::kAmplitude;
    }
    // Once after the loop, however many parameters changed: a program switch can touch all three
    // LFOs.
    if (pictures) refreshPictures();
    refreshProgramName();
    pollMotion();
    // A menu whose owner lost the keys closes.
    if (programMenu && programMenu->isOpen() &&
        ((frame->getFocusView() != programMenu && frame->getFocusView() != programLabel) ||
         programLabel->isTyping())) {
      // The area is taken while the menu is still open, so that what lay under it is redrawn.
      frame->invalidRect(programMenu->coveredRect());
      programMenu->close();
    }
    // 0 means that the prompt doesn't fade by itself.
    if (promptFadesAt && frame->milliseconds() >= promptFadesAt) hidePrompt();
    trackMouse();
    keepOverlaysOnTop();
    if (meters) meters->poll();
  }
  // The base polls the mailbox once more; what it finds becomes bits for the next idle. Its call
  // to the frame comes last, after the views above have their new values.
  AEffGUIEditor::idle();
  // The rebuild comes last and not during an event: it replaces the views, and the size switch
  // that asked for it could still be in its own handler.
  if (frame && !frame->isHandlingEvent() && currentScaleIndex() != builtScaleIndex) rebuild();
}

void OrbivanePlusEditor::rebuild() {
  // First, because build resets the frame and the pointers would then refer to views that are
  // gone.
  forgetControls();
  build(systemWindow);
  // A host that refuses keeps its window; ours has the new size all the
  // same, and the size selector stays inside the smallest one.
  link->requestSize(rect.width(), rect.height());
}

void OrbivanePlusEditor::setParameter(int32_t index, float value) {
  // One bit per index in a 32-bit word, so parameter indices must stay below 32. The value is not
  // kept; refreshParameter reads the current one.
  if (isPlusParameter(index)) changedParameters |= 1u << index;
}

void OrbivanePlusEditor::beginEdit(int32_t tag) {
  // Opens an undo step for the gesture, so that a drag through many values is undone in one go.
  // Tags that are no parameter open none.
  if (!replaying && isPlusParameter(tag)) edits.begin();
  AEffGUIEditor::beginEdit(tag);
}

void OrbivanePlusEditor::endEdit(int32_t tag) {
  // The reverse order of beginEdit: the host's gesture ends before the undo step does.
  AEffGUIEditor::endEdit(tag);
  if (!replaying && isPlusParameter(tag)) {
    edits.end();
    refreshButtons();
  }
}

// Brings the instance to a full set of values, one complete host gesture per changed parameter.
// `record` makes the whole set one undo step; undo and redo pass false, or replaying a step would
// add a new one.
void OrbivanePlusEditor::applyValues(const float* values, bool record) {
  if (record) edits.begin();
  replaying = true;
  for (int index = 0; index < kNumPlusParams; ++index) {
    const float before = link->parameter(index);
    // Equal values send nothing, so the host gets no edits for parameters that stay as they are.
    if (before == values[index]) continue;
    if (record) edits.add(index, before, values[index]);
    // Calls the base by name: this class's own beginEdit is the one that opens undo steps.
    AEffGUIEditor::beginEdit(index);
    link->performEdit(index, values[index]);
    AEffGUIEditor::endEdit(index);
    refreshParameter(index);
  }
  replaying = false;
  if (record) edits.end();
  refreshPictures();
  refreshButtons();
}

void OrbivanePlusEditor::applyStep(const EditHistory::Step& step, bool undo) {
  float values[kNumPlusParams];
  // Starts from the current values and replaces those in the step. applyValues skips the rest as
  // equal, and an empty step changes nothing.
  for (int index = 0; index < kNumPlusParams; ++index) values[index] = link->parameter(index);
  for (const EditHistory::Edit& e : step) values[e.index] = undo ? e.before : e.after;
  applyValues(values, false);
}

void OrbivanePlusEditor::resetCompare() {
  compareFilled[0] = compareFilled[1] = false;
  compareActive = 0;
  refreshButtons();
}

void OrbivanePlusEditor::compare(int slot) {
  if (slot == compareActive) return;
  // The side being left takes the live values. With Depth 0.5 on A, the first press of B copies
  // 0.5 there; after a change to 0.8, pressing A stores 0.8 in B and brings 0.5 back.
  float* current = compareValues[compareActive];
  for (int index = 0; index < kNumPlusParams; ++index) current[index] = link->parameter(index);
  compareFilled[compareActive] = true;
  // The other side starts as a copy of this one.
  if (!compareFilled[slot]) {
    std::memcpy(compareValues[slot], current, sizeof compareValues[slot]);
    compareFilled[slot] = true;
  }
  compareActive = slot;
  float target[kNumPlusParams];
  std::memcpy(target, compareValues[slot], sizeof target);
  // Recorded as one step, so Undo takes back the whole switch of values.
  applyValues(target, true);
}

void OrbivanePlusEditor::chooseProgram(int program) {
  // Wraps at both ends, as the arrow buttons pass one below or above the shown program: with n
  // programs, -1 becomes n - 1 and n becomes 0.
  program = (program % kNumPrograms + kNumPrograms) % kNumPrograms;
  float before[kNumPlusParams];
  // Has to be read before setProgram, after which the link returns the new program's values.
  for (int index = 0; index < kNumPlusParams; ++index) before[index] = link->parameter(index);
  float values[kNumPlusParams];
  if (effectHasPrograms()) {
    link->setProgram(program);
    for (int index = 0; index < kNumPlusParams; ++index) values[index] = link->parameter(index);
    // The instance took the values; the host hears of each changed one as an edit.
    replaying = true;
    for (int index = 0; index < kNumPlusParams; ++index) {
      if (values[index] == before[index]) continue;
      AEffGUIEditor::beginEdit(index);
      link->performEdit(index, values[index]);
      AEffGUIEditor::endEdit(index);
    }
    replaying = false;
  } else {
    editorProgram = program;
    const PlusProgram factory = factoryProgram(program);
    // Not recorded as an undo step; when the number changes, refreshProgramName clears the history
    // anyway.
    applyValues(factory.values, false);
  }
  // For all parameters, since setProgram changed the values inside the instance without passing
  // through the controls.
  for (int index = 0; index < kNumPlusParams; ++index) refreshParameter(index);
  refreshPictures();
  refreshProgramName();
}

void OrbivanePlusEditor::openMenu() {
  std::vector<plusviews::Menu::Item> items;
  menuActions.clear();
  // Adds to items and menuActions together, so that an item's position gives its action: a
  // program's number, kNumPrograms plus a preset's number, or -1 for saving.
  auto add = [&](const char* text, int action, bool enabled, bool separator) {
    plusviews::Menu::Item item{};
    std::snprintf(item.text, sizeof item.text, "%s", text);
    item.enabled = enabled;
    item.separatorAbove = separator;
    items.push_back(item);
    menuActions.push_back(action);
  };
  for (int program = 0; program < kNumPrograms; ++program) {
    char name[kProgramNameSize] = {};
    char raw[256] = {};
    if (effectHasPrograms() && link->programName(program, raw, sizeof raw))
      std::snprintf(name, sizeof name, "%s", raw);
    else
      std::snprintf(name, sizeof name, "%s", factoryProgram(program).name);
    char text[48];
    std::snprintf(text, sizeof text, "%d  %s", program + 1, name);
    add(text, program, true, false);
  }
  // The presets that fit beside the programs and the save line.
  const int room = programMenu->capacity() - kNumPrograms - 1;
  // The count reads the preset folder again, so the numbers used below refer to this reading. With
  // room for 40 items and 16 programs, at most 40 - 16 - 1 = 23 presets are listed.
  const int presets = services ? std::min(std::max(0, services->userPresetCount()), std::max(room, 0)) : 0;
  for (int preset = 0; preset < presets; ++preset) {
    char name[40] = {};
    // A skipped preset leaves no gap: its number is kept in the action of each item, not derived
    // from the item's position.
    if (!services->userPresetName(preset, name, sizeof name)) continue;
    add(name, kNumPrograms + preset, true, preset == 0);
  }
  add("Save as a preset", -1, services && services->canSaveUserPreset(), true);
  programMenu->open(items, shownProgramIndex());
}

void OrbivanePlusEditor::menuChosen(int item) {
  frame->invalidRect(programMenu->coveredRect());
  programMenu->close();
  // An item outside the list means that nothing was chosen; the menu is closed by then either way.
  if (item < 0 || item >= static_cast<int>(menuActions.size())) return;
  const int action = menuActions[static_cast<size_t>(item)];
  if (action >= 0 && action < kNumPrograms) return chooseProgram(action);
  if (action < 0) return askPresetName();
  float values[kNumPlusParams];
  char name[40] = {}, message[160] = {};
  if (!services || !services->userPresetName(action - kNumPrograms, name, sizeof name)) return;
  // A refused preset shows its message until it is answered, and no value has been applied.
  if (!services->loadUserPreset(action - kNumPrograms, values, message, sizeof message)) return tell(message, false);
  hidePrompt();
  // Recorded, so loading a preset can be undone. The renaming that follows keeps this step,
  // because the program number stays the same.
  applyValues(values, true);
  renameProgram(name);
}

void OrbivanePlusEditor::askPresetName() {
  if (!services || !services->canSaveUserPreset()) return;
  // Stops the timer of an earlier "Saved" message, which would otherwise hide the name field while
  // the user types.
  promptFadesAt = 0;
  presetPrompt->show(plusviews::PresetPrompt::Mode::kNaming, shownProgramName);
  frame->setFocusView(presetPrompt);
}

void OrbivanePlusEditor::savePreset(const char* name, bool replace) {
  float values[kNumPlusParams];
  for (int index = 0; index < kNumPlusParams; ++index) values[index] = link->parameter(index);
  char message[160] = {};
  // On a confirmed replacement `name` is savingName itself, and snprintf must not copy a buffer
  // onto itself.
  if (name != savingName) std::snprintf(savingName, sizeof savingName, "%s", name);
  switch (services->saveUserPreset(savingName, values, replace, message, sizeof message)) {
    case PlusServices::PresetSave::kSaved: {
      char saved[64];
      std::snprintf(saved, sizeof saved, "Saved '%s'", savingName);
      renameProgram(savingName);
      return tell(saved, true);
    }
    case PlusServices::PresetSave::kExists: {
      char ask[64];
      std::snprintf(ask, sizeof ask, "'%s' exists", savingName);
      // Invalidated before show, as another mode can cover another area.
      frame->invalidRect(presetPrompt->coveredRect());
      presetPrompt->show(plusviews::PresetPrompt::Mode::kConfirm, ask);
      frame->setFocusView(presetPrompt);
      return;
    }
    case PlusServices::PresetSave::kRefused: return tell(message, false);
  }
}

void OrbivanePlusEditor::tell(const char* message, bool fades) {
  frame->invalidRect(presetPrompt->coveredRect());
  presetPrompt->show(plusviews::PresetPrompt::Mode::kMessage, message);
  frame->setFocusView(presetPrompt);
  // At least 1, because 0 stands for a message that stays.
  promptFadesAt = fades ? std::max<uint64_t>(frame->milliseconds() + kSavedShownMs, 1) : 0;
}

void OrbivanePlusEditor::hidePrompt() {
  // Cleared even if the prompt is already hidden, so no old time stays behind for a later message.
  promptFadesAt = 0;
  if (presetPrompt->mode() == plusviews::PresetPrompt::Mode::kHidden) return;
  frame->invalidRect(presetPrompt->coveredRect());
  presetPrompt->hide();
  // Gives the focus up only if the prompt has it; a control the user has clicked meanwhile keeps
  // it.
  if (frame->getFocusView() == presetPrompt) frame->setFocusView(nullptr);
}

void OrbivanePlusEditor::promptAnswered() {
  using Mode = plusviews::PresetPrompt::Mode;
  // Mode, answer and text are copied out before hidePrompt, since hiding changes the prompt's
  // state.
  const Mode mode = presetPrompt->mode();
  const bool accepted = presetPrompt->answer() == plusviews::PresetPrompt::kAccept;
  char name[sizeof savingName];
  std::snprintf(name, sizeof name, "%.*s", plusviews::PresetPrompt::kMaxName, presetPrompt->text());
  hidePrompt();
  if (!accepted || !services) return;
  if (mode == Mode::kNaming) return savePreset(name, false);
  // The prompt held the question and not the name, so the name comes from savingName, where the
  // first attempt left it.
  if (mode == Mode::kConfirm) return savePreset(savingName, true);
}

void OrbivanePlusEditor::renameProgram(const char* name) {
  if (!effectHasPrograms()) return;  // the factory programs keep their names
  // Cut to the size the program bar shows, so that the stored name and the shown one agree.
  char copy[kProgramNameSize];
  std::snprintf(copy, sizeof copy, "%s", name);
  link->setProgramName(copy);
  // Takes the new name onto the panel at once, without waiting for the next idle.
  refreshProgramName();
}

// Handles the controls of the panel itself first, by tag; what passes the switch and is a
// parameter becomes an edit for the host.
void OrbivanePlusEditor::valueChanged(CDrawContext* context, CControl* control) {
  const int32_t tag = control->getTag();
  switch (tag) {
    case kSizeTag:
      // Only stores the choice. idle sees the difference from builtScaleIndex and rebuilds once
      // the event is over.
      if (services) services->setEditorScale(kScalePercent[sizeSwitch ? sizeSwitch->currentImage() : kDefaultScaleIndex]);
      return;
    case kPreviousTag: return chooseProgram(shownProgramIndex() - 1);
    case kNextTag: return chooseProgram(shownProgramIndex() + 1);
    case kProgramTag:
      // The program name reports both a finished rename and a click; the rename is tested first,
      // and a click opens or closes the menu.
      if (programLabel->wantsRename()) return renameProgram(programLabel->typedName());
      if (programMenu->isOpen()) {
        frame->invalidRect(programMenu->coveredRect());
        programMenu->close();
      } else {
        openMenu();
      }
      return;
    case kMenuTag: return menuChosen(programMenu->chosen());
    case kPromptTag: return promptAnswered();
    case kCompareATag: return compare(0);
    case kCompareBTag: return compare(1);
    // undo() hands out the step to take back, and applyStep writes its earlier values; Redo writes
    // the later ones.
    case kUndoTag: return applyStep(edits.undo(), true);
    case kRedoTag: return applyStep(edits.redo(), false);
    default: break;
  }
  if (!isPlusParameter(tag)) return;
  float value = control->getValue();
  const int choices = kPlusParameters[tag].choiceCount;
  // A choice goes to the host as exactly one of its positions.
  if (choices > 1) value = valueFromChoice(choiceFromValue(value, choices), choices);
  // Read before performEdit replaces it; undo needs the value from before the edit.
  const float before = link->parameter(tag);
  link->performEdit(tag, value);
  if (!replaying) {
    edits.add(tag, before, value);  // inside a drag's step, or one of its own
    refreshButtons();
  }
  // Sets the slider, the read-out and other controls of the tag from the link, so that they agree
  // with what the instance took.
  refreshParameter(tag);
  const PlusParameterKind kind = kPlusParameters[tag].kind;
  if (kind == PlusParameterKind::kWaveform || kind == PlusParameterKind::kPhase ||
      kind == PlusParameterKind::kAmplitude)
    refreshPictures();
  // Without a drawing context the changed views wait for the frame's next redraw; with one they
  // are drawn right here.
  if (!context) return;
  for (CControl* c : parameterControls[tag]) c->update(context);
  for (CControl* c : shapes)
    if (c) c->update(context);
  if (curves) curves->update(context);
  // A change of sync can enable or disable a rate slider, which belongs to another parameter's
  // list.
  for (int lfo = 0; lfo < kNumLfos; ++lfo)
    if (rateSliders[lfo]) rateSliders[lfo]->update(context);
  // Last, so that the tooltip takes the new value and is drawn over the controls just updated.
  trackMouse();
  if (tips) tips->update(context);
}
