// One fuzz input is one CLAP host session: either edition, activation and
// processing in any order, blocks of any length with value, modulation,
// gesture, transport, foreign and short events at any frames and values,
// with or without a transport, flushes, parameter and text calls with any
// ids and values, states from the bytes (raw, or ours with bytes changed)
// read in pieces of any size, programs by any key, pages, and the editor's
// calls where it may open. Afterwards every value lies in its range, and the
// state it saves restores in a fresh instance.
#include "clap_fuzz_session.h"

#include <cfloat>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_bytes.h"

namespace {

using fuzz::Bytes;
using fuzz::count;

// The last two entries are at the top of the range: the largest positive 32-bit value and the ID
// that CLAP reserves for no parameter.
const clap::Id kIds[] = {0, 1, 2, 3, 6, 10, 12, 13, 16, 19, 20, 24, 25, 0x7FFFFFFF, clap::kInvalidId};
// The finite extremes matter as much as NaN and the infinities: 1e300 is too large for a float,
// and 1e-300 too small for one.
const double kValues[] = {0.0, 1.0, 0.5, 2.0, 3.0, 360.0, 5.0, 0.01, 100.0, 400.0, -0.0, -1.0, 1e300,
                          NAN, INFINITY, -INFINITY, DBL_MIN, 1e-300, 23.0, 0.3};
const double kRates[] = {44100.0, 48000.0, 1.0, 8000.0, 384000.0, 0.0, -1.0, NAN, INFINITY, 1e300, 1e-300};
const uint32_t kFrames[] = {1, 2, 31, 64, 512, 1000, 4096};
constexpr uint32_t kMaxFrames = 4096;

// Seven of eight leading bytes choose from the table, so that most inputs reach meaningful IDs.
// With 15 entries, byte 28 gives index 13, which is 0x7FFFFFFF. From 224 on, the ID is drawn
// freely.
clap::Id pickId(Bytes& b) {
  const uint8_t k = b.u8();
  return k < 224 ? kIds[k % count(kIds)] : b.u32();
}

// The free branch covers -32768 up to just below 32768 in steps of 1/65536; a draw of 0x80000000
// gives 0.
double pickValue(Bytes& b) {
  const uint8_t k = b.u8();
  if (k < 224) return kValues[k % count(kValues)];
  return static_cast<double>(b.u32()) / 65536.0 - 32768.0;
}

// INT64_MIN has no positive counterpart, so negating it overflows. The last branch widens before
// shifting, since a 32-bit shift would drop the upper bits; its results run from 0 to just below
// 2^56.
int64_t pickFixed(Bytes& b) {
  const uint8_t k = b.u8();
  if (k < 64) return claphost::fixedPoint(k);
  if (k < 128) return INT64_MIN;
  return static_cast<int64_t>(static_cast<uint64_t>(b.u32()) << 24);
}

// What the steps of one session share. The host is declared before the instance because members
// are destroyed in reverse order, so the instance made with it goes first.
struct Session {
  claphost::Host host;
  std::unique_ptr<claphost::Instance> instance;
  // The first two are inputs, the last two outputs. They must hold kMaxFrames samples before
  // process() runs, as it writes by index without resizing.
  std::vector<float> channels[4];
  bool mayOpenEditor;
  bool editorCreated = false;

  clap::EventTransport transport(Bytes& b, uint32_t time) {
    claphost::Timeline t;
    const uint8_t flags = b.u8();
    t.playing = flags & 1;
    t.hasBeats = flags & 2;
    t.hasSeconds = flags & 4;
    t.hasTempo = flags & 8;
    t.hasMeter = flags & 16;
    t.looping = flags & 32;
    t.tempo = pickValue(b);
    // Both parts of the meter run from 0 to 19, so a zero denominator and ones that are no power
    // of two occur.
    t.numerator = static_cast<uint16_t>(b.u8() % 20);
    t.denominator = static_cast<uint16_t>(b.u8() % 20);
    clap::EventTransport e = claphost::transportEvent(t, time);
    // Replaces the position computed from the timeline, so beats and seconds need not agree with
    // each other or with the tempo.
    if (t.hasBeats) e.song_pos_beats = pickFixed(b);
    if (t.hasSeconds) e.song_pos_seconds = pickFixed(b);
    return e;
  }

