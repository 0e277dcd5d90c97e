// One fuzz input is one VST3 host session: setup and activation in any order,
// blocks of any length with parameter changes for known and unknown ids at
// any offsets and values, controller calls with any ids and values, states
// from the bytes (raw, or ours with bytes changed), unit and view calls and
// interface queries with any id. Afterwards the instance must hold
// normalised values, save a state that a fresh instance takes, and give back
// every reference it took.
#include "vst3_fuzz_session.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_bytes.h"
#include "vst3_host.h"

namespace {

using namespace v3;

using fuzz::Bytes;
using fuzz::count;

const ParamID kIds[] = {0, 1, 2, 3, 6, 10, 11, 12, 13, 14, 0x70726F67, 0x7FFFFFFF, 0xFFFFFFFF};
const double kValues[] = {0.0, 1.0, 0.5, 1.0 / 3, 2.0 / 3, 0.999, 1e-300, -0.0, -1.0, 2.0, 1e300,
                          NAN, INFINITY, -INFINITY, 5.0 / 15, DBL_MIN};
const int32_t kInts[] = {0, 1, 2, 3, 15, 16, -1, 64, 512, 4096, 4097, INT32_MAX, INT32_MIN};
const double kRates[] = {44100.0, 48000.0, 1.0, 8000.0, 384000.0, 0.0, -1.0, NAN, INFINITY, 1e300, 1e-300};

// Bytes below 224 pick from the table by remainder, so 20 gives kIds[20 % 13], which is 12. The
// other 32 byte values read a raw 32-bit id, so an input can also reach ids outside the table.
ParamID pickId(Bytes& b) {
  const uint8_t k = b.u8();
  return k < 224 ? kIds[k % count(kIds)] : b.u32();
}

// Dividing the raw word by 2^32 - 1 and not 2^32 lets this branch reach 1.0 itself, so it covers 0
// to 1 with both ends. Values outside that range, NaN and infinities come only from the table.
double pickValue(Bytes& b) {
  const uint8_t k = b.u8();
  if (k < 224) return kValues[k % count(kValues)];
  return static_cast<double>(b.u32()) / 4294967295.0;
}

int32_t pickInt(Bytes& b) {
  const uint8_t k = b.u8();
  return k < 224 ? kInts[k % count(kInts)] : static_cast<int32_t>(b.u32());
}

constexpr int kMaxFrames = 4096;

struct Session {
  vst3host::Instance* instance;
  vst3host::Frame frame;
  std::vector<float> channels[4];
  std::vector<double> wideChannels[4];  // the same audio for 64-bit blocks
  bool mayAttachView;

  void setup(Bytes& b) {
    // The braces fix the order in which the fields take their bytes, left to right, so an input
    // gives the same setup whichever compiler built the test.
    ProcessSetup setup{static_cast<int32_t>(b.u8() % 4), b.u8() < 200 ? kSample32 : pickInt(b),
                       pickInt(b), kRates[b.u8() % count(kRates)]};
    instance->processor->setupProcessing(&setup);
  }

  void activate(Bytes& b) {
    // Bits 0 and 2 decide whether each call is made, bits 1 and 3 what it is told. A byte of 13
    // calls setActive(0) and then setProcessing(1), which asks an inactive component to process.
    const uint8_t k = b.u8();
    if (k & 1) instance->component->setActive(k & 2 ? 1 : 0);
    if (k & 4) instance->processor->setProcessing(k & 8 ? 1 : 0);
  }

  void process(Bytes& b) {
    const uint8_t mode = b.u8();
    // The longest block is 255 * 16 + 15 = 4095 frames, which stays inside the buffers. Mode bit 7
    // negates the length, and a length of 0 is possible too.
    int32_t frames = static_cast<int32_t>(b.u8()) * 16 + (b.u8() % 16);
    if (mode & 0x80) frames = -frames;
    if (frames > kMaxFrames) frames = kMaxFrames;
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i < kMaxFrames; ++i) {
        // Refilled for each block, since the plug-in may have written over these channels in the
        // last one. The pattern stays within -1 to 1: with mode 0, sample 1 is 7919 % 2001 - 1000
        // = 916, or 0.916.
        channels[c][i] = static_cast<float>((i * 7919 + mode) % 2001 - 1000) / 1000.0f;
        wideChannels[c][i] = channels[c][i];
      }

