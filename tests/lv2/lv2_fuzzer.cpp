// libFuzzer target: the LV2 DSP linked in, one host session per input.
#include <cstdlib>

#include "lv2_fuzz_session.h"
#include "lv2_editions.h"

extern "C" const LV2_Descriptor* lv2_descriptor(uint32_t index);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!runLv2Session(lv2_descriptor(0), classicLv2(), data, size)) std::abort();
  return 0;
}
