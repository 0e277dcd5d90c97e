// The editor link of an instance in the editor's own process (VST 2, VST3,
// CLAP): values straight from the instance, gestures to the host through the
// form's own calls.
#pragma once

#include "editor_link.h"
#include "instance.h"

namespace contract {

// What an in-process form does with an editor's gesture and size request.
class HostEdits {
 public:
  virtual void beginEdit(int32_t index) = 0;
  // The instance holds the value already; the host hears it as automation.
  virtual void automate(int32_t index, float value) = 0;
  virtual void endEdit(int32_t index) = 0;
  virtual bool requestSize(int32_t width, int32_t height) = 0;
  virtual void hostIdle() {}

 protected:
  ~HostEdits() = default;
};

class InstanceLink final : public EditorLink {
 public:
  InstanceLink(Instance& instance, HostEdits& host) : instance_(instance), host_(host) {}

  float parameter(int32_t index) override { return instance_.parameter(index); }
  void beginEdit(int32_t index) override { host_.beginEdit(index); }
  void performEdit(int32_t index, float value) override {
    instance_.setParameter(index, value);
    host_.automate(index, value);
  }
  void endEdit(int32_t index) override { host_.endEdit(index); }
  bool takeChanged(int32_t index) override { return instance_.takeChanged(index); }

  int32_t programCount() override { return instance_.programCount(); }
  int32_t program() override { return instance_.program(); }
  void setProgram(int32_t program) override { instance_.setProgram(program); }
  bool programName(int32_t program, char* text, size_t size) override {
    return instance_.programName(program, text, size);
  }
  void setProgramName(const char* name) override { instance_.setProgramName(name); }

  bool requestSize(int32_t width, int32_t height) override { return host_.requestSize(width, height); }
  void hostIdle() override { host_.hostIdle(); }

 private:
  Instance& instance_;
  HostEdits& host_;
};

}  // namespace contract