    vst3host::ParamChanges changes, reported;
    const int queues = b.u8() % 6;
    for (int q = 0; q < queues; ++q) {
      const ParamID id = pickId(b);
      const int points = b.u8() % 5;
      for (int p = 0; p < points; ++p) {
        const uint8_t k = b.u8();
        // Low bytes land inside the block, as 64 with 512 frames gives 256; the middle range
        // straddles its end, from frames - 4 to frames + 3; the rest can be any offset at all.
        // Points are added in the order drawn, so their offsets need not ascend.
        const int32_t offset = k < 128 ? (frames > 0 ? static_cast<int32_t>(k) * frames / 128 : 0)
                                       : k < 192 ? frames + (k % 8) - 4 : pickInt(b);
        changes.add(id, offset, pickValue(b));
      }
    }
    float* in[2] = {channels[0].data(), channels[1].data()};
    float* out[2] = {channels[2].data(), channels[3].data()};
    float* nulls[2] = {nullptr, nullptr};
    double* wideIn[2] = {wideChannels[0].data(), wideChannels[1].data()};
    double* wideOut[2] = {wideChannels[2].data(), wideChannels[3].data()};
    double* wideNulls[2] = {nullptr, nullptr};
    const bool wide = (mode & 0x10) != 0;
    AudioBusBuffers input{}, output{};
    input.numChannels = mode & 1 ? 1 : 2;
    output.numChannels = mode & 4 ? 1 : 2;
    if (wide) {
      // Bit 1 keeps the bus but gives it null channel pointers, and bit 3 makes the output share
      // the input buffers, as hosts do for in-place processing. The bits combine freely.
      input.channelBuffers64 = mode & 2 ? wideNulls : wideIn;
      output.channelBuffers64 = mode & 8 ? wideIn : wideOut;
    } else {
      input.channelBuffers32 = mode & 2 ? nulls : in;
      output.channelBuffers32 = mode & 8 ? in : out;
    }
    ProcessContext context{};
    context.state = kPlaying | kTempoValid | kProjectTimeMusicValid;
    context.sampleRate = 48000.0;
    // The valid flags are set whatever comes out here: 1.0 / 3 gives a tempo of 100, but NaN,
    // infinity or a negative tempo can come up too.
    context.tempo = pickValue(b) * 300.0;
    context.projectTimeMusic = pickValue(b) * 1000.0;
    ProcessData data{};
    // Follows the mode bit alone, so a block may arrive in another sample size than the one setup
    // asked for.
    data.symbolicSampleSize = wide ? kSample64 : kSample32;
    data.numSamples = frames;
    // Bit 5 declares no input bus, while bit 6 takes away the bus array and leaves the declared
    // count as it is.
    data.numInputs = mode & 0x20 ? 0 : 1;
    data.numOutputs = 1;
    data.inputs = mode & 0x40 ? nullptr : &input;
    data.outputs = &output;
    data.inputParameterChanges = &changes;
    data.outputParameterChanges = b.u8() & 1 ? &reported : nullptr;
    data.processContext = b.u8() & 1 ? &context : nullptr;
    instance->processor->process(&data);
  }

  bool controller(Bytes& b) {
    IEditController* c = instance->controller;
    const ParamID id = pickId(b);
    const double value = pickValue(b);
    String128 text = {};
    switch (b.u8() % 6) {
      case 0:
        c->setParamNormalized(id, value);
        break;
      case 1: {
        const double held = c->getParamNormalized(id);
        // Written as a negated range test so that NaN counts as out of range; held < 0.0 || held >
        // 1.0 would let it pass.
        if (!(held >= 0.0 && held <= 1.0)) return false;
        break;
      }
      case 2:
        if (c->getParamStringByValue(id, value, text) == kResultOk &&
            std::find(text, text + kString128Units, 0) == text + kString128Units)
          return false;
        break;
      case 3: {
        // At most kString128Units - 1 units are filled, so the zero in the last place remains as
        // terminator, and | 1 keeps a zero byte from cutting the text short.
        const size_t length = b.u8() % kString128Units;
        for (size_t i = 0; i < length; ++i) text[i] = static_cast<char16>(b.u8() | 1);
        double back = 0.0;
        c->getParamValueByString(id, text, &back);
        break;
      }
      case 4:
        c->plainParamToNormalized(id, c->normalizedParamToPlain(id, value));
        break;
      default: {
        ParameterInfo info;
        if (c->getParameterInfo(pickInt(b), &info) == kResultOk &&
            (info.title[kString128Units - 1] != 0 || info.units[kString128Units - 1] != 0))
          return false;
        break;
      }
    }
    return true;
  }

  void buses(Bytes& b) {
    IComponent* c = instance->component;
    BusInfo bus;
    const int32_t type = pickInt(b), direction = pickInt(b), index = pickInt(b);
    switch (b.u8() % 4) {
      case 0:
        c->getBusCount(type, direction);
        c->getBusInfo(type, direction, index, &bus);
        break;
      case 1:
        c->activateBus(type, direction, index, b.u8());
        break;
      case 2: {
        // Inputs take the first two entries and outputs the last two. Both counts are at most 2,
        // so neither side reads beyond its half.
        SpeakerArrangement arrangements[4] = {b.u32(), b.u32(), kStereo, kMono};
        instance->processor->setBusArrangements(arrangements, b.u8() % 3, arrangements + 2, b.u8() % 3);
        break;
      }
      default: {
        SpeakerArrangement arrangement = 0;
        instance->processor->getBusArrangement(direction, index, &arrangement);
        break;
      }
    }
  }

