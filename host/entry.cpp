// The module's entry point. A host calls main once per effect instance.
#include <new>

#include "globals.h"
#include "orbivane.h"

extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster) {
  if (!audioMaster) return nullptr;
  if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  // No failure may reach the host: allocation errors become a null answer.
  Orbivane* effect = nullptr;
  try {
    effect = new Orbivane(audioMaster);
  } catch (...) {
    return nullptr;
  }
  if (outOfMemory) {
    delete effect;
    return nullptr;
  }
  return effect->getAeffect();
}
