// The VST3 binary interface as this plug-in and our test host speak it: base
// types, result codes, interface ids, the interfaces (abstract classes whose
// vtables are the method lists in order, base first) and the structs that
// cross the boundary, with their sizes and offsets checked for x86_64 and i686.
// Written from the published facts of the interface; nothing else is declared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Interface methods use stdcall on 32-bit Windows and the platform's one
// convention everywhere else.
#if defined(_WIN32) && !defined(_WIN64)
#define V3_API __stdcall
#else
#define V3_API
#endif

namespace v3 {

// Success is zero, so a result must be compared with kResultOk and not used as a truth value.
typedef int32_t tresult;
// One byte wide, because the size of C++ bool is left to the compiler.
typedef uint8_t TBool;
// Sixteen bits on each platform, unlike wchar_t, which has 32 on Linux.
typedef char16_t char16;
// As a function parameter this array becomes a plain pointer, so sizeof gives the pointer's size
// there; use kString128Units for the capacity.
typedef char16 String128[128];
// Raw bytes without a terminator, so string functions do not apply. As a parameter it also becomes
// a pointer.
typedef char TUID[16];
typedef uint32_t ParamID;
typedef double ParamValue;
typedef uint64_t SpeakerArrangement;

constexpr int kString128Units = 128;  // UTF-16 units, the terminating zero included

// Windows uses the COM values; the truth values are 0 and 1 everywhere.
#if defined(_WIN32)
constexpr tresult kNoInterface = static_cast<tresult>(0x80004002u);
constexpr tresult kResultOk = 0;
constexpr tresult kResultFalse = 1;
// The literal exceeds the int32_t range, so the cast yields the negative number with the same
// bits: 0x80070057 becomes -2147024809.
constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057u);
constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001u);
constexpr tresult kInternalError = static_cast<tresult>(0x80004005u);
constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFFu);
constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000Eu);
#else
// Of these codes only this one is negative, so a test for a result below zero misses the other
// failures. Compare with the named codes.
constexpr tresult kNoInterface = -1;
constexpr tresult kResultOk = 0;
constexpr tresult kResultFalse = 1;
constexpr tresult kInvalidArgument = 2;
constexpr tresult kNotImplemented = 3;
constexpr tresult kInternalError = 4;
constexpr tresult kNotInitialized = 5;
constexpr tresult kOutOfMemory = 6;
#endif
// Methods that answer yes or no return this or kResultFalse; the latter is a plain "no" and
// differs from the error codes.
constexpr tresult kResultTrue = kResultOk;

// Sixteen id bytes from the four words an id is written as. Windows stores the
// first eight bytes in GUID order (little-endian Data1, Data2, Data3); other
// systems store all four words big-endian. Either way the host's text form of
// the id reads the four words in order.
struct Uid {
  // The array sits in a struct because a function cannot return a bare array, and makeUid has to
  // return one at compile time.
  char bytes[16];
};

// Takes one byte out of a word: for 0x22888DDB a shift of 24 gives 0x22 and a shift of 0 gives
// 0xDB. Where char is signed, bytes above 0x7F become negative but keep their bits.
constexpr char byteOf(uint32_t word, int shift) { return static_cast<char>((word >> shift) & 0xFFu); }

constexpr Uid makeUid(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) {
#if defined(_WIN32)
  // The first word is reversed as a whole and each half of the second word on its own. 0x22888DDB,
  // 0x156E45AE becomes DB 8D 88 22, 6E 15, AE 45. The last two words stay big-endian.
  return Uid{{byteOf(w1, 0), byteOf(w1, 8), byteOf(w1, 16), byteOf(w1, 24), byteOf(w2, 16), byteOf(w2, 24),
              byteOf(w2, 0), byteOf(w2, 8), byteOf(w3, 24), byteOf(w3, 16), byteOf(w3, 8), byteOf(w3, 0),
              byteOf(w4, 24), byteOf(w4, 16), byteOf(w4, 8), byteOf(w4, 0)}};
#else
  // The same two words become 22 88 8D DB 15 6E 45 AE, so an id stored by one platform's rule does
  // not match the other's.
  return Uid{{byteOf(w1, 24), byteOf(w1, 16), byteOf(w1, 8), byteOf(w1, 0), byteOf(w2, 24), byteOf(w2, 16),
              byteOf(w2, 8), byteOf(w2, 0), byteOf(w3, 24), byteOf(w3, 16), byteOf(w3, 8), byteOf(w3, 0),
              byteOf(w4, 24), byteOf(w4, 16), byteOf(w4, 8), byteOf(w4, 0)}};
#endif
}

