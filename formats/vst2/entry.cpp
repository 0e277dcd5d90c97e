// The module's entry point. A host calls main once per effect instance.
#include <new>

#include "edition_effect.h"
#include "vst2_module.h"

extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster) {
  if (!audioMaster) return nullptr;
  if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  // No failure may reach the host: allocation errors become a null answer,
  // for this instance alone.
  EditionEffect* effect = nullptr;
  try {
    effect = createEffectInstance(audioMaster);
  } catch (...) {
    return nullptr;
  }
  if (!effect) return nullptr;
  if (!effect->made()) {
    delete effect;
    return nullptr;
  }
  return effect->getAeffect();
}
