// The Orbivane editor. (Window and controls arrive with the toolkit.)
#pragma once

#include "vst2/audioeffect.h"

class OrbivaneEditor : public AEffEditor {
 public:
  explicit OrbivaneEditor(AudioEffect* effect);
  ~OrbivaneEditor() override;

  bool getRect(ERect** rect) override;
  // Any thread: the effect reports a stored parameter value.
  virtual void setParameter(VstInt32 index, float value);

 private:
  ERect rect;
};
