/*
 * Adapts the panner to the VST2 effect interface: hosts set parameters and programs here, and the
 * two audio calls pass the current values on to processEffectBlock. A parameter value lives in two
 * places, the selected program's record and the atomic array current, and the audio path reads the
 * array. setParameter writes both, and setProgram replays a stored program through it, so the
 * editor hears of those values too. The records come from one allocation that may fail, so methods
 * that use them test the pointer first.
 */
#include "orbivane.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "classic_block.h"
#include "classic_ui.h"
#include "mappings.h"
#include "orbivane_version.h"
#include "vst2/editor_bridge.h"
#include "vst2_module.h"

namespace {

// Hosts find the plug-in of a saved project by this ID, so a change would cut existing projects
// off.
constexpr VstInt32 kUniqueId = fourCharCode('O', 'r', 'b', 'V');
// The release number as hosts show it: 1.0.0 is 1000.
constexpr VstInt32 kVendorVersion = kOrbivaneVersionMajor * 1000 + kOrbivaneVersionMinor * 100 + kOrbivaneVersionPatch;
constexpr const char* kEffectName = "Orbivane";
constexpr const char* kVendor = "harvelt";

}  // namespace

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) { return new Orbivane(audioMaster); }

Orbivane::Orbivane(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, kNumPrograms, kNumParams),
      currentSampleRate(44100.0f),
      sampleCounter(0),
      programs(nullptr),
      currentProgram(0) {
  // Filled before the programs exist, so current holds the defaults even if the allocation below
  // yields null and setProgram is skipped.
  for (int i = 0; i < kNumParams; ++i) current[i].store(kParameters[i].defaultValue, std::memory_order_relaxed);
  programs = new (std::nothrow) OrbivaneProgram[kNumPrograms];
  if (programs) setProgram(0);

  setNumInputs(2);
  setNumOutputs(2);
  setUniqueID(kUniqueId);
  canMono(true);
  canProcessReplacing(true);

  if (!EditorBridge::attach(this, kNumParams,
                            [](EditorBridge* link) { return kClassicUi.createEditor(link, nullptr, 0.0); }))
    outOfMemory = true;
}

Orbivane::~Orbivane() {
  delete[] programs;
  programs = nullptr;
}

void Orbivane::setParameter(VstInt32 index, float value) {
  if (isParameter(index)) {
    if (programs) programs[currentProgram][index] = value;
    // Relaxed order is enough for single values, but nothing ties several together: a reader on
    // another thread can see a mix of two programs while setProgram runs.
    current[index].store(value, std::memory_order_relaxed);
  }
  if (editor) static_cast<EditorBridge*>(editor)->parameterChanged(index);
}

float Orbivane::getParameter(VstInt32 index) {
  return isParameter(index) ? current[index].load(std::memory_order_relaxed) : 0.0f;
}

VstInt32 Orbivane::getProgram() { return currentProgram; }

void Orbivane::setProgram(VstInt32 program) {
  // The dispatcher filters host requests; a direct call out of range is ignored too.
  if (!programs || static_cast<uint32_t>(program) >= static_cast<uint32_t>(kNumPrograms)) return;
  // Switch first: setParameter writes into programs[currentProgram], so under the old index the
  // loop would copy the new values over the program being left. This way each value lands back on
  // itself.
  currentProgram = program;
  for (int i = 0; i < kNumParams; ++i) setParameter(i, programs[currentProgram][i]);
}

void Orbivane::setProgramName(char* name) {
  if (!programs) return;
  // Names longer than the record holds keep their first 31 characters.
  char* stored = programs[currentProgram].name;
  // strncpy adds no zero when the name has 31 or more characters, hence the last byte set by hand.
  std::strncpy(stored, name, kProgramNameSize - 1);
  stored[kProgramNameSize - 1] = 0;
}

void Orbivane::getProgramName(char* name) {
  if (!programs) {
    name[0] = 0;
    return;
  }
  const char* stored = programs[currentProgram].name;
  // Only the text handed out gets the number: at index 4 an "Init" program reads "Init 5", and the
  // record keeps its name.
  if (std::strcmp(stored, "Init") == 0)
    std::snprintf(name, kProgramNameSize, "Init %d", static_cast<int>(currentProgram + 1));
  else
    std::strcpy(name, stored);
}

void Orbivane::getParameterLabel(VstInt32 index, char* label) {
  if (isParameter(index)) std::strcpy(label, kParameters[index].label);
}

void Orbivane::getParameterDisplay(VstInt32 index, char* text) {
  if (isParameter(index)) parameterText(index, current[index].load(std::memory_order_relaxed), text, [this](float v, char* t) { float2string(v, t); });
}

void Orbivane::getParameterName(VstInt32 index, char* text) {
  if (isParameter(index)) std::strcpy(text, kParameters[index].name);
}

void Orbivane::setSampleRate(float rate) {
  // Rejected before either copy changes, so the base class and currentSampleRate stay in step.
  if (!isUsableSampleRate(rate)) return;
  AudioEffectX::setSampleRate(rate);
  currentSampleRate.store(rate, std::memory_order_relaxed);
}

bool Orbivane::getProgramNameIndexed(VstInt32, VstInt32 index, char* text) {
  // The cast turns -1 into 4294967295, so one comparison rejects both ends.
  if (!programs || static_cast<uint32_t>(index) >= static_cast<uint32_t>(kNumPrograms)) return false;
  std::strcpy(text, programs[index].name);
  return true;
}

VstPlugCategory Orbivane::getPlugCategory() { return kPlugCategEffect; }

bool Orbivane::getEffectName(char* name) {
  std::strcpy(name, kEffectName);
  return true;
}

bool Orbivane::getVendorString(char* text) {
  std::strcpy(text, kVendor);
  return true;
}

bool Orbivane::getProductString(char* text) {
  std::strcpy(text, kEffectName);
  return true;
}

VstInt32 Orbivane::getVendorVersion() { return kVendorVersion; }

void Orbivane::process(float** inputs, float** outputs, VstInt32 sampleFrames) {
  processBlock(inputs, outputs, sampleFrames, false);
}

void Orbivane::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
  processBlock(inputs, outputs, sampleFrames, true);
}

void Orbivane::processBlock(float** inputs, float** outputs, VstInt32 sampleFrames, bool replacing) {
  // The counter goes in by address because the LFOs' time base must carry over from one block to
  // the next.
  processEffectBlock(current, {inputs[0], inputs[1], outputs[0], outputs[1], sampleFrames, replacing, &sampleCounter,
                               &currentSampleRate, nullptr});
}
