// The plug-in's own LV2 state, which hosts save with a session or a "save
// preset": the edition's program as a preset file's bytes (preset_format.h;
// Orbivane Plus's is its program chunk inside) under one key, as an
// atom:Chunk. The control ports stay what hosts set; a restored program
// holds each value exactly, also where no port value maps back to it, until
// the host moves that port away from the value the program shows as.
#pragma once

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "lv2_ports.h"
#include "preset_format.h"

constexpr const char* kStateProgramKey = "urn:harvelt:orbivane:state:program";

// The host's URID map among the features, or null.
inline const LV2_URID_Map* uridMapOf(const LV2_Feature* const* features) {
  for (const LV2_Feature* const* f = features; f && *f; ++f)
    if ((*f)->URI && std::strcmp((*f)->URI, LV2_URID__map) == 0) {
      const auto* map = static_cast<const LV2_URID_Map*>((*f)->data);
      return map && map->map ? map : nullptr;
    }
  return nullptr;
}

// The control values an edition's DSP runs on: taken from a port when its
// value changes, or from a restored state.
class Lv2Controls {
 public:
  Lv2Controls(const Lv2Edition& edition, PresetEdition presetEdition, const LV2_URID_Map* map)
      : edition_(edition), presetEdition_(presetEdition) {
    for (int i = 0; i < edition.numControls; ++i) {
      values_[i] = edition.controls[i].defaultValue;
      seen_[i] = NAN;
    }
    if (map) {
      key_ = map->map(map->handle, kStateProgramKey);
      chunk_ = map->map(map->handle, LV2_ATOM__Chunk);
    }
  }

  // Real-time: no allocation. A port that is not connected keeps its value.
  void take(const float* const* ports) {
    for (int i = 0; i < edition_.numControls; ++i) {
      const float* port = ports[i];
      if (port && !(*port == seen_[i])) {
        seen_[i] = *port;
        values_[i] = normalisedOf(edition_.controls[i], *port);
      }
    }
  }
  const float* values() const { return values_; }
  float* values() { return values_; }

  LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle) const {
    if (!key_ || !store) return LV2_STATE_ERR_NO_FEATURE;
    Preset preset;
    preset.edition = presetEdition_;
    std::memcpy(preset.values, values_, sizeof(float) * static_cast<size_t>(edition_.numControls));
    const std::vector<uint8_t> bytes = encodePreset(preset);
    return store(handle, key_, bytes.data(), bytes.size(), chunk_, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
  }

  // Anything but this edition's program is refused and changes nothing.
  LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle) {
    if (!key_ || !retrieve) return LV2_STATE_ERR_NO_FEATURE;
    size_t size = 0;
    uint32_t type = 0, flags = 0;
    const void* data = retrieve(handle, key_, &size, &type, &flags);
    if (!data) return LV2_STATE_ERR_NO_PROPERTY;
    Preset preset;
    if (type != chunk_) return LV2_STATE_ERR_BAD_TYPE;
    if (decodePreset(data, size, &preset) != PresetError::kNone || preset.edition != presetEdition_)
      return LV2_STATE_ERR_UNKNOWN;
    for (int i = 0; i < edition_.numControls; ++i) {
      values_[i] = preset.values[i];
      // The port value a host restores beside it leaves the exact value in place.
      seen_[i] = exactPortValueOf(edition_.controls[i], preset.values[i]);
    }
    return LV2_STATE_SUCCESS;
  }

 private:
  const Lv2Edition& edition_;
  PresetEdition presetEdition_;
  float values_[kMaxPresetValues];
  float seen_[kMaxPresetValues];  // the port values last taken; NaN: none yet
  LV2_URID key_ = 0, chunk_ = 0;
};
