// Every input of the CLAP fuzz corpus, replayed through the built module in
// every build: each session ends with sane answers, and without a crash, an
// overrun or (in the sanitizer build) a leak.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "clap_fixture.h"
#include "clap_fuzz_session.h"

TEST(ClapFuzz, CorpusReplaysCleanly) {
  int replayed = 0;
  for (const auto& file : std::filesystem::directory_iterator(ORBIVANE_CLAP_FUZZ_CORPUS)) {
    std::ifstream in(file.path(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(runClapSession(clapModule(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false))
        << file.path().filename().string();
    ++replayed;
  }
  EXPECT_GT(replayed, 10);
}
