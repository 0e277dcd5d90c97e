#include "lv2_dsp.h"

#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "lfo.h"
#include "lv2_time.h"
#include "preset_format.h"

namespace {

const LV2_URID_Map* uridMapOf(const LV2_Feature* const* features) {
  for (const LV2_Feature* const* f = features; f && *f; ++f)
    if ((*f)->URI && std::strcmp((*f)->URI, LV2_URID__map) == 0) {
      const auto* map = static_cast<const LV2_URID_Map*>((*f)->data);
      return map && map->map ? map : nullptr;
    }
  return nullptr;
}

class Lv2Dsp {
 public:
  static Lv2Dsp* create(const Lv2DspEntry& entry, double rate, const LV2_Feature* const* features) {
    // The engine's rule, on the float the classic holds (1e300 Hz is no finite float).
    const float hz = static_cast<float>(rate);
    PresetEdition presetEdition;
    if (!isUsableSampleRate(hz) || !presetEditionOfId(entry.edition->identity->vst2Id, &presetEdition))
      return nullptr;
    std::unique_ptr<contract::Instance> instance(entry.edition->createInstance());
    if (!instance || instance->parameterCount() != entry.ports->numControls) return nullptr;
    instance->prepare(static_cast<double>(hz), kMaxFrames);
    return new Lv2Dsp(*entry.ports, presetEdition, std::move(instance), hz, uridMapOf(features));
  }

  void connect(uint32_t port, void* data) {
    const int control = controlOfPort(ports, port);
    if (control >= 0) {
      controls[control] = static_cast<const float*>(data);
    } else if (ports.readsTime && port == timePortIndex(ports)) {
      timePort = static_cast<const LV2_Atom_Sequence*>(data);
    } else if (port >= audioPortIndex(ports, kInputLeft) && port < audioPortIndex(ports, kNumAudioPorts)) {
      const uint32_t audio = port - audioPortIndex(ports, kInputLeft);
      if (audio < kOutputLeft)
        inputs[audio] = static_cast<const float*>(data);
      else
        outputs[audio - kOutputLeft] = static_cast<float*>(data);
    }
  }

  // LV2 defines activation as a fresh start: the motion starts over, as a new instance's would.
  void activate() {
    instance->reset();
    time.forget();
  }

  void run(uint32_t frames) {
    takePorts();
    if (!inputs[0] || !inputs[1] || !outputs[0] || !outputs[1]) return;
    uint32_t done = 0;
    if (timePort && time.reads()) {
      LV2_ATOM_SEQUENCE_FOREACH(timePort, event) {
        const int64_t at = event->time.frames;
        const uint32_t until = at < 0 ? 0 : at > frames ? frames : static_cast<uint32_t>(at);
        if (until > done) {
          process(done, until - done);
          done = until;
        }
        time.take(&event->body);
      }
    }
    if (done < frames) process(done, frames - done);
  }

  LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle) const {
    if (!key || !store) return LV2_STATE_ERR_NO_FEATURE;
    Preset preset;
    preset.edition = presetEdition;
    for (int i = 0; i < ports.numControls; ++i) preset.values[i] = instance->parameter(i);
    const std::vector<uint8_t> bytes = encodePreset(preset);
    return store(handle, key, bytes.data(), bytes.size(), chunk, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
  }

  // Anything but this edition's program is refused and changes nothing. The
  // control ports stay what hosts set; a restored program holds each value
  // exactly, also where no port value maps back to it, until the host moves
  // that port away from the value the program shows as.
  LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle) {
    if (!key || !retrieve) return LV2_STATE_ERR_NO_FEATURE;
    size_t size = 0;
    uint32_t type = 0, flags = 0;
    const void* data = retrieve(handle, key, &size, &type, &flags);
    if (!data) return LV2_STATE_ERR_NO_PROPERTY;
    if (type != chunk) return LV2_STATE_ERR_BAD_TYPE;
    Preset preset;
    if (decodePreset(data, size, &preset) != PresetError::kNone || preset.edition != presetEdition)
      return LV2_STATE_ERR_UNKNOWN;
    for (int i = 0; i < ports.numControls; ++i) {
      instance->setParameter(i, preset.values[i]);
      // The port value a host restores beside it leaves the exact value in place.
      seen[i] = exactPortValueOf(ports.controls[i], preset.values[i]);
    }
    return LV2_STATE_SUCCESS;
  }