// A host's id pointer may be null; an id is compared as its sixteen bytes.
inline bool sameUid(const void* id, const Uid& uid) { return id && std::memcmp(id, uid.bytes, 16) == 0; }

// ---- Scalar constants -------------------------------------------------------

enum MediaType : int32_t { kAudio = 0, kEvent = 1 };
// Unscoped with a fixed 32-bit type, so its values convert without a cast to the int32_t
// parameters and fields that carry them across the boundary.
enum BusDirection : int32_t { kInput = 0, kOutput = 1 };
enum BusType : int32_t { kMain = 0, kAux = 1 };
enum BusFlags : uint32_t { kDefaultActive = 1u << 0 };
// Decides which member of the union in AudioBusBuffers is in use.
enum SymbolicSampleSize : int32_t { kSample32 = 0, kSample64 = 1 };
enum ProcessMode : int32_t { kRealtime = 0, kPrefetch = 1, kOffline = 2 };

constexpr SpeakerArrangement kSpeakerL = 1u << 0;
constexpr SpeakerArrangement kSpeakerR = 1u << 1;
// An arrangement is a set of speaker bits, here 1 | 2 = 3, and the number of set bits is the
// channel count.
constexpr SpeakerArrangement kStereo = kSpeakerL | kSpeakerR;
// Mono has a speaker bit of its own and is not the left speaker alone, so comparing an arrangement
// with kSpeakerL does not find it.
constexpr SpeakerArrangement kMono = 1u << 19;

enum ParameterFlags : int32_t {
  kCanAutomate = 1 << 0,
  kIsReadOnly = 1 << 1,
  kIsList = 1 << 3,
  kIsHidden = 1 << 4,
  kIsProgramChange = 1 << 15,
  kIsBypass = 1 << 16,
};

// Argument of IComponentHandler::restartComponent, by which a controller tells the host that its
// parameter values changed.
enum RestartFlags : int32_t { kParamValuesChanged = 1 << 2 };

constexpr int32_t kRootUnitId = 0;
// Used as parentUnitId by the root unit, which has nothing above it.
constexpr int32_t kNoParentUnitId = -1;
// Stands in UnitInfo::programListId for a unit without programs.
constexpr int32_t kNoProgramListId = -1;
// The largest int32_t, used as a class's cardinality when the number of instances is not limited.
constexpr int32_t kManyInstances = 0x7FFFFFFF;
// Answer of getTailSamples when the output ends with the input.
constexpr uint32_t kNoTail = 0;

enum FactoryFlags : int32_t { kUnicode = 1 << 4 };
enum ClassFlags : uint32_t { kDistributable = 1u << 0 };

// The origin of a stream seek, with the same meaning as the C library's seek modes.
enum SeekMode : int32_t { kSeekSet = 0, kSeekCur = 1, kSeekEnd = 2 };

// IProcessContextRequirements: the context fields a processor reads.
enum ProcessContextNeeds : uint32_t {
  kNeedProjectTimeMusic = 1u << 2,
  kNeedBarPositionMusic = 1u << 3,
  kNeedCycleMusic = 1u << 4,
  kNeedTempo = 1u << 6,
  kNeedTimeSignature = 1u << 7,
  kNeedTransportState = 1u << 10,
};

// ProcessContext::state bits used here.
enum ProcessContextState : uint32_t {
  // This bit and kCycleActive describe the transport; the bits ending in Valid say which fields
  // may be read. A state of 0x402 means playing with a valid tempo, while the cycle and bar fields
  // must be ignored.
  kPlaying = 1u << 1,
  kCycleActive = 1u << 2,
  kProjectTimeMusicValid = 1u << 9,
  kTempoValid = 1u << 10,
  kBarPositionValid = 1u << 11,
  kCycleValid = 1u << 12,
  kTimeSigValid = 1u << 13,
};

