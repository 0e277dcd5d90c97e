// What an editor needs of the instance it edits, through whichever form
// carries it: in the same process an adapter of the instance and the host's
// edit calls; in an LV2 UI the host's port writes. The editor never sees the
// instance itself.
//
// Threads: every call on the editor's UI thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace contract {

class EditorLink {
 public:
  virtual float parameter(int32_t index) = 0;
  // A user's gesture: begin, any number of values, end. performEdit sets the
  // value and tells the host, as automation.
  virtual void beginEdit(int32_t index) = 0;
  virtual void performEdit(int32_t index, float value) = 0;
  virtual void endEdit(int32_t index) = 0;
  // The mailbox: true once for each index the host or the sound's side changed.
  virtual bool takeChanged(int32_t index) = 0;

  // Programs where the form keeps them (0: the editor offers its own list).
  virtual int32_t programCount() { return 0; }
  virtual int32_t program() { return 0; }
  virtual void setProgram(int32_t) {}
  virtual bool programName(int32_t, char* text, size_t size) {
    if (size) text[0] = 0;
    return false;
  }
  virtual void setProgramName(const char*) {}

  // The editor's window wants another size (px); true when the host took it.
  virtual bool requestSize(int32_t width, int32_t height) = 0;
  // The host's own idle call during a long gesture, where the form has one.
  virtual void hostIdle() {}

 protected:
  ~EditorLink() = default;
};

}  // namespace contract
