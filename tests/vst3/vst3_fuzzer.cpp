// libFuzzer target: the VST3 form linked in with the offscreen editor, one
// host session per input.
#include <cstdlib>

#include "factory.h"
#include "vst3_fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  v3::IPluginFactory* factory = orbivane_vst3::moduleFactory();
  const bool sane = runVst3Session(factory, data, size, true);
  factory->release();
  if (!sane) std::abort();
  return 0;
}