// Eighteen characters and the terminator, which fits the 32-byte category fields of the class
// structs.
constexpr const char* kAudioEffectCategory = "Audio Module Class";
// The platform type names the kind of handle passed to IPlugView::attached: a window handle here,
// an X11 window id for the next one. It is compared as text, not by pointer.
constexpr const char* kPlatformHwnd = "HWND";
constexpr const char* kPlatformX11 = "X11EmbedWindowID";
constexpr const char* kEditorViewName = "editor";

// ---- Structs ----------------------------------------------------------------
// Natural alignment gives the interface's layout on all three targets.

struct PFactoryInfo {
  // The three text fields take 64 + 256 + 128 = 448 bytes, which is where flags begins.
  // copyToField fits them, given each field's full size.
  char vendor[64];
  char url[256];
  char email[128];
  int32_t flags;
};

struct PClassInfo {
  TUID cid;
  int32_t cardinality;
  char category[32];
  char name[64];
};

struct PClassInfo2 {
  // The first four fields repeat PClassInfo at the same offsets, so both structs can be filled
  // from the same class data.
  TUID cid;
  int32_t cardinality;
  char category[32];
  char name[64];
  uint32_t classFlags;
  char subCategories[128];
  char vendor[64];
  char version[64];
  char sdkVersion[64];
};

struct PClassInfoW {
  TUID cid;
  int32_t cardinality;
  char category[32];
  // From here some fields are UTF-16 and some stay 8-bit: this one takes 128 bytes and moves
  // classFlags to 52 + 128 = 180, where PClassInfo2 has it at 116.
  char16 name[64];
  uint32_t classFlags;
  char subCategories[128];
  // The size in units is 64, not 128; copyToUtf16 expects units.
  char16 vendor[64];
  char16 version[64];
  char16 sdkVersion[64];
};

struct BusInfo {
  int32_t mediaType;
  int32_t direction;
  int32_t channelCount;
  // Occupies 256 bytes, from offset 12 to 268.
  String128 name;
  int32_t busType;
  uint32_t flags;
};

struct RoutingInfo {
  int32_t mediaType;
  int32_t busIndex;
  int32_t channel;
};

struct ProcessSetup {
  int32_t processMode;
  int32_t symbolicSampleSize;
  // An upper limit for ProcessData::numSamples; buffers sized by it fit each later block.
  int32_t maxSamplesPerBlock;
  // Three 32-bit fields end at 12, so four padding bytes come before this double at 16.
  double sampleRate;  // Hz
};

struct AudioBusBuffers {
  int32_t numChannels;
  // A stereo bus that is silent on both channels has the value 3.
  uint64_t silenceFlags;  // bit n: channel n is silent
  // One pointer seen as either type; symbolicSampleSize in ProcessData tells which member to read.
  // It leads to numChannels channel pointers.
  union {
    float** channelBuffers32;
    double** channelBuffers64;
  };
};

class IParameterChanges;
class IEventList;
struct ProcessContext;

struct ProcessData {
  int32_t processMode;
  int32_t symbolicSampleSize;
  // May be zero when the host only delivers parameter changes, so the changes have to be handled
  // even when there is no audio to compute.
  int32_t numSamples;
  int32_t numInputs;   // audio buses
  int32_t numOutputs;  // audio buses
  // One entry for each bus, so channel c of bus b is inputs[b].channelBuffers32[c] with 32-bit
  // samples.
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  // Optional: a host may pass null, so test it before reading the state bits.
  ProcessContext* processContext;
};

struct ProcessContext {
  // Read first: its Valid bits decide whether the musical fields further down hold anything.
  uint32_t state;
  double sampleRate;  // Hz
  int64_t projectTimeSamples;
  int64_t systemTime;  // ns
  int64_t continousTimeSamples;
  double projectTimeMusic;  // quarter notes
  double barPositionMusic;  // quarter notes
  double cycleStartMusic;
  double cycleEndMusic;
  double tempo;  // quarter notes per minute
  int32_t timeSigNumerator;
  int32_t timeSigDenominator;
  uint8_t chordKeyNote;
  uint8_t chordRootNote;
  int16_t chordMask;
  int32_t smpteOffsetSubframes;
  uint32_t frameRateFramesPerSecond;
  uint32_t frameRateFlags;
  // Ends at byte 108; the 8-byte alignment of the struct pads it to 112.
  int32_t samplesToNextClock;
};

