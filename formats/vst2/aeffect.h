// The VST 2.x binary interface as this plug-in speaks it: the descriptor a host
// reads, the opcodes it sends and the callback opcodes we send back.
// Written from the published facts of the interface; fixed-width types only,
// because `long` differs between Linux x86_64 and Win64.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int32_t VstInt32;
typedef intptr_t VstIntPtr;

#if defined(_WIN32) && !defined(_WIN64)
#define VSTCALLBACK __cdecl
#else
#define VSTCALLBACK
#endif

struct AEffect;

// Host callback: the same shape as the dispatcher.
typedef VstIntPtr(VSTCALLBACK* audioMasterCallback)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                     VstIntPtr value, void* ptr, float opt);
typedef VstIntPtr(VSTCALLBACK* AEffectDispatcherProc)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                       VstIntPtr value, void* ptr, float opt);
typedef void(VSTCALLBACK* AEffectProcessProc)(AEffect* effect, float** inputs, float** outputs,
                                              VstInt32 sampleFrames);
typedef void(VSTCALLBACK* AEffectProcessDoubleProc)(AEffect* effect, double** inputs, double** outputs,
                                                    VstInt32 sampleFrames);
typedef void(VSTCALLBACK* AEffectSetParameterProc)(AEffect* effect, VstInt32 index, float value);
typedef float(VSTCALLBACK* AEffectGetParameterProc)(AEffect* effect, VstInt32 index);

