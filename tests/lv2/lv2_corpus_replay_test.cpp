// Every input of the LV2 fuzz corpus, replayed through each built bundle's
// DSP library (Orbivane, Orbivane Plus) in every build: each session ends
// sane, and without a crash, an overrun or (in the sanitizer build) a leak.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lv2_fuzz_session.h"
#include "lv2_editions.h"

TEST(Lv2Fuzz, CorpusReplaysCleanly) {
  struct Bundle {
    const char* library;
    const Lv2Edition& edition;
  };
  const Bundle kBundles[] = {{"orbivane.lv2/orbivane_dsp.so", classicLv2()},
                             {"orbivane-plus.lv2/orbivane-plus_dsp.so", plusLv2()}};
  for (const Bundle& bundle : kBundles) {
    SCOPED_TRACE(bundle.library);
    const std::string library = std::string(ORBIVANE_LV2_FOLDER) + "/" + bundle.library;
    void* module = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(module) << dlerror();
    auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(module, "lv2_descriptor"));
    ASSERT_TRUE(entry);
    int replayed = 0;
    for (const auto& file : std::filesystem::directory_iterator(ORBIVANE_LV2_FUZZ_CORPUS)) {
      std::ifstream in(file.path(), std::ios::binary);
      const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_TRUE(runLv2Session(entry(0), bundle.edition, reinterpret_cast<const uint8_t*>(bytes.data()),
                                bytes.size()))
          << file.path().filename().string();
      ++replayed;
    }
    EXPECT_GT(replayed, 10);
    dlclose(module);
  }
}
