// Every input of the VST3 fuzz corpus, replayed through both built bundles in
// every build: each session ends with sane answers, and without a crash, an
// overrun or (in the sanitizer build) a leak.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "vst3_fixture.h"
#include "vst3_fuzz_session.h"

TEST(Vst3Fuzz, CorpusReplaysCleanlyThroughBothEditions) {
  for (const char* bundle : {"Orbivane", "OrbivanePlus"}) {
    int replayed = 0;
    for (const auto& file : std::filesystem::directory_iterator(ORBIVANE_VST3_FUZZ_CORPUS)) {
      std::ifstream in(file.path(), std::ios::binary);
      const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_TRUE(runVst3Session(bundleModule(bundle).factory(), reinterpret_cast<const uint8_t*>(bytes.data()),
                                 bytes.size(), false))
          << bundle << ": " << file.path().filename().string();
      ++replayed;
    }
    EXPECT_GT(replayed, 10);
  }
}
