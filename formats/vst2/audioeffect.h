// Base classes of a VST 2.x effect: the descriptor's entry functions forward
// host calls to virtual operations that an effect overrides where it has
// something to say. Every other request keeps the answer given here.
//
// Threads: the dispatcher runs on the host's UI or main thread, the process
// routines on its audio thread, setParameter / getParameter on either.
#pragma once

#include "aeffect.h"

class AEffEditor;

class AudioEffect {
 public:
  AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
  // Deletes the editor, if one was registered.
  virtual ~AudioEffect();

  virtual void setParameter(VstInt32 index, float value);
  virtual float getParameter(VstInt32 index);
  // Stores through setParameter, then tells the host (audioMasterAutomate).
  virtual void setParameterAutomated(VstInt32 index, float value);

  virtual void process(float** inputs, float** outputs, VstInt32 sampleFrames);
  virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames);

  virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

  virtual void open() {}
  virtual void close() {}
  virtual void suspend() {}
  virtual void resume() {}

  virtual VstInt32 getProgram() { return curProgram; }
  virtual void setProgram(VstInt32 program) { curProgram = program; }
  virtual void setProgramName(char* name);
  virtual void getProgramName(char* name);

  virtual void getParameterLabel(VstInt32 index, char* label);
  virtual void getParameterDisplay(VstInt32 index, char* text);
  virtual void getParameterName(VstInt32 index, char* text);

  virtual void setSampleRate(float rate) { sampleRate = rate; }
  virtual void setBlockSize(VstInt32 size) { blockSize = size; }
  virtual float getVu() { return 0.0f; }
  virtual VstInt32 getChunk(void** data, bool isPreset);
  virtual VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset);

  // Value to text: eight characters, fractional digits cut off, taken from
  // the exact binary value of the float.
  virtual void float2string(float value, char* text);

  // Host services.
  virtual void masterIdle();

  AEffect* getAeffect() { return &cEffect; }
  AEffEditor* getEditor() const { return editor; }
  void setEditor(AEffEditor* newEditor);

  void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
  void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
  void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
  void canProcessReplacing(bool state) { setFlag(effFlagsCanReplacing, state); }
  void canMono(bool state) { setFlag(effFlagsCanMono, state); }
  void programsAreChunks(bool state) { setFlag(effFlagsProgramChunks, state); }

 protected:
  void setFlag(VstInt32 flag, bool state);
  VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f);

  audioMasterCallback audioMaster;
  AEffEditor* editor;
  float sampleRate;     // Hz
  VstInt32 blockSize;   // frames
  VstInt32 numPrograms;
  VstInt32 numParams;
  VstInt32 curProgram;
  AEffect cEffect;
};

class AudioEffectX : public AudioEffect {
 public:
  AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);

  VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

  virtual bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text);
  virtual VstPlugCategory getPlugCategory();
  virtual bool getEffectName(char* name) { return false; }
  virtual bool getVendorString(char* text) { return false; }
  virtual bool getProductString(char* text) { return false; }
  virtual VstInt32 getVendorVersion() { return 0; }
  virtual VstInt32 canDo(char* text) { return 0; }
  virtual VstInt32 getVstVersion() { return 2300; }
  virtual VstInt32 getNumCategories() { return 1; }
  virtual bool canParameterBeAutomated(VstInt32 index) { return true; }
  virtual bool string2parameter(VstInt32 index, char* text) { return false; }
  virtual bool getInputProperties(VstInt32 index, void* properties) { return false; }
  virtual bool getOutputProperties(VstInt32 index, void* properties) { return false; }
  virtual bool getParameterProperties(VstInt32 index, void* properties) { return false; }
  virtual VstInt32 getGetTailSize() { return 0; }
  virtual bool setBypass(bool onOff) { return false; }
  virtual bool getErrorText(char* text) { return false; }
  virtual VstInt32 processEvents(void* events) { return 0; }
  virtual VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) { return 0; }

  // Audio thread: the host's transport for the current block, with at least
  // the fields whose kVst...Valid bits are in `filter`; null if it tells none.
  VstTimeInfo* getTimeInfo(VstInt32 filter);

  // Gesture brackets around a user's edit, reported to the host.
  virtual bool beginEdit(VstInt32 index);
  virtual bool endEdit(VstInt32 index);
  // Asks the host to make the editor's window width x height px; true if it did.
  // UI thread (some hosts insist).
  bool sizeWindow(VstInt32 width, VstInt32 height);
};

// The editor seen from the effect: the dispatcher's editor opcodes go here.
class AEffEditor {
 public:
  explicit AEffEditor(AudioEffect* effect) : effect(effect), systemWindow(nullptr) {}
  virtual ~AEffEditor() {}

  virtual bool getRect(ERect** rect) {
    *rect = nullptr;
    return false;
  }
  virtual bool open(void* ptr) {
    systemWindow = ptr;
    return false;
  }
  virtual void close() { systemWindow = nullptr; }
  virtual void idle() {}
  virtual bool onKeyDown(VstKeyCode& keyCode) { return false; }
  virtual bool onKeyUp(VstKeyCode& keyCode) { return false; }
  virtual bool setKnobMode(VstInt32 mode) { return false; }
  virtual bool onWheel(float distance) { return false; }

  AudioEffect* getEffect() const { return effect; }

 protected:
  AudioEffect* effect;
  void* systemWindow;
};