 private:
  static constexpr int32_t kMaxFrames = std::numeric_limits<int32_t>::max();  // LV2 bounds no run

  Lv2Dsp(const Lv2Edition& ports, PresetEdition presetEdition, std::unique_ptr<contract::Instance> instance, float hz,
         const LV2_URID_Map* map)
      : ports(ports),
        presetEdition(presetEdition),
        instance(std::move(instance)),
        time(ports.readsTime ? map : nullptr, static_cast<double>(hz)),
        controls(static_cast<size_t>(ports.numControls), nullptr),
        seen(static_cast<size_t>(ports.numControls), NAN) {
    if (map) {
      key = map->map(map->handle, kStateProgramKey);
      chunk = map->map(map->handle, LV2_ATOM__Chunk);
    }
  }

  // A port's value is taken when it changes; one not connected keeps its value (the default at first).
  void takePorts() {
    for (int i = 0; i < ports.numControls; ++i) {
      const float* port = controls[i];
      if (port && !(*port == seen[i])) {
        seen[i] = *port;
        instance->setParameter(i, normalisedOf(ports.controls[i], *port));
      }
    }
  }

  // Frames [start, start + count) with the transport as it stands, which then
  // moves on until the host tells otherwise.
  void process(uint32_t start, uint32_t count) {
    while (count > 0) {
      const int32_t n = count > static_cast<uint32_t>(kMaxFrames) ? kMaxFrames : static_cast<int32_t>(count);
      contract::ProcessBlock block = {{inputs[0] + start, inputs[1] + start},
                                      {outputs[0] + start, outputs[1] + start},
                                      n,
                                      true};
      block.transport = time.now();
      instance->process(block);
      time.advance(n);
      start += static_cast<uint32_t>(n);
      count -= static_cast<uint32_t>(n);
    }
  }

  const Lv2Edition& ports;
  PresetEdition presetEdition;
  std::unique_ptr<contract::Instance> instance;
  Lv2Time time;
  std::vector<const float*> controls;
  std::vector<float> seen;  // the port values last taken; NaN: none yet
  const float* inputs[2] = {};
  float* outputs[2] = {};
  const LV2_Atom_Sequence* timePort = nullptr;
  LV2_URID key = 0, chunk = 0;
};

Lv2Dsp* dsp(LV2_Handle handle) { return static_cast<Lv2Dsp*>(handle); }

LV2_Handle instantiate(const LV2_Descriptor* descriptor, double rate, const char*, const LV2_Feature* const* features) {
  if (!descriptor) return nullptr;
  try {
    return Lv2Dsp::create(*reinterpret_cast<const Lv2DspEntry*>(descriptor), rate, features);
  } catch (...) {
    return nullptr;  // nothing may reach the host
  }
}

void connect(LV2_Handle handle, uint32_t port, void* data) { dsp(handle)->connect(port, data); }
void activate(LV2_Handle handle) { dsp(handle)->activate(); }
void run(LV2_Handle handle, uint32_t frames) { dsp(handle)->run(frames); }
void deactivate(LV2_Handle) {}
void cleanup(LV2_Handle handle) { delete dsp(handle); }

LV2_State_Status save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t,
                      const LV2_Feature* const*) {
  try {
    return dsp(handle)->save(store, state);
  } catch (...) {
    return LV2_STATE_ERR_UNKNOWN;
  }
}

LV2_State_Status restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t,
                         const LV2_Feature* const*) {
  return dsp(handle)->restore(retrieve, state);
}

const void* extensionData(const char* uri) {
  static const LV2_State_Interface state = {save, restore};
  return uri && std::strcmp(uri, LV2_STATE__interface) == 0 ? &state : nullptr;
}

}  // namespace

Lv2DspEntry lv2DspEntry(const contract::Edition& edition, const Lv2Edition& ports) {
  return {{ports.uri, instantiate, connect, activate, run, deactivate, cleanup, extensionData}, &edition, &ports};
}