  void events(Bytes& b, claphost::EventList* list, uint32_t frames) {
    const uint32_t n = b.u8() % 12;
    for (uint32_t k = 0; k < n; ++k) {
      // Most times fall between 0 and frames + 1, so two of them lie past the last frame: a block
      // of 64 ends at 63, but 64 and 65 can be drawn. Nothing here sorts the events by time.
      const uint32_t time = b.u8() < 240 ? b.u16() % (frames + 2) : b.u32();
      switch (b.u8() % 7) {
        case 0:
        case 1:
          list->value(time, pickId(b), pickValue(b));
          break;
        case 2:
          list->mod(time, pickId(b), pickValue(b));
          break;
        case 3:
          list->gesture(time, pickId(b), b.u8() & 1);
          break;
        case 4:
          list->transport(time, transport(b, time));
          break;
        case 5: {
          // A value event of another space, or one shorter than its type.
          clap::EventParamValue e{};
          e.header = clap::EventHeader{sizeof e, time, static_cast<uint16_t>(b.u8() & 1 ? 1 : 0),
                                       clap::kEventParamValue, 0};
          // Sizes run from 16, the bare header, to 39, which ends before the value field does. A
          // receiver has to look at the size before it reads the value.
          if (e.header.space_id == 0) e.header.size = 16 + b.u8() % 24;
          e.param_id = pickId(b);
          e.value = pickValue(b);
          list->add(e.header);
          break;
        }
        default: {
          // A type the plug-in does not know, or a note.
          clap::EventNote e{};
          e.header = clap::EventHeader{sizeof e, time, 0, static_cast<uint16_t>(b.u8() % 16), 0};
          // These types have structures of their own. Under such a type, a receiver could rightly
          // read fields that a note event doesn't have, so the fault would be the test's and not
          // the plug-in's.
          if (e.header.type >= clap::kEventParamValue && e.header.type <= clap::kEventTransport)
            e.header.type = clap::kEventNoteOn;
          list->add(e.header);
          break;
        }
      }
    }
  }

  void process(Bytes& b) {
    const uint32_t frames = kFrames[b.u8() % count(kFrames)];
    // The outputs are filled too, so they start with old signal instead of silence. Byte 0x40
    // becomes 0.5 and 0x80 becomes -1.
    for (auto& c : channels)
      for (uint32_t i = 0; i < frames; ++i) c[i] = static_cast<float>(static_cast<int8_t>(b.u8())) / 128.0f;
    const uint8_t layout = b.u8();
    const float* in[2] = {channels[0].data(), channels[1].data()};
    float* out[2] = {channels[2].data(), channels[3].data()};
    // Processing in place: input and output share the same buffers.
    if (layout & 1) {
      out[0] = channels[0].data();
      out[1] = channels[1].data();
    }
    claphost::EventList list;
    events(b, &list, frames);
    claphost::OutputList output;
    // Drawn even when the block goes without a transport, so the layout bit doesn't shift the
    // meaning of the bytes that follow.
    const clap::EventTransport t = transport(b, 0);
    instance->process(in, out, frames, &list, &output, layout & 2 ? &t : nullptr);
  }

  void params(Bytes& b) {
    const clap::Id id = pickId(b);
    double v = pickValue(b);
    const std::string text = instance->text(id, v);
    if (!text.empty()) instance->fromText(id, text, &v);
    std::string raw;
    // Setting the lowest bit keeps a zero byte from ending the text early. The text may still be
    // empty.
    for (uint32_t n = b.u8() % 12; n > 0; --n) raw += static_cast<char>(b.u8() | 1);
    instance->fromText(id, raw, &v);
    instance->value(id);
    instance->paramInfo(id);
  }

  // Starts from a state the plug-in has just saved, so that changed bytes get past the first
  // checks more often than random ones would. Below 96 up to three bytes are altered, below 160
  // all are replaced, below 192 the end is cut off; otherwise the state returns unchanged. The
  // load may be refused, so its result isn't checked.
  void state(Bytes& b) {
    std::vector<uint8_t> bytes;
    const uint64_t piece = 1 + b.u8() % 9;
    instance->save(&bytes, b.u8() % 5, piece);
    const uint8_t how = b.u8();
    if (how < 96) {
      for (uint32_t n = b.u8() % 4; n > 0 && !bytes.empty(); --n) bytes[b.u16() % bytes.size()] ^= b.u8();
    } else if (how < 160) {
      bytes.resize(b.u16() % 3000);
      for (uint8_t& x : bytes) x = b.u8();
    } else if (how < 192 && !bytes.empty()) {
      bytes.resize(b.u16() % bytes.size());
    }
    instance->load(bytes, b.u8() % 5, piece);
  }

