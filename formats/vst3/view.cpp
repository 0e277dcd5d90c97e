/*
 * Joins the editor to the host's window. Attaching opens the editor inside the parent window and
 * starts its idle timer, on the run loop that RunLoop finds on the frame if there is one; removing
 * stops the timer before the editor is closed. The plug-in instance supplies the editor and
 * remembers which view is open, so a second view is refused while one is attached. The loop is
 * looked up only while attaching, so setFrame has to come first where the timer depends on it.
 * Size requests are answered from the editor's own size.
 */
#include "view.h"

#include <cstring>

#include "editor.h"
#include "plugin.h"

namespace orbivane_vst3 {

using namespace v3;

namespace {

constexpr unsigned kIdleIntervalMs = 16;

#ifdef _WIN32
constexpr const char* kPlatformType = kPlatformHwnd;
#else
constexpr const char* kPlatformType = kPlatformX11;
#endif

}  // namespace

// The host's run loop, found on the view's frame: on Linux the one way to a
// tick on the host's UI thread, where the editor's X11 events are read too.
class RunLoop final : public gui::IdleTimer::HostLoop, public ITimerHandler {
 public:
  // Null when the frame has no loop.
  static std::unique_ptr<RunLoop> of(IPlugFrame* frame) {
    void* found = nullptr;
    if (!frame || frame->queryInterface(IRunLoop::iid.bytes, &found) != kResultOk || !found) return nullptr;
    // The query hands over a reference to the loop; the new object owns it and gives it back in
    // its destructor.
    return std::unique_ptr<RunLoop>(new RunLoop(static_cast<IRunLoop*>(found)));
  }
  ~RunLoop() {
    // Unregister while loop_ is still held: the host has a plain pointer to this handler and would
    // otherwise tick a dead object.
    stopTimer();
    loop_->release();
  }

  bool startTimer(unsigned intervalMs, const gui::IdleTimer::Tick* tick) override {
    stopTimer();
    // Borrowed, not copied, so it must outlive the registration. Set before registering, so that
    // an early tick finds it.
    tick_ = tick;
    running_ = loop_->registerTimer(this, intervalMs) == kResultOk;
    return running_;
  }
  void stopTimer() override {
    if (running_) loop_->unregisterTimer(this);
    running_ = false;
    tick_ = nullptr;
  }