  void state(Bytes& b) {
    std::vector<uint8_t> bytes;
    const uint8_t k = b.u8();
    if (k & 1) {
      bytes = instance->saveState();
      const int changes = b.u8() % 4;
      // An empty state skips the changes, since the remainder by its size would divide by zero.
      // With one byte for the place, only the first 256 bytes can change.
      for (int i = 0; i < changes && !bytes.empty(); ++i) bytes[b.u8() % bytes.size()] = b.u8();
      // Cuts the state or pads it with zeros: 100 saved bytes end up between 0 and 107 long.
      if (k & 2) bytes.resize(b.u8() % (bytes.size() + 8));
    } else {
      const size_t length = b.u8();
      for (size_t i = 0; i < length; ++i) bytes.push_back(b.u8());
    }
    vst3host::MemoryStream stream(bytes);
    stream.maxRead = 1 + b.u8() % 64;
    if (k & 4)
      instance->controller->setComponentState(&stream);
    else
      instance->component->setState(&stream);
  }

  void units(Bytes& b) {
    IUnitInfo* u = instance->unitInfo;
    String128 name;
    UnitInfo unit;
    ProgramListInfo list;
    u->getUnitInfo(pickInt(b), &unit);
    u->getProgramListInfo(pickInt(b), &list);
    u->getProgramName(pickInt(b), pickInt(b), name);
    u->selectUnit(pickInt(b));
    int32_t owner = 0;
    u->getUnitByBus(pickInt(b), pickInt(b), pickInt(b), pickInt(b), &owner);
  }

  void view(Bytes& b) {
    const uint8_t k = b.u8();
    IPlugView* view = instance->controller->createView(k & 1 ? "editor" : k & 2 ? nullptr : "other");
    if (!view) return;
    ViewRect rect{pickInt(b), pickInt(b), pickInt(b), pickInt(b)};
    view->getSize(&rect);
    view->onSize(&rect);
    view->checkSizeConstraint(&rect);
    view->isPlatformTypeSupported(k & 4 ? kPlatformX11 : kPlatformHwnd);
    if (k & 8) view->setFrame(&frame);
    static char parent;
    if (mayAttachView && (k & 16) && view->attached(&parent, k & 32 ? kPlatformX11 : kPlatformHwnd) == kResultOk) {
      frame.runTimers();
      view->onWheel(1.0f);
      view->onFocus(1);
      // Without bit 6 the view is released while still attached, and the frame checks at the end
      // of runVst3Session show whether it let go of the frame and its timers.
      if (k & 64) view->removed();
    }
    if (k & 128) view->setFrame(nullptr);
    view->release();
  }

  void query(Bytes& b) {
    TUID iid;
    for (char& c : iid) c = static_cast<char>(b.u8());
    void* obj = nullptr;
    // A granted interface carries a reference of its own; without this release the component would
    // outlive the session.
    if (instance->component->queryInterface(iid, &obj) == kResultOk && obj)
      static_cast<FUnknown*>(obj)->release();
  }
};

}  // namespace

bool runVst3Session(IPluginFactory* factory, const uint8_t* data, size_t size, bool mayAttachView) {
  std::string error;
  auto instance = vst3host::Instance::create(factory, 0, &error);
  if (!instance) return false;
  Session session{instance.get(), {}, {}, {}, mayAttachView};
  for (auto& c : session.channels) c.assign(kMaxFrames, 0.0f);
  for (auto& c : session.wideChannels) c.assign(kMaxFrames, 0.0);
  bool sane = true;
  Bytes b(data, size);
  for (int steps = 0; !b.empty() && steps < 256; ++steps) {
    switch (b.u8() % 10) {
      case 0: session.setup(b); break;
      case 1: session.activate(b); break;
      case 2:
      case 3: session.process(b); break;
      // The call stands before sane, so a session that has already failed still makes it and reads
      // the same bytes.
      case 4: sane = session.controller(b) && sane; break;
      case 5: session.buses(b); break;
      case 6: session.state(b); break;
      case 7: session.units(b); break;
      case 8: session.view(b); break;
      default: session.query(b); break;
    }
  }

  for (ParamID id = 0; id < 13; ++id) {
    const double held = instance->controller->getParamNormalized(id);
    sane = sane && held >= 0.0 && held <= 1.0;
  }
  const std::vector<uint8_t> saved = instance->saveState();
  auto fresh = vst3host::Instance::create(factory, 0, &error);
  sane = sane && fresh && !saved.empty() && fresh->loadState(saved) == kResultOk;
  // Compared exactly, with no tolerance: a value that shifts while being saved and loaded fails
  // the input.
  for (ParamID id = 0; fresh && id < 13; ++id)
    sane = sane && fresh->controller->getParamNormalized(id) == instance->controller->getParamNormalized(id);
  // The counts are read after finish. Each object should then have just its own first reference
  // left, and a higher count means that one was kept.
  instance->finish();
  sane = sane && instance->host.references() == 1 && instance->handler.references() == 1 &&
         session.frame.references() == 1 && session.frame.timers.empty();
  return sane;
}