  void misc(Bytes& b) {
    const clap::Plugin* p = instance->plugin();
    switch (b.u8() % 6) {
      case 0: {
        auto load = instance->extension<clap::PluginPresetLoad>(clap::kExtPresetLoad);
        // Numeric keys run from -8 to 247, taking in negative ones.
        const std::string key = b.u8() < 200 ? std::to_string(static_cast<int>(b.u8()) - 8) : std::string("x");
        load->from_location(p, b.u8() % 3, nullptr, key.c_str());
        break;
      }
      case 1: {
        auto pages = instance->extension<clap::PluginRemoteControls>(clap::kExtRemoteControls);
        clap::RemoteControlsPage page;
        pages->get(p, b.u8() % 12, &page);
        break;
      }
      case 2:
        if (instance->active() && !instance->processing()) instance->reset();
        break;
      case 3: {
        auto ports = instance->extension<clap::PluginAudioPorts>(clap::kExtAudioPorts);
        clap::AudioPortInfo info;
        ports->get(p, b.u8() % 3, b.u8() & 1, &info);
        break;
      }
      case 4: {
        auto gui = instance->extension<clap::PluginGui>(clap::kExtGui);
        if (!gui) break;
        uint32_t w = 0, h = 0;
        const uint8_t what = b.u8() % 5;
        // Where the editor may not open, this choice falls through to the last branch and runs the
        // timers. The other calls are made whether or not an editor exists.
        if (what == 0 && mayOpenEditor) {
          editorCreated |= gui->create(p, claphost::kNativeApi, false);
        } else if (what == 1) {
          gui->destroy(p);
          editorCreated = false;
        } else if (what == 2) {
          gui->set_scale(p, pickValue(b));
        } else if (what == 3) {
          gui->get_size(p, &w, &h);
          gui->set_size(p, b.u16(), b.u16());
        } else {
          host.runTimers();
        }
        break;
      }
      default: {
        claphost::EventList list;
        events(b, &list, 1);
        claphost::OutputList output;
        instance->flush(list, &output);
        break;
      }
    }
  }
};

}  // namespace

bool runClapSession(const claphost::Module& module, const uint8_t* data, size_t size, bool mayOpenEditor) {
  Bytes b(data, size);
  const char* id = b.u8() & 1 ? "harvelt.orbivane-plus" : "harvelt.orbivane";
  Session s;
  s.mayOpenEditor = mayOpenEditor;
  std::string error;
  s.instance = claphost::Instance::create(module, id, s.host, &error);
  if (!s.instance) return false;
  for (auto& c : s.channels) c.assign(kMaxFrames, 0.0f);
  // The cap bounds the time one input can take, however long it is.
  for (int step = 0; step < 64 && !b.empty(); ++step) {
    switch (b.u8() % 8) {
      case 0:
        if (!s.instance->active()) s.instance->activate(kRates[b.u8() % count(kRates)], 1, kMaxFrames);
        break;
      case 1:
        // CLAP wants processing stopped before deactivation, so one step does both in that order.
        if (s.instance->processing()) s.instance->stopProcessing();
        if (s.instance->active()) s.instance->deactivate();
        break;
      case 2:
        if (s.instance->processing())
          s.instance->stopProcessing();
        else if (s.instance->active())
          s.instance->startProcessing();
        break;
      case 3:
      case 4:
        if (s.instance->processing()) s.process(b);
        break;
      case 5:
        s.params(b);
        break;
      case 6:
        if (!s.instance->processing()) s.state(b);
        break;
      default:
        s.misc(b);
        break;
    }
  }
  // Every value in its range, the state restoring in a fresh instance.
  const auto broken = [](const char* what, clap::Id i) {
    std::fprintf(stderr, "clap session: %s (parameter %u)\n", what, static_cast<unsigned>(i));
    return false;
  };
  // The instance may still be active or processing here. The loop takes a parameter's index and
  // its ID as the same number.
  for (clap::Id i = 0; i < s.instance->paramCount(); ++i) {
    const clap::ParamInfo info = s.instance->paramInfo(i);
    const double v = s.instance->value(i);
    // Written as a negated test so that NaN fails as well: every comparison with it is false, and
    // `v < min || v > max` would let it pass.
    if (!(v >= info.min_value && v <= info.max_value)) return broken("a value outside its range", i);
  }
  std::vector<uint8_t> saved;
  if (!s.instance->save(&saved)) return broken("no state saved", 0);
  claphost::Host freshHost;
  auto fresh = claphost::Instance::create(module, id, freshHost, &error);
  if (!fresh || !fresh->load(saved, 0, 3)) return broken("the saved state refused", 0);
  // Compared exactly, with no tolerance. NaN, which differs even from itself, was already ruled
  // out by the range check.
  for (clap::Id i = 0; i < s.instance->paramCount(); ++i)
    if (fresh->value(i) != s.instance->value(i)) return broken("a value the state did not bring back", i);
  if (!s.host.threadFaults.empty()) return broken(s.host.threadFaults.front().c_str(), 0);
  return true;
}