  // The host holds this handler only while it is registered; its life is the loop object's.
  tresult V3_API queryInterface(const TUID iid, void** obj) override {
    if (!obj) return kInvalidArgument;
    if (sameUid(iid, FUnknown::iid) || sameUid(iid, ITimerHandler::iid)) {
      *obj = static_cast<ITimerHandler*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  uint32_t V3_API addRef() override { return 1; }
  uint32_t V3_API release() override { return 1; }
  void V3_API onTimer() override {
    if (tick_) (*tick_)();
  }

 private:
  explicit RunLoop(IRunLoop* loop) : loop_(loop) {}

  IRunLoop* loop_;
  const gui::IdleTimer::Tick* tick_ = nullptr;
  bool running_ = false;
};

View::View(Plugin* plugin) : plugin_(plugin), references_(1) { plugin_->addRef(); }

View::~View() {
  if (attached_) removed();
  if (frame_) frame_->release();
  plugin_->release();
}

tresult View::queryInterface(const TUID iid, void** obj) {
  if (!obj) return kInvalidArgument;
  // FUnknown is answered through IPlugView, so both ids give the same pointer although the class
  // has two interface bases.
  if (sameUid(iid, FUnknown::iid) || sameUid(iid, IPlugView::iid)) {
    *obj = static_cast<IPlugView*>(this);
    addRef();
    return kResultOk;
  }
  if (sameUid(iid, IPlugViewContentScaleSupport::iid)) {
    *obj = static_cast<IPlugViewContentScaleSupport*>(this);
    addRef();
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32_t View::addRef() { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32_t View::release() {
  // Acquire-release makes the other holders' earlier writes visible to the thread that deletes.
  const uint32_t left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

tresult View::isPlatformTypeSupported(const char* type) {
  return type && std::strcmp(type, kPlatformType) == 0 ? kResultTrue : kResultFalse;
}

tresult View::attached(void* parent, const char* type) {
  if (!parent || isPlatformTypeSupported(type) != kResultTrue) return kInvalidArgument;
  // The first test catches this view attached twice, the second another view of the same instance.
  if (attached_ || plugin_->openView()) return kResultFalse;
  contract::Editor* editor = plugin_->editor();
  if (!editor || !editor->open(parent)) return kResultFalse;
  loop_ = RunLoop::of(frame_);
  // The tick keeps a bare editor pointer, so the timer must be gone before the editor closes.
  idle_ = gui::IdleTimer::start(kIdleIntervalMs, [editor] { editor->idle(); }, loop_.get());
  if (!idle_) {
    // Without its tick the editor would never draw nor answer the mouse.
    loop_.reset();
    editor->close();
    return kResultFalse;
  }
  attached_ = true;
  plugin_->setOpenView(this);
  return kResultOk;
}

tresult View::removed() {
  if (!attached_) return kResultFalse;
  // The timer may still use the loop to unregister, so it goes first, then the loop, then the
  // editor.
  idle_.reset();
  loop_.reset();
  plugin_->editor()->close();
  attached_ = false;
  plugin_->setOpenView(nullptr);
  return kResultOk;
}

tresult View::onWheel(float) { return kResultFalse; }
tresult View::onKeyDown(char16, int16_t, int16_t) { return kResultFalse; }
tresult View::onKeyUp(char16, int16_t, int16_t) { return kResultFalse; }

bool View::editorSize(ViewRect* size) {
  contract::Editor* editor = plugin_->editor();
  if (!editor) return false;
  int32_t width = 0, height = 0;
  editor->size(&width, &height);
  *size = ViewRect{0, 0, width, height};
  return true;
}

tresult View::getSize(ViewRect* size) {
  if (!size) return kInvalidArgument;
  return editorSize(size) ? kResultOk : kResultFalse;
}

// The editor has one size: the host may only confirm it.
tresult View::onSize(ViewRect* newSize) {
  ViewRect own;
  if (!newSize || !editorSize(&own)) return kInvalidArgument;
  // own starts at 0,0, so its right and bottom are the width and height. For a 640 by 400 editor,
  // 10,20,650,420 passes.
  return newSize->right - newSize->left == own.right && newSize->bottom - newSize->top == own.bottom ? kResultOk
                                                                                                   : kResultFalse;
}

tresult View::onFocus(TBool) { return kResultOk; }

tresult View::setFrame(IPlugFrame* frame) {
  // Taken before the old one is released, so setting the same frame again cannot drop its last
  // reference.
  if (frame) frame->addRef();
  if (frame_) frame_->release();
  frame_ = frame;
  return kResultOk;
}

tresult View::canResize() { return kResultFalse; }

tresult View::checkSizeConstraint(ViewRect* rect) {
  ViewRect own;
  if (!rect || !editorSize(&own)) return kInvalidArgument;
  rect->right = rect->left + own.right;
  rect->bottom = rect->top + own.bottom;
  return kResultOk;
}

tresult View::setContentScaleFactor(float factor) {
  // Written as a negation so that NaN is refused along with zero and negative factors.
  if (!(factor > 0.0f)) return kInvalidArgument;
  contract::Editor* editor = plugin_->editor();
  return editor && editor->setHostScale(factor) ? kResultOk : kResultFalse;
}

bool View::resizeTo(int32_t width, int32_t height) {
  if (!frame_ || width <= 0 || height <= 0) return false;
  ViewRect size{0, 0, width, height};
  return frame_->resizeView(this, &size) == kResultOk;
}

}  // namespace orbivane_vst3
