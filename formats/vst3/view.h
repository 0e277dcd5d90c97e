// The plug-in view: the edition's editor opened as a child of the host's
// window, its idle tick run by a timer on the host's loop. A host may make
// many views; one at a time may be attached, as an instance has one editor.
// Threads: UI thread only.
#pragma once

#include <atomic>
#include <memory>

#include "gui/window_backend.h"
#include "vst3/vst3_interface.h"

namespace orbivane_vst3 {

class Plugin;
class RunLoop;

class View final : public v3::IPlugView, public v3::IPlugViewContentScaleSupport {
 public:
  explicit View(Plugin* plugin);  // keeps the instance alive while it lives

  v3::tresult V3_API queryInterface(const v3::TUID iid, void** obj) override;
  uint32_t V3_API addRef() override;
  uint32_t V3_API release() override;

  v3::tresult V3_API isPlatformTypeSupported(const char* type) override;
  v3::tresult V3_API attached(void* parent, const char* type) override;
  v3::tresult V3_API removed() override;
  v3::tresult V3_API onWheel(float distance) override;
  v3::tresult V3_API onKeyDown(v3::char16 key, int16_t keyCode, int16_t modifiers) override;
  v3::tresult V3_API onKeyUp(v3::char16 key, int16_t keyCode, int16_t modifiers) override;
  v3::tresult V3_API getSize(v3::ViewRect* size) override;
  v3::tresult V3_API onSize(v3::ViewRect* newSize) override;
  v3::tresult V3_API onFocus(v3::TBool state) override;
  v3::tresult V3_API setFrame(v3::IPlugFrame* frame) override;
  v3::tresult V3_API canResize() override;
  v3::tresult V3_API checkSizeConstraint(v3::ViewRect* rect) override;
  // The host's UI scale: an editor with sizes picks the nearest and asks for
  // it at its next idle.
  v3::tresult V3_API setContentScaleFactor(float factor) override;

  // The editor asks for a new size (UI thread): the host's frame resizes the
  // view, and its onSize confirms it. False without a frame or when refused.
  bool resizeTo(int32_t width, int32_t height);

 private:
  ~View();
  bool editorSize(v3::ViewRect* size);

  Plugin* plugin_;
  std::atomic<uint32_t> references_;
  v3::IPlugFrame* frame_ = nullptr;
  std::unique_ptr<RunLoop> loop_;  // the host's loop where its frame offers one
  std::unique_ptr<gui::IdleTimer> idle_;
  bool attached_ = false;
};

}  // namespace orbivane_vst3
