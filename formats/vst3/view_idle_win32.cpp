// Windows: a thread timer on the host's UI thread, whose message loop runs it.
#include <windows.h>

#include <utility>
#include <vector>

#include "view_idle.h"

namespace orbivane_vst3 {

namespace {

class ThreadTimer;
// The timer callback receives an id and no object, so this list leads from the id back to its
// timer. begin adds the entry and the destructor takes it out.
std::vector<std::pair<UINT_PTR, ThreadTimer*>> liveTimers;  // UI thread only

class ThreadTimer final : public IdleTimer {
 public:
  explicit ThreadTimer(std::function<void()> tick) : tick_(std::move(tick)) {}
  ~ThreadTimer() override {
    if (!id_) return;
    // A WM_TIMER message already queued survives KillTimer; once the entry below is erased, fire
    // finds no match for it and does nothing.
    KillTimer(nullptr, id_);
    for (auto it = liveTimers.begin(); it != liveTimers.end(); ++it)
      if (it->second == this) {
        liveTimers.erase(it);
        break;
      }
  }
  bool begin() {
    // Without a window, Windows ignores the id passed in and returns a new one, or 0 on failure.
    id_ = SetTimer(nullptr, 0, kIdleIntervalMs, &ThreadTimer::fire);
    if (id_) liveTimers.emplace_back(id_, this);
    return id_ != 0;
  }

 private:
  static void CALLBACK fire(HWND, UINT, UINT_PTR id, DWORD) {
    for (auto& live : liveTimers)
      if (live.first == id) {
        live.second->tick_();
        // Leaves at once, since the tick may have changed the list being walked.
        return;
      }
  }

  std::function<void()> tick_;
  UINT_PTR id_ = 0;
};

}  // namespace

std::unique_ptr<IdleTimer> IdleTimer::start(v3::IPlugFrame*, std::function<void()> tick) {
  std::unique_ptr<ThreadTimer> timer(new ThreadTimer(std::move(tick)));
  if (!timer->begin()) return nullptr;
  return timer;
}

const char* nativePlatformType() { return v3::kPlatformHwnd; }

}  // namespace orbivane_vst3
