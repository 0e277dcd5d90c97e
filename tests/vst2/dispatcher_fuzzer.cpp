// libFuzzer target: an effect linked in with the offscreen editor, one host
// session per input. ORBIVANE_FUZZ_LONGEST_DISPLAY: its longest value text.
#include <cstdlib>

#include "fuzz_session.h"
#include "vst2_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!runSession(VSTPluginMain, data, size, true, ORBIVANE_FUZZ_LONGEST_DISPLAY)) std::abort();
  return 0;
}
