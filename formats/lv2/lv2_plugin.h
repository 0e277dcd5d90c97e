// The LV2 plug-in entry points over an edition's processor class, which
// provides:
//   static Processor* create(double sampleRate, const LV2_Feature* const* features);
//       // null for a rate it cannot use or a feature it needs and lacks
//   void connect(uint32_t port, void* data);
//   void activate();
//   void run(uint32_t frames);
// Threads: instantiate, activate, deactivate and cleanup on the host's main
// thread; connect_port and run on its audio thread (real-time: no
// allocation, lock or system call).
#pragma once

#include <lv2/core/lv2.h>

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
  static const void* extensionData(const char*) { return nullptr; }

  static LV2_Descriptor descriptor(const char* uri) {
    return {uri, instantiate, connect, activate, run, deactivate, cleanup, extensionData};
  }
};