struct ParameterInfo {
  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  int32_t stepCount;  // 0 continuous, N: N + 1 values at index / N
  // On the same 0 to 1 scale as the steps: with stepCount 4, the third of the five values is 2 / 4
  // = 0.5.
  ParamValue defaultNormalizedValue;
  // The id of the unit that groups the parameter, kRootUnitId if there is no other.
  int32_t unitId;
  int32_t flags;
};

struct UnitInfo {
  int32_t id;
  int32_t parentUnitId;
  String128 name;
  // Refers to ProgramListInfo::id, or holds kNoProgramListId.
  int32_t programListId;
};

struct ProgramListInfo {
  int32_t id;
  String128 name;
  int32_t programCount;
};

struct ViewRect {
  // Edges, not a size: the width is right - left and the height bottom - top.
  int32_t left, top, right, bottom;  // px
};

// Host and plug-in read these structs by offset, possibly built by different compilers. A changed
// type, order or packing stops the build here instead of corrupting data at run time.
static_assert(sizeof(char16) == 2 && sizeof(TBool) == 1, "scalar sizes");
static_assert(sizeof(PFactoryInfo) == 452 && offsetof(PFactoryInfo, flags) == 448, "PFactoryInfo");
static_assert(sizeof(PClassInfo) == 116 && offsetof(PClassInfo, name) == 52, "PClassInfo");
static_assert(sizeof(PClassInfo2) == 440 && offsetof(PClassInfo2, classFlags) == 116 &&
                  offsetof(PClassInfo2, subCategories) == 120 && offsetof(PClassInfo2, vendor) == 248 &&
                  offsetof(PClassInfo2, version) == 312 && offsetof(PClassInfo2, sdkVersion) == 376,
              "PClassInfo2");
static_assert(sizeof(PClassInfoW) == 696 && offsetof(PClassInfoW, name) == 52 &&
                  offsetof(PClassInfoW, classFlags) == 180 && offsetof(PClassInfoW, subCategories) == 184 &&
                  offsetof(PClassInfoW, vendor) == 312 && offsetof(PClassInfoW, version) == 440 &&
                  offsetof(PClassInfoW, sdkVersion) == 568,
              "PClassInfoW");
static_assert(sizeof(BusInfo) == 276 && offsetof(BusInfo, name) == 12 && offsetof(BusInfo, busType) == 268 &&
                  offsetof(BusInfo, flags) == 272,
              "BusInfo");
static_assert(sizeof(RoutingInfo) == 12, "RoutingInfo");
static_assert(sizeof(ProcessSetup) == 24 && offsetof(ProcessSetup, sampleRate) == 16, "ProcessSetup");
// On a 32-bit target the pointer ends at byte 20, and alignment to 8 still rounds the size up to
// 24.
static_assert(sizeof(AudioBusBuffers) == 24 && offsetof(AudioBusBuffers, silenceFlags) == 8 &&
                  offsetof(AudioBusBuffers, channelBuffers32) == 16,
              "AudioBusBuffers");
static_assert(sizeof(ProcessContext) == 112 && offsetof(ProcessContext, sampleRate) == 8 &&
                  offsetof(ProcessContext, projectTimeSamples) == 16 &&
                  offsetof(ProcessContext, projectTimeMusic) == 40 && offsetof(ProcessContext, tempo) == 72 &&
                  offsetof(ProcessContext, timeSigNumerator) == 80 && offsetof(ProcessContext, chordKeyNote) == 88 &&
                  offsetof(ProcessContext, frameRateFramesPerSecond) == 96 &&
                  offsetof(ProcessContext, samplesToNextClock) == 104,
              "ProcessContext");
// The three strings end at 4 + 3 * 256 = 772. stepCount fills the gap to 776, a multiple of 8, so
// the double needs no padding.
static_assert(sizeof(ParameterInfo) == 792 && offsetof(ParameterInfo, shortTitle) == 260 &&
                  offsetof(ParameterInfo, units) == 516 && offsetof(ParameterInfo, stepCount) == 772 &&
                  offsetof(ParameterInfo, defaultNormalizedValue) == 776 && offsetof(ParameterInfo, unitId) == 784 &&
                  offsetof(ParameterInfo, flags) == 788,
              "ParameterInfo");