// Four characters packed with the first one in the most significant byte.
constexpr VstInt32 fourCharCode(char a, char b, char c, char d) {
  return static_cast<VstInt32>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                               (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                               (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                               static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

constexpr VstInt32 kEffectMagic = fourCharCode('V', 's', 't', 'P');

// Natural alignment; never pack tighter than 8 (x86_64 offsets would move).
struct AEffect {
  VstInt32 magic;
  AEffectDispatcherProc dispatcher;
  AEffectProcessProc process;  // accumulating
  AEffectSetParameterProc setParameter;
  AEffectGetParameterProc getParameter;
  VstInt32 numPrograms;
  VstInt32 numParams;
  VstInt32 numInputs;
  VstInt32 numOutputs;
  VstInt32 flags;
  VstIntPtr resvd1;  // the host's; never touched by the plug-in
  VstIntPtr resvd2;  // the host's; never touched by the plug-in
  VstInt32 initialDelay;  // samples
  VstInt32 realQualities;
  VstInt32 offQualities;
  float ioRatio;
  void* object;  // the AudioEffect behind this descriptor
  void* user;    // some hosts write here
  VstInt32 uniqueID;
  VstInt32 version;
  AEffectProcessProc processReplacing;
  AEffectProcessDoubleProc processDoubleReplacing;  // null: no double path
  char future[56];
};

#if INTPTR_MAX == INT32_MAX
static_assert(sizeof(AEffect) == 144, "AEffect is 144 bytes on 32-bit targets");
static_assert(offsetof(AEffect, dispatcher) == 4, "layout");
static_assert(offsetof(AEffect, numPrograms) == 20, "layout");
static_assert(offsetof(AEffect, flags) == 36, "layout");
static_assert(offsetof(AEffect, resvd1) == 40, "layout");
static_assert(offsetof(AEffect, initialDelay) == 48, "layout");
static_assert(offsetof(AEffect, ioRatio) == 60, "layout");
static_assert(offsetof(AEffect, object) == 64, "layout");
static_assert(offsetof(AEffect, uniqueID) == 72, "layout");
static_assert(offsetof(AEffect, processReplacing) == 80, "layout");
static_assert(offsetof(AEffect, future) == 88, "layout");
#else
static_assert(sizeof(AEffect) == 192, "AEffect is 192 bytes on 64-bit targets");
static_assert(offsetof(AEffect, dispatcher) == 8, "layout");
static_assert(offsetof(AEffect, numPrograms) == 40, "layout");
static_assert(offsetof(AEffect, flags) == 56, "layout");
static_assert(offsetof(AEffect, resvd1) == 64, "layout");
static_assert(offsetof(AEffect, initialDelay) == 80, "layout");
static_assert(offsetof(AEffect, ioRatio) == 92, "layout");
static_assert(offsetof(AEffect, object) == 96, "layout");
static_assert(offsetof(AEffect, uniqueID) == 112, "layout");
static_assert(offsetof(AEffect, processReplacing) == 120, "layout");
static_assert(offsetof(AEffect, future) == 136, "layout");
#endif

// Descriptor flags.
enum VstAEffectFlags {
  effFlagsHasEditor = 1 << 0,
  effFlagsCanMono = 1 << 3,
  effFlagsCanReplacing = 1 << 4,
  effFlagsProgramChunks = 1 << 5,
  effFlagsIsSynth = 1 << 8,
};

// Dispatcher opcodes (host to plug-in). index / value / ptr / opt and the answer.
enum AEffectOpcodes {
  effOpen = 0,              // -> 0
  effClose = 1,             // the effect deletes itself -> 1
  effSetProgram = 2,        // value: program -> 0
  effGetProgram = 3,        // -> current program
  effSetProgramName = 4,    // ptr: const char* -> 0
  effGetProgramName = 5,    // ptr: char[kVstMaxProgNameLen + 1] -> 0
  effGetParamLabel = 6,     // index: param, ptr: char* -> 0
  effGetParamDisplay = 7,   // index: param, ptr: char* -> 0
  effGetParamName = 8,      // index: param, ptr: char* -> 0
  effGetVu = 9,             // -> vu * 32767
  effSetSampleRate = 10,    // opt: rate in Hz -> 0
  effSetBlockSize = 11,     // value: max frames -> 0
  effMainsChanged = 12,     // value: 1 resume, 0 suspend -> 0
  effEditGetRect = 13,      // ptr: ERect** to receive our rectangle -> 1
  effEditOpen = 14,         // ptr: parent HWND / X11 Window id -> 1
  effEditClose = 15,        // -> 0
  effEditIdle = 19,         // UI tick -> 0
  effIdentify = 22,         // -> 'NvEf'
  effGetChunk = 23,         // ptr: void** -> size
  effSetChunk = 24,         // value: size, ptr: data -> 0
  effProcessEvents = 25,    // ptr: VstEvents* -> 1 if handled
  effCanBeAutomated = 26,   // index: param -> 1 or 0
  effString2Parameter = 27, // index: param, ptr: const char* -> 1 if applied
  effGetNumProgramCategories = 28,
  effGetProgramNameIndexed = 29,  // index: program, value: category, ptr: char* -> 1 if it exists
  effGetInputProperties = 33,     // index: pin, ptr: VstPinProperties* -> 1 if filled
  effGetOutputProperties = 34,
  effGetPlugCategory = 35,        // -> VstPlugCategory
  effSetBlockSizeAndSampleRate = 43,  // value: block size, opt: rate
  effSetBypass = 44,              // value: on/off -> 1 if soft bypass
  effGetEffectName = 45,          // ptr: char[kVstMaxEffectNameLen + 1] -> 1
  effGetErrorText = 46,
  effGetVendorString = 47,        // ptr: char[kVstMaxVendorStrLen + 1] -> 1
  effGetProductString = 48,       // ptr: char[kVstMaxProductStrLen + 1] -> 1
  effGetVendorVersion = 49,       // -> version
  effVendorSpecific = 50,         // index, value, ptr, opt: the vendor's; 'PreS', 'AeCs', opt: a host's UI scale
  effCanDo = 51,                  // ptr: const char* -> 1 yes, -1 no, 0 don't know
  effGetTailSize = 52,            // -> samples
  effIdle = 53,
  effGetParameterProperties = 56, // index: param, ptr: VstParameterProperties* -> 1 if filled
  effKeysRequired = 57,
  effGetVstVersion = 58,          // -> interface version
  effEditKeyDown = 59,            // index: character, value: virtual key, opt: modifier bits -> 1 if used
  effEditKeyUp = 60,
  effSetEditKnobMode = 61,        // value: 0 circular, 1 relative circular, 2 linear
  effStartProcess = 71,
  effStopProcess = 72,
  effSetProcessPrecision = 77,
};

// Host callback opcodes (plug-in to host).
enum AudioMasterOpcodes {
  audioMasterAutomate = 0,    // index: param, opt: new value
  audioMasterVersion = 1,     // -> host's interface version, 0 for a pre-2 host
  audioMasterCurrentId = 2,
  audioMasterIdle = 3,        // asks the host to run its idle
  audioMasterGetTime = 7,     // value: mask of the kVst...Valid fields wanted -> VstTimeInfo* or 0 (audio thread)
  audioMasterSizeWindow = 15, // index: width px, value: height px -> 1 if the host resized
  audioMasterBeginEdit = 43,  // index: param
  audioMasterEndEdit = 44,    // index: param
};

// The host's transport, answered to audioMasterGetTime. samplePos and
// sampleRate are always valid; every other field only where its bit is in
// `flags` (some hosts fill only what the request's mask named).
struct VstTimeInfo {
  double samplePos;   // frames from the song's start
  double sampleRate;  // Hz
  double nanoSeconds;
  double ppqPos;      // quarter notes from the song's start
  double tempo;       // quarter notes per minute
  double barStartPos;  // quarter notes
  double cycleStartPos;
  double cycleEndPos;
  VstInt32 timeSigNumerator;
  VstInt32 timeSigDenominator;
  VstInt32 smpteOffset;
  VstInt32 smpteFrameRate;
  VstInt32 samplesToNextClock;
  VstInt32 flags;
};
static_assert(sizeof(VstTimeInfo) == 88, "VstTimeInfo is 88 bytes on every target");
static_assert(offsetof(VstTimeInfo, ppqPos) == 24, "layout");
static_assert(offsetof(VstTimeInfo, timeSigNumerator) == 64, "layout");
static_assert(offsetof(VstTimeInfo, flags) == 84, "layout");

enum VstTimeInfoFlags {
  kVstTransportChanged = 1,
  kVstTransportPlaying = 2,
  kVstTransportCycleActive = 4,
  kVstPpqPosValid = 512,
  kVstTempoValid = 1024,
  kVstBarsValid = 2048,
  kVstCyclePosValid = 4096,
  kVstTimeSigValid = 8192,
};

enum VstPlugCategory {
  kPlugCategUnknown = 0,
  kPlugCategEffect = 1,
  kPlugCategSynth = 2,
};

// Documented text lengths, in characters without the terminating zero.
enum VstStringConstants {
  kVstMaxProgNameLen = 24,
  kVstMaxParamStrLen = 8,
  kVstMaxVendorStrLen = 64,
  kVstMaxProductStrLen = 64,
  kVstMaxEffectNameLen = 32,
};

// Editor rectangle, in this field order.
struct ERect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};
static_assert(sizeof(ERect) == 8, "ERect is four 16-bit fields");

// Virtual key codes passed as `value` of effEditKeyDown / effEditKeyUp.
enum VstVirtualKey {
  VKEY_BACK = 1,
  VKEY_RETURN = 4,
  VKEY_ESCAPE = 6,
  VKEY_LEFT = 11,
  VKEY_UP = 12,
  VKEY_RIGHT = 13,
  VKEY_DOWN = 14,
  VKEY_ENTER = 19,  // on the numeric keypad
  VKEY_SHIFT = 54,
  VKEY_CONTROL = 55,
};

// Modifier bits, passed as a numeric float in `opt` of the key opcodes.
enum VstModifierKey {
  MODIFIER_SHIFT = 1,
  MODIFIER_ALTERNATE = 2,
  MODIFIER_COMMAND = 4,
  MODIFIER_CONTROL = 8,
};

struct VstKeyCode {
  VstInt32 character;
  unsigned char virt;
  unsigned char modifier;
};
