#include "orbivane_editor.h"

OrbivaneEditor::OrbivaneEditor(AudioEffect* effect) : AEffEditor(effect) {
  effect->setEditor(this);
  rect.top = 0;
  rect.left = 0;
  rect.bottom = 249;
  rect.right = 695;
}

OrbivaneEditor::~OrbivaneEditor() {}

bool OrbivaneEditor::getRect(ERect** r) {
  *r = &rect;
  return true;
}

void OrbivaneEditor::setParameter(VstInt32, float) {}
