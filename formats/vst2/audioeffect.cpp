/*
 * Connects the function pointers a VST 2 host calls to virtual methods of a C++ object, and calls
 * back to the host the other way. The constructor fills the descriptor cEffect with the entry
 * functions and the object's own address; an entry function reads that address back and forwards
 * the call. Opcodes go to the virtual dispatcher: AudioEffectX answers the ones it knows and
 * passes the rest down to AudioEffect. Calls to the host leave through callHost. The object lives
 * until effClose, which deletes it together with the descriptor inside it.
 */
#include "audioeffect.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "value_text.h"

namespace {

// The constructor stores this as an AudioEffect*, so the void* has to be cast back to exactly that
// type. Casting it straight to a derived class could give a wrong address under multiple
// inheritance.
AudioEffect* effectOf(AEffect* e) { return e ? static_cast<AudioEffect*>(e->object) : nullptr; }

VstIntPtr VSTCALLBACK dispatchEntry(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                    float opt) {
  AudioEffect* effect = effectOf(e);
  if (!effect) return 0;
  // The dispatcher runs first so that close() still sees a complete object. The descriptor is a
  // member of the effect, so after the delete e dangles too and nothing here may touch it again.
  if (opcode == effClose) {
    effect->dispatcher(opcode, index, value, ptr, opt);
    delete effect;
    return 1;
  }
  return effect->dispatcher(opcode, index, value, ptr, opt);
}

// A host that hands us no channel arrays gets nothing processed rather than a crash.
bool channelsPresent(float** inputs, float** outputs, const AEffect* e) {
  // Both arrays must exist even when the matching channel count is zero: an effect with no inputs
  // still processes nothing if inputs is null.
  if (!inputs || !outputs) return false;
  // The counts come from the descriptor, so setNumInputs and setNumOutputs decide how many
  // pointers the host has to supply.
  for (VstInt32 i = 0; i < e->numInputs; ++i)
    if (!inputs[i]) return false;
  for (VstInt32 i = 0; i < e->numOutputs; ++i)
    if (!outputs[i]) return false;
  return true;
}

void VSTCALLBACK processEntry(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames) {
  AudioEffect* effect = effectOf(e);
  if (effect && channelsPresent(inputs, outputs, e)) effect->process(inputs, outputs, sampleFrames);
}

void VSTCALLBACK processReplacingEntry(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames) {
  AudioEffect* effect = effectOf(e);
  if (effect && channelsPresent(inputs, outputs, e)) effect->processReplacing(inputs, outputs, sampleFrames);
}

void VSTCALLBACK setParameterEntry(AEffect* e, VstInt32 index, float value) {
  if (AudioEffect* effect = effectOf(e)) effect->setParameter(index, value);
}

float VSTCALLBACK getParameterEntry(AEffect* e, VstInt32 index) {
  AudioEffect* effect = effectOf(e);
  return effect ? effect->getParameter(index) : 0.0f;
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : audioMaster(audioMaster),
      editor(nullptr),
      sampleRate(44100.0f),
      blockSize(1024),
      numPrograms(numPrograms),
      numParams(numParams),
      curProgram(0) {
  // Clearing comes first because the lines below set only some of the fields. The flags in
  // particular start at zero, and setFlag then changes them bit by bit.
  std::memset(&cEffect, 0, sizeof(cEffect));
  cEffect.magic = kEffectMagic;
  cEffect.dispatcher = dispatchEntry;
  cEffect.process = processEntry;
  cEffect.setParameter = setParameterEntry;
  cEffect.getParameter = getParameterEntry;
  cEffect.processReplacing = processReplacingEntry;
  // The counts exist twice: the host reads these, while the dispatcher checks program numbers
  // against the member numPrograms. A derived class that changes one has to change the other.
  cEffect.numPrograms = numPrograms;
  cEffect.numParams = numParams;
  cEffect.numInputs = 1;
  cEffect.numOutputs = 2;
  cEffect.ioRatio = 1.0f;
  cEffect.object = this;
  cEffect.uniqueID = fourCharCode('N', 'o', 'E', 'f');
  cEffect.version = 1;
}

// The effect owns its editor. A derived class whose editor needs derived members while closing
// must delete it earlier and null the pointer, which makes this delete do nothing.
AudioEffect::~AudioEffect() {
  delete editor;
  editor = nullptr;
}

void AudioEffect::setParameter(VstInt32, float) {}
float AudioEffect::getParameter(VstInt32) { return 0.0f; }

// The value is stored before the host is told, so a host that reads the parameter back from inside
// the callback gets the new one.
void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
  setParameter(index, value);
  callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::process(float**, float**, VstInt32) {}
void AudioEffect::processReplacing(float**, float**, VstInt32) {}

void AudioEffect::setProgramName(char*) {}
// Writing the terminator gives the host an empty string instead of whatever its buffer held
// before.
void AudioEffect::getProgramName(char* name) { name[0] = 0; }
void AudioEffect::getParameterLabel(VstInt32, char* label) { label[0] = 0; }
void AudioEffect::getParameterDisplay(VstInt32, char* text) { text[0] = 0; }
void AudioEffect::getParameterName(VstInt32, char* text) { text[0] = 0; }
VstInt32 AudioEffect::getChunk(void**, bool) { return 0; }
VstInt32 AudioEffect::setChunk(void*, VstInt32, bool) { return 0; }

// Ownership passes to the effect, but an editor registered earlier is not deleted here. The flag
// follows the pointer, so registering null also withdraws the editor from the descriptor.
void AudioEffect::setEditor(AEffEditor* newEditor) {
  editor = newEditor;
  setFlag(effFlagsHasEditor, editor != nullptr);
}

void AudioEffect::setFlag(VstInt32 flag, bool state) {
  if (state)
    cEffect.flags |= flag;
  else
    cEffect.flags &= ~flag;
}

// Without a host callback the answer is 0, which the wrappers turn into false or, in getTimeInfo,
// into a null pointer.
VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

void AudioEffect::masterIdle() { callHost(audioMasterIdle); }

void AudioEffect::float2string(float value, char* text) { writeTruncatedNumber(value, text); }

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  char* text = static_cast<char*>(ptr);
  switch (opcode) {
    case effOpen:
      open();
      return 0;
    case effClose:
      close();
      return 0;
    // The range is checked at the full width of value, before the cast. With 64-bit pointers
    // 4294967296 is therefore refused, where casting first would have made it program 0.
    case effSetProgram:
      // Out-of-range programs, negative ones included, leave the current program.
      if (value >= 0 && value < numPrograms) setProgram(static_cast<VstInt32>(value));
      return 0;
    case effGetProgram:
      return getProgram();
    case effSetProgramName:
      if (text) setProgramName(text);
      return 0;
    case effGetProgramName:
      if (text) getProgramName(text);
      return 0;
    case effGetParamLabel:
      if (text) getParameterLabel(index, text);
      return 0;
    case effGetParamDisplay:
      if (text) getParameterDisplay(index, text);
      return 0;
    case effGetParamName:
      if (text) getParameterName(index, text);
      return 0;
    case effGetVu:
      // Scales a level of 0 to 1 to the integer range up to 32767, dropping the fraction: 0.5
      // gives 16383.5 and is returned as 16383.
      return static_cast<VstIntPtr>(getVu() * 32767.0f);
    case effSetSampleRate:
      setSampleRate(opt);
      return 0;
    case effSetBlockSize:
      setBlockSize(static_cast<VstInt32>(value));
      return 0;
    case effMainsChanged:
      // Any nonzero value means switched on and leads to resume(); zero leads to suspend().
      if (value)
        resume();
      else
        suspend();
      return 0;
    case effEditGetRect:
      // ptr is where the host wants the rectangle's address stored, not a rectangle to be filled
      // in.
      if (editor && ptr) return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
      return 0;
    case effEditOpen:
      if (editor) return editor->open(ptr) ? 1 : 0;
      return 0;
    case effEditClose:
      if (editor) editor->close();
      return 0;
    case effEditIdle:
      if (editor) editor->idle();
      return 0;
    case effIdentify:
      return fourCharCode('N', 'v', 'E', 'f');
    case effGetChunk:
      // A nonzero index asks for the current program alone, zero for the whole bank. The result is
      // the chunk's size in bytes, and its address goes out through ptr.
      if (ptr) return getChunk(static_cast<void**>(ptr), index != 0);
      return 0;
    case effSetChunk:
      // Here value carries the byte count and ptr the data itself, unlike effGetChunk, where ptr
      // receives an address.
      if (ptr) return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
      return 0;
    default:
      return 0;
  }
}

AudioEffectX::AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : AudioEffect(audioMaster, numPrograms, numParams) {}

bool AudioEffectX::getProgramNameIndexed(VstInt32, VstInt32, char*) { return false; }

// Reads the flag at the time of the call, so an effect that sets effFlagsIsSynth in its
// constructor is reported as a synth without overriding this.
VstPlugCategory AudioEffectX::getPlugCategory() {
  return (cEffect.flags & effFlagsIsSynth) ? kPlugCategSynth : kPlugCategUnknown;
}

// The filter travels in the value argument, and the host returns a pointer as an integer. The
// structure belongs to the host, so read it during the current block and do not keep the pointer.
VstTimeInfo* AudioEffectX::getTimeInfo(VstInt32 filter) {
  return reinterpret_cast<VstTimeInfo*>(callHost(audioMasterGetTime, 0, filter));
}

bool AudioEffectX::beginEdit(VstInt32 index) { return callHost(audioMasterBeginEdit, index) != 0; }
bool AudioEffectX::endEdit(VstInt32 index) { return callHost(audioMasterEndEdit, index) != 0; }
// The width takes the index argument and the height the value argument.
bool AudioEffectX::sizeWindow(VstInt32 width, VstInt32 height) {
  return callHost(audioMasterSizeWindow, width, height) != 0;
}

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  char* text = static_cast<char*>(ptr);
  switch (opcode) {
    case effProcessEvents:
      return processEvents(ptr);
    case effCanBeAutomated:
      return canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter:
      return text && string2parameter(index, text) ? 1 : 0;
    case effGetNumProgramCategories:
      return getNumCategories();
    case effGetProgramNameIndexed:
      // The arguments cross over: the opcode has the category in value and the program in index,
      // while the method takes the category first.
      return text && getProgramNameIndexed(static_cast<VstInt32>(value), index, text) ? 1 : 0;
    case effGetInputProperties:
      return ptr && getInputProperties(index, ptr) ? 1 : 0;
    case effGetOutputProperties:
      return ptr && getOutputProperties(index, ptr) ? 1 : 0;
    case effGetPlugCategory:
      return getPlugCategory();
    case effSetBlockSizeAndSampleRate:
      // Only the base's copies change; setSampleRate is not called.
      blockSize = static_cast<VstInt32>(value);
      sampleRate = opt;
      return 0;
    case effSetBypass:
      return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName:
      return text && getEffectName(text) ? 1 : 0;
    case effGetErrorText:
      return text && getErrorText(text) ? 1 : 0;
    case effGetVendorString:
      return text && getVendorString(text) ? 1 : 0;
    case effGetProductString:
      return text && getProductString(text) ? 1 : 0;
    case effGetVendorVersion:
      return getVendorVersion();
    case effCanDo:
      return text ? canDo(text) : 0;
    case effVendorSpecific:
      return vendorSpecific(index, value, ptr, opt);
    case effGetTailSize:
      return getGetTailSize();
    case effGetParameterProperties:
      return ptr && getParameterProperties(index, ptr) ? 1 : 0;
    case effKeysRequired:
      return 1;  // keys are not required
    case effGetVstVersion:
      return getVstVersion();
    case effEditKeyDown:
    case effEditKeyUp:
      if (editor) {
        VstKeyCode key;
        key.character = index;
        // Only the low eight bits are kept, as virt is a single byte.
        key.virt = static_cast<unsigned char>(value);
        // Hosts send the modifier bits as a numeric float; anything else counts as none.
        key.modifier = (opt >= 0.0f && opt < 256.0f) ? static_cast<unsigned char>(opt) : 0;
        const bool used = opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
        return used ? 1 : 0;
      }
      return 0;
    case effSetEditKnobMode:
      return editor && editor->setKnobMode(static_cast<VstInt32>(value)) ? 1 : 0;
    default:
      // Opcodes not listed above, effOpen and effClose among them, get their answer from the base.
      // An override further down has to pass on what it does not handle in the same way, or
      // close() and the program and editor requests are lost.
      return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
  }
}