static_assert(sizeof(UnitInfo) == 268 && offsetof(UnitInfo, programListId) == 264, "UnitInfo");
static_assert(sizeof(ProgramListInfo) == 264 && offsetof(ProgramListInfo, programCount) == 260, "ProgramListInfo");
static_assert(sizeof(ViewRect) == 16, "ViewRect");
#if INTPTR_MAX == INT64_MAX
// Five 32-bit fields end at 20 and are padded to 24 for the first pointer; seven pointers of eight
// bytes then reach 80.
static_assert(sizeof(ProcessData) == 80 && offsetof(ProcessData, inputs) == 24 &&
                  offsetof(ProcessData, outputs) == 32 && offsetof(ProcessData, inputParameterChanges) == 40 &&
                  offsetof(ProcessData, outputParameterChanges) == 48 && offsetof(ProcessData, processContext) == 72,
              "ProcessData, 64-bit");
#else
// Four-byte pointers follow the five integers at 20 without padding: 20 + 7 * 4 = 48.
static_assert(sizeof(ProcessData) == 48 && offsetof(ProcessData, inputs) == 20 &&
                  offsetof(ProcessData, outputs) == 24 && offsetof(ProcessData, inputParameterChanges) == 28 &&
                  offsetof(ProcessData, outputParameterChanges) == 32 && offsetof(ProcessData, processContext) == 44,
              "ProcessData, 32-bit");
#endif

// ---- Interfaces ---------------------------------------------------------------
// Each declares its methods in vtable order. No virtual destructor: objects
// end themselves in release().

#define V3_INTERFACE_ID(w1, w2, w3, w4) static constexpr Uid iid = makeUid(w1, w2, w3, w4);

class FUnknown {
 public:
  // The same id as COM's IUnknown, whose three methods this class repeats in the same order.
  V3_INTERFACE_ID(0x00000000, 0x00000000, 0xC0000000, 0x00000046)
  // On success *obj holds an added reference; otherwise null and kNoInterface.
  virtual tresult V3_API queryInterface(const TUID iid, void** obj) = 0;
  virtual uint32_t V3_API addRef() = 0;   // -> the new count
  virtual uint32_t V3_API release() = 0;  // -> the new count; 0 ends the object

 protected:
  // Protected, so deleting through an interface pointer does not compile, and not virtual, since a
  // destructor entry in the vtable would shift the methods that follow.
  ~FUnknown() = default;
};

class IBStream : public FUnknown {
 public:
  V3_INTERFACE_ID(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B)
  // The count pointers may be null; a host may answer kResultTrue for a short read.
  virtual tresult V3_API read(void* buffer, int32_t bytes, int32_t* bytesRead) = 0;
  // The count shows whether everything was transferred; the result code alone does not prove it.
  virtual tresult V3_API write(void* buffer, int32_t bytes, int32_t* bytesWritten) = 0;
  // `mode` takes a SeekMode value, and `result` receives the new position from the start of the
  // stream.
  virtual tresult V3_API seek(int64_t position, int32_t mode, int64_t* result) = 0;
  virtual tresult V3_API tell(int64_t* position) = 0;
};

class IPluginBase : public FUnknown {
 public:
  V3_INTERFACE_ID(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625)
  virtual tresult V3_API initialize(FUnknown* context) = 0;
  // The counterpart of initialize: references kept from its context are given back here, before
  // the last release.
  virtual tresult V3_API terminate() = 0;
};

class IPluginFactory : public FUnknown {
 public:
  V3_INTERFACE_ID(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F)
  virtual tresult V3_API getFactoryInfo(PFactoryInfo* info) = 0;
  // Sets the bound for the class info calls, whose index runs from 0 to this count minus 1.
  virtual int32_t V3_API countClasses() = 0;
  virtual tresult V3_API getClassInfo(int32_t index, PClassInfo* info) = 0;
  // Both ids are sixteen raw bytes in spite of their const char* type, so compare them with
  // sameUid. On success *obj carries a reference that the caller must release.
  virtual tresult V3_API createInstance(const char* cid, const char* iid, void** obj) = 0;
};

class IPluginFactory2 : public IPluginFactory {
 public:
  // Each newer factory interface appends its methods after the inherited ones. A host must obtain
  // this id from queryInterface before it calls the added method, since an older factory's vtable
  // has no such entry.
  V3_INTERFACE_ID(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB)
  virtual tresult V3_API getClassInfo2(int32_t index, PClassInfo2* info) = 0;
};

