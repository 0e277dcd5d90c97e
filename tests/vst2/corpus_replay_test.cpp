// Every input of a fuzz corpus, replayed through the built module in every
// build: each session ends with sane answers, and without a crash, an overrun
// or (in the sanitizer build) a leak. ORBIVANE_FUZZ_MODULE names the module
// (the classic one unless said), ORBIVANE_FUZZ_LONGEST_DISPLAY its longest value text.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_session.h"
#include "plugin_fixture.h"

#ifndef ORBIVANE_FUZZ_MODULE
#define ORBIVANE_FUZZ_MODULE "orbivane"
#define ORBIVANE_FUZZ_LONGEST_DISPLAY 11  // "Exponential"
#endif

constexpr char kReplayedModule[] = ORBIVANE_FUZZ_MODULE;
using CorpusTest = ModuleTest<kReplayedModule>;

TEST_F(CorpusTest, FuzzCorpusReplaysCleanly) {
  int replayed = 0;
  for (const auto& file : std::filesystem::directory_iterator(ORBIVANE_FUZZ_CORPUS)) {
    std::ifstream in(file.path(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(
        runSession(module().entry(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false,
                   ORBIVANE_FUZZ_LONGEST_DISPLAY))
        << file.path().filename().string();
    ++replayed;
  }
  EXPECT_GT(replayed, 10);
}
