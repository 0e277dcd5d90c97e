// libFuzzer target: the CLAP module linked in with the offscreen editor, one
// host session per input.
#include <cstdlib>
#include <memory>
#include <string>

#include "clap_fuzz_session.h"

extern "C" const clap::PluginEntry clap_entry;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<claphost::Module> module = [] {
    std::string error;
    auto m = claphost::Module::linked(clap_entry, &error);
    if (!m) std::abort();
    return m;
  }();
  if (!runClapSession(*module, data, size, true)) std::abort();
  return 0;
}
