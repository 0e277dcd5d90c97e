// The LV2 plug-in entry points over an edition's processor class, which
// provides:
//   static Processor* create(double sampleRate, const LV2_Feature* const* features);
//       // null for a rate it cannot use or a feature it needs and lacks
//   void connect(uint32_t port, void* data);
//   void activate();
//   void run(uint32_t frames);
//   LV2_State_Status save(LV2_State_Store_Function, LV2_State_Handle);
//   LV2_State_Status restore(LV2_State_Retrieve_Function, LV2_State_Handle);
// Threads: instantiate, activate, deactivate and cleanup on the host's main
// thread; connect_port and run on its audio thread (real-time: no
// allocation, lock or system call); state save and restore on the main
// thread, never during run.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <cstring>
#include <new>

template <class Processor>
struct Lv2PluginEntries {
  static LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*,
                                const LV2_Feature* const* features) {
    try {
      return Processor::create(rate, features);
    } catch (...) {
      return nullptr;  // nothing may reach the host
    }
  }
  static void connect(LV2_Handle handle, uint32_t port, void* data) {
    static_cast<Processor*>(handle)->connect(port, data);
  }
  static void activate(LV2_Handle handle) { static_cast<Processor*>(handle)->activate(); }
  static void run(LV2_Handle handle, uint32_t frames) { static_cast<Processor*>(handle)->run(frames); }
  static void deactivate(LV2_Handle) {}
  static void cleanup(LV2_Handle handle) { delete static_cast<Processor*>(handle); }
  static LV2_State_Status save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t,
                               const LV2_Feature* const*) {
    try {
      return static_cast<Processor*>(handle)->save(store, state);
    } catch (...) {
      return LV2_STATE_ERR_UNKNOWN;
    }
  }
  static LV2_State_Status restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state,
                                  uint32_t, const LV2_Feature* const*) {
    return static_cast<Processor*>(handle)->restore(retrieve, state);
  }
  static const void* extensionData(const char* uri) {
    static const LV2_State_Interface state = {save, restore};
    return uri && std::strcmp(uri, LV2_STATE__interface) == 0 ? &state : nullptr;
  }

  static LV2_Descriptor descriptor(const char* uri) {
    return {uri, instantiate, connect, activate, run, deactivate, cleanup, extensionData};
  }
};
