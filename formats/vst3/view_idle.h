// The editor's idle tick, which the VST 2 form gets from its host: a timer
// on the host's own loop. One source file per system, picked by the build.
// Threads: UI thread only; the tick runs there too.
#pragma once

#include <functional>
#include <memory>

#include "vst3/vst3_interface.h"

namespace orbivane_vst3 {

class IdleTimer {
 public:
  // Null when the host offers no way to run it (Linux: no run loop on the frame).
  static std::unique_ptr<IdleTimer> start(v3::IPlugFrame* frame, std::function<void()> tick);
  virtual ~IdleTimer() {}
};

// The window system type the view embeds into ("X11EmbedWindowID", "HWND").
const char* nativePlatformType();

constexpr unsigned kIdleIntervalMs = 16;

}  // namespace orbivane_vst3