class IPluginFactory3 : public IPluginFactory2 {
 public:
  V3_INTERFACE_ID(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931)
  virtual tresult V3_API getClassInfoUnicode(int32_t index, PClassInfoW* info) = 0;
  // Hands over the host's context at factory level, apart from the one each object gets in
  // initialize.
  virtual tresult V3_API setHostContext(FUnknown* context) = 0;
};

class IComponent : public IPluginBase {
 public:
  // The processing half of a plug-in; getControllerClassId names the class of the matching
  // IEditController, which the host creates through the factory.
  V3_INTERFACE_ID(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802)
  virtual tresult V3_API getControllerClassId(TUID cid) = 0;
  virtual tresult V3_API setIoMode(int32_t mode) = 0;
  virtual int32_t V3_API getBusCount(int32_t mediaType, int32_t direction) = 0;
  // `index` counts within one media type and direction, so it stays below getBusCount for the same
  // pair.
  virtual tresult V3_API getBusInfo(int32_t mediaType, int32_t direction, int32_t index, BusInfo* info) = 0;
  virtual tresult V3_API getRoutingInfo(RoutingInfo* in, RoutingInfo* out) = 0;
  virtual tresult V3_API activateBus(int32_t mediaType, int32_t direction, int32_t index, TBool state) = 0;
  virtual tresult V3_API setActive(TBool state) = 0;
  virtual tresult V3_API setState(IBStream* state) = 0;
  // What is written here is later read by setState, and the host also gives it to the controller's
  // setComponentState, so the three must agree on the format.
  virtual tresult V3_API getState(IBStream* state) = 0;
};

class IAudioProcessor : public FUnknown {
 public:
  // Derives from FUnknown and not from IComponent. An object that implements both holds two
  // FUnknown bases, so its queryInterface must choose one of them and return that same one each
  // time FUnknown is asked for.
  V3_INTERFACE_ID(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D)
  virtual tresult V3_API setBusArrangements(SpeakerArrangement* inputs, int32_t numIns, SpeakerArrangement* outputs,
                                            int32_t numOuts) = 0;
  virtual tresult V3_API getBusArrangement(int32_t direction, int32_t index, SpeakerArrangement* arrangement) = 0;
  // "Yes" is kResultTrue, which is 0; returning a C++ true would mean no.
  virtual tresult V3_API canProcessSampleSize(int32_t symbolicSampleSize) = 0;
  virtual uint32_t V3_API getLatencySamples() = 0;
  // Comes while the component is inactive, before setActive(1), which makes it the place to learn
  // the sizes for allocation.
  virtual tresult V3_API setupProcessing(ProcessSetup* setup) = 0;
  virtual tresult V3_API setProcessing(TBool state) = 0;
  // Runs on the audio thread, so an implementation must not block or wait.
  virtual tresult V3_API process(ProcessData* data) = 0;
  virtual uint32_t V3_API getTailSamples() = 0;
};

class IProcessContextRequirements : public FUnknown {
 public:
  V3_INTERFACE_ID(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0)
  virtual uint32_t V3_API getProcessContextRequirements() = 0;
};

class IParamValueQueue : public FUnknown {
 public:
  V3_INTERFACE_ID(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA)
  virtual ParamID V3_API getParameterId() = 0;
  virtual int32_t V3_API getPointCount() = 0;
  // Points are ordered by sampleOffset, which counts from the start of the current block. The
  // values are normalized.
  virtual tresult V3_API getPoint(int32_t index, int32_t* sampleOffset, ParamValue* value) = 0;
  // `index` receives the position at which the point was placed.
  virtual tresult V3_API addPoint(int32_t sampleOffset, ParamValue value, int32_t* index) = 0;
};

class IParameterChanges : public FUnknown {
 public:
  V3_INTERFACE_ID(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D)
  virtual int32_t V3_API getParameterCount() = 0;
  // Each queue belongs to one parameter; its id comes from the queue itself, not from this index.
  virtual IParamValueQueue* V3_API getParameterData(int32_t index) = 0;
  // The id goes in by pointer, unlike in the other interfaces here, and `index` receives the
  // queue's position.
  virtual IParamValueQueue* V3_API addParameterData(const ParamID* id, int32_t* index) = 0;
};

