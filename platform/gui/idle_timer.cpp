#include <utility>

#include "gui/window_backend.h"

namespace gui {
namespace {

class LoopTimer final : public IdleTimer {
 public:
  LoopTimer(Tick tick, HostLoop* loop) : tick_(std::move(tick)), loop_(loop) {}
  ~LoopTimer() override {
    if (running_) loop_->stopTimer();
  }
  bool begin(unsigned intervalMs) { return running_ = loop_->startTimer(intervalMs, &tick_); }

 private:
  Tick tick_;  // the loop holds its address while running
  HostLoop* loop_;
  bool running_ = false;
};

}  // namespace

std::unique_ptr<IdleTimer> IdleTimer::onHostLoop(unsigned intervalMs, Tick tick, HostLoop* loop) {
  if (!loop || !tick || intervalMs == 0) return nullptr;
  std::unique_ptr<LoopTimer> timer(new LoopTimer(std::move(tick), loop));
  if (!timer->begin(intervalMs)) return nullptr;
  return timer;
}

}  // namespace gui
