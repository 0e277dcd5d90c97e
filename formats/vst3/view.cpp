/*
 * Presents the plug-in's one editor as a VST 3 view, turning the host's calls into editor opcodes
 * sent through Plugin::dispatch. attached opens the editor, starts the idle tick and registers the
 * view with the plug-in; removed undoes these steps, stopping the tick first. attached hands the
 * timer the frame that setFrame stored, so where the timer needs a frame, setFrame has to come
 * first. Sizes are asked of the editor at each call rather than kept here.
 */
#include "view.h"

#include <cstring>

#include "plugin.h"

namespace orbivane_vst3 {

using namespace v3;

View::View(Plugin* plugin) : plugin_(plugin), references_(1) { plugin_->addRef(); }

View::~View() {
  // Closing the editor goes through plugin_, so it has to happen before that reference is dropped.
  if (attached_) removed();
  if (frame_) frame_->release();
  plugin_->release();
}

tresult View::queryInterface(const TUID iid, void** obj) {
  if (!obj) return kInvalidArgument;
  // FUnknown is answered with the IPlugView base, as the class has two bases and a host must get
  // the same pointer for it at each query.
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
  // acq_rel lets the thread that drops the last reference see the other threads' writes before it
  // deletes. The count is kept in a local because the object may be gone by the return.
  const uint32_t left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

tresult View::isPlatformTypeSupported(const char* type) {
  return type && std::strcmp(type, nativePlatformType()) == 0 ? kResultTrue : kResultFalse;
}

tresult View::attached(void* parent, const char* type) {
  if (!parent || isPlatformTypeSupported(type) != kResultTrue) return kInvalidArgument;
  // Refused while this view or another one holds the editor.
  if (attached_ || plugin_->openView()) return kResultFalse;
  if (!plugin_->dispatch(effEditOpen, 0, 0, parent)) return kResultFalse;
  Plugin* plugin = plugin_;
  idle_ = IdleTimer::start(frame_, [plugin] { plugin->dispatch(effEditIdle); });
  if (!idle_) {
    // Without its tick the editor would never draw nor answer the mouse.
    plugin_->dispatch(effEditClose);
    return kResultFalse;
  }
  attached_ = true;
  plugin_->setOpenView(this);
  return kResultOk;
}

tresult View::removed() {
  if (!attached_) return kResultFalse;
  // The tick stops first, so no idle call can reach an editor that is already closed.
  idle_.reset();
  plugin_->dispatch(effEditClose);
  attached_ = false;
  plugin_->setOpenView(nullptr);
  return kResultOk;
}

tresult View::onWheel(float) { return kResultFalse; }
tresult View::onKeyDown(char16, int16_t, int16_t) { return kResultFalse; }
tresult View::onKeyUp(char16, int16_t, int16_t) { return kResultFalse; }

bool View::editorSize(ViewRect* size) {
  ERect* rect = nullptr;
  if (!plugin_->dispatch(effEditGetRect, 0, 0, &rect) || !rect) return false;
  // Moved to the origin: an editor rectangle of 10, 20, 410, 320 becomes 0, 0, 400, 300, so right
  // and bottom double as width and height for the callers.
  size->left = 0;
  size->top = 0;
  size->right = rect->right - rect->left;
  size->bottom = rect->bottom - rect->top;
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
  return newSize->right - newSize->left == own.right && newSize->bottom - newSize->top == own.bottom ? kResultOk
                                                                                                   : kResultFalse;
}

tresult View::onFocus(TBool) { return kResultOk; }

tresult View::setFrame(IPlugFrame* frame) {
  // The new frame is counted before the old one is released, so setting the same frame again
  // cannot drop its last reference in between.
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

namespace {

// effVendorSpecific's index and value with which VST 2 hosts give their UI scale in opt.
constexpr VstInt32 kHostScaleIndex = fourCharCode('P', 'r', 'e', 'S');
constexpr VstIntPtr kHostScaleValue = fourCharCode('A', 'e', 'C', 's');

}  // namespace

tresult View::setContentScaleFactor(float factor) {
  // Written as a negation so that NaN is refused along with zero and negative factors.
  if (!(factor > 0.0f)) return kInvalidArgument;
  return plugin_->dispatch(effVendorSpecific, kHostScaleIndex, kHostScaleValue, nullptr, factor) ? kResultOk
                                                                                                 : kResultFalse;
}

bool View::resizeTo(int32_t width, int32_t height) {
  if (!frame_ || width <= 0 || height <= 0) return false;
  ViewRect size{0, 0, width, height};
  return frame_->resizeView(this, &size) == kResultOk;
}

}  // namespace orbivane_vst3