class IComponentHandler : public FUnknown {
 public:
  V3_INTERFACE_ID(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6)
  virtual tresult V3_API beginEdit(ParamID id) = 0;
  // Belongs between beginEdit and endEdit for the same id, once for each change, so the host can
  // record the gesture as one.
  virtual tresult V3_API performEdit(ParamID id, ParamValue normalized) = 0;
  virtual tresult V3_API endEdit(ParamID id) = 0;
  virtual tresult V3_API restartComponent(int32_t flags) = 0;
};

// Declared ahead because createView returns a pointer to it and IPlugFrame takes one, both before
// its definition.
class IPlugView;

class IEditController : public IPluginBase {
 public:
  V3_INTERFACE_ID(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E)
  virtual tresult V3_API setComponentState(IBStream* state) = 0;
  // The controller's own data, kept apart from the processor's data that setComponentState
  // receives.
  virtual tresult V3_API setState(IBStream* state) = 0;
  virtual tresult V3_API getState(IBStream* state) = 0;
  virtual int32_t V3_API getParameterCount() = 0;
  virtual tresult V3_API getParameterInfo(int32_t index, ParameterInfo* info) = 0;
  virtual tresult V3_API getParamStringByValue(ParamID id, ParamValue normalized, String128 text) = 0;
  // `text` is input although it is not const; the result goes to *normalized.
  virtual tresult V3_API getParamValueByString(ParamID id, char16* text, ParamValue* normalized) = 0;
  virtual ParamValue V3_API normalizedParamToPlain(ParamID id, ParamValue normalized) = 0;
  // The inverse of normalizedParamToPlain, so the two must use the same mapping or a value drifts
  // when it is converted back and forth.
  virtual ParamValue V3_API plainParamToNormalized(ParamID id, ParamValue plain) = 0;
  virtual ParamValue V3_API getParamNormalized(ParamID id) = 0;
  // The host informs the controller here. Answering with performEdit would send the change back to
  // the host as a new user edit.
  virtual tresult V3_API setParamNormalized(ParamID id, ParamValue normalized) = 0;
  virtual tresult V3_API setComponentHandler(IComponentHandler* handler) = 0;
  // The host asks with kEditorViewName. The caller owns the returned reference, and null means
  // there is no such view.
  virtual IPlugView* V3_API createView(const char* name) = 0;
};

class IUnitInfo : public FUnknown {
 public:
  V3_INTERFACE_ID(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1)
  virtual int32_t V3_API getUnitCount() = 0;
  // Index and id are different numbers: the index runs up to getUnitCount, while the id comes back
  // in the struct.
  virtual tresult V3_API getUnitInfo(int32_t index, UnitInfo* info) = 0;
  virtual int32_t V3_API getProgramListCount() = 0;
  virtual tresult V3_API getProgramListInfo(int32_t index, ProgramListInfo* info) = 0;
  // Takes the list's id, not its index, together with a program index below that list's
  // programCount.
  virtual tresult V3_API getProgramName(int32_t listId, int32_t programIndex, String128 name) = 0;
  virtual tresult V3_API getProgramInfo(int32_t listId, int32_t programIndex, const char* attribute,
                                        String128 value) = 0;
  virtual tresult V3_API hasProgramPitchNames(int32_t listId, int32_t programIndex) = 0;
  virtual tresult V3_API getProgramPitchName(int32_t listId, int32_t programIndex, int16_t pitch,
                                             String128 name) = 0;
  virtual int32_t V3_API getSelectedUnit() = 0;
  virtual tresult V3_API selectUnit(int32_t unitId) = 0;
  virtual tresult V3_API getUnitByBus(int32_t type, int32_t direction, int32_t busIndex, int32_t channel,
                                      int32_t* unitId) = 0;
  // The first argument is either a program list id or a unit id.
  virtual tresult V3_API setUnitProgramData(int32_t listOrUnitId, int32_t programIndex, IBStream* data) = 0;
};

class IPlugFrame : public FUnknown {
 public:
  // The host's side of the view: the plug-in asks for a new size here, and the host answers with
  // IPlugView::onSize.
  V3_INTERFACE_ID(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3)
  virtual tresult V3_API resizeView(IPlugView* view, ViewRect* newSize) = 0;
};

