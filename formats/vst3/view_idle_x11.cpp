// Linux: the host's run loop, found on the view's frame, runs the timer. The
// editor's X11 events are read in the same tick, as the VST 2 form reads them
// in its host's idle call.
#include "view_idle.h"

namespace orbivane_vst3 {

namespace {

class RunLoopTimer final : public IdleTimer, public v3::ITimerHandler {
 public:
  RunLoopTimer(v3::IRunLoop* loop, std::function<void()> tick) : loop_(loop), tick_(std::move(tick)) {}
  ~RunLoopTimer() override {
    loop_->unregisterTimer(this);
    loop_->release();
  }
  bool begin() { return loop_->registerTimer(this, kIdleIntervalMs) == v3::kResultOk; }

  // The host holds this handler only while it is registered; its life is the timer's.
  v3::tresult V3_API queryInterface(const v3::TUID iid, void** obj) override {
    if (!obj) return v3::kInvalidArgument;
    if (v3::sameUid(iid, v3::FUnknown::iid) || v3::sameUid(iid, v3::ITimerHandler::iid)) {
      *obj = static_cast<v3::ITimerHandler*>(this);
      return v3::kResultOk;
    }
    *obj = nullptr;
    return v3::kNoInterface;
  }
  uint32_t V3_API addRef() override { return 1; }
  uint32_t V3_API release() override { return 1; }
  void V3_API onTimer() override { tick_(); }

 private:
  v3::IRunLoop* loop_;
  std::function<void()> tick_;
};

}  // namespace

std::unique_ptr<IdleTimer> IdleTimer::start(v3::IPlugFrame* frame, std::function<void()> tick) {
  if (!frame) return nullptr;
  void* found = nullptr;
  if (frame->queryInterface(v3::IRunLoop::iid.bytes, &found) != v3::kResultOk || !found) return nullptr;
  std::unique_ptr<RunLoopTimer> timer(new RunLoopTimer(static_cast<v3::IRunLoop*>(found), std::move(tick)));
  if (!timer->begin()) return nullptr;
  return timer;
}

const char* nativePlatformType() { return v3::kPlatformX11; }

}  // namespace orbivane_vst3