class IPlugView : public FUnknown {
 public:
  V3_INTERFACE_ID(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29)
  virtual tresult V3_API isPlatformTypeSupported(const char* type) = 0;
  // `parent` is a handle of the kind that `type` names, so check the type before converting the
  // pointer.
  virtual tresult V3_API attached(void* parent, const char* type) = 0;
  // The counterpart of attached: the parent window may be gone afterwards, so child windows and
  // timers have to end here.
  virtual tresult V3_API removed() = 0;
  virtual tresult V3_API onWheel(float distance) = 0;
  virtual tresult V3_API onKeyDown(char16 key, int16_t keyCode, int16_t modifiers) = 0;
  virtual tresult V3_API onKeyUp(char16 key, int16_t keyCode, int16_t modifiers) = 0;
  virtual tresult V3_API getSize(ViewRect* size) = 0;
  virtual tresult V3_API onSize(ViewRect* newSize) = 0;
  virtual tresult V3_API onFocus(TBool state) = 0;
  virtual tresult V3_API setFrame(IPlugFrame* frame) = 0;
  // A yes-or-no question answered with kResultTrue or kResultFalse.
  virtual tresult V3_API canResize() = 0;
  // The rectangle is both input and output: the view changes it in place to the nearest size it
  // accepts.
  virtual tresult V3_API checkSizeConstraint(ViewRect* rect) = 0;
};

// On the view, optional: the host's UI scale (1.0 = 100 %).
class IPlugViewContentScaleSupport : public FUnknown {
 public:
  V3_INTERFACE_ID(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F)
  virtual tresult V3_API setContentScaleFactor(float factor) = 0;
};

class IHostApplication : public FUnknown {
 public:
  V3_INTERFACE_ID(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5)
  virtual tresult V3_API getName(String128 name) = 0;
  // Both ids are raw bytes, as in the factory, and *obj receives a reference owned by the caller.
  virtual tresult V3_API createInstance(TUID cid, TUID iid, void** obj) = 0;
};

// The Linux host's event loop, asked for through the view's frame.
class IEventHandler : public FUnknown {
 public:
  // Called by the host's loop when a registered descriptor is ready, so the handler should read
  // what is there and return.
  V3_INTERFACE_ID(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983)
  virtual void V3_API onFDIsSet(int fd) = 0;
};

class ITimerHandler : public FUnknown {
 public:
  V3_INTERFACE_ID(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9)
  virtual void V3_API onTimer() = 0;
};

class IRunLoop : public FUnknown {
 public:
  V3_INTERFACE_ID(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389)
  virtual tresult V3_API registerEventHandler(IEventHandler* handler, int fd) = 0;
  // Names the handler without a descriptor. Unregister before the handler ends, or the loop keeps
  // calling it.
  virtual tresult V3_API unregisterEventHandler(IEventHandler* handler) = 0;
  // The interval is in milliseconds, and calls repeat until unregisterTimer is given the same
  // handler.
  virtual tresult V3_API registerTimer(ITimerHandler* handler, uint64_t milliseconds) = 0;
  virtual tresult V3_API unregisterTimer(ITimerHandler* handler) = 0;
};

#undef V3_INTERFACE_ID

// ---- Text -----------------------------------------------------------------------

// Copies an 8-bit text (ASCII or UTF-8 bytes taken as Latin-1) into UTF-16,
// cut to fit and always terminated.
inline void copyToUtf16(const char* text, char16* out, int units) {
  // `units` counts the terminator and must be at least 1: "Gain" with 4 units becomes "Gai" and a
  // zero. A null text gives an empty string.
  int i = 0;
  // The step through unsigned char keeps byte 0xE9 at 0x00E9; a signed char would widen to 0xFFE9.
  for (; text && text[i] && i < units - 1; ++i) out[i] = static_cast<unsigned char>(text[i]);
  out[i] = 0;
}

// Copies into a fixed 8-bit field, cut to fit and always terminated.
inline void copyToField(const char* text, char* out, size_t size) {
  // `size` must be at least 1, because the terminator is written in any case. The cut counts
  // bytes, so it can fall inside a UTF-8 character.
  size_t i = 0;
  for (; text && text[i] && i + 1 < size; ++i) out[i] = text[i];
  out[i] = 0;
}

}  // namespace v3
