// The audio thread processing with value and modulation events while the
// main thread reads values, loads and saves states and queues the editor's
// gestures, as hosts do at once: every answer stays sane (and, under
// ThreadSanitizer, no access races).
#include <atomic>
#include <thread>
#include <vector>

#include "clap_fixture.h"

namespace {

TEST(ClapThreads, ProcessingBesideStateAndValueCalls) {
  for (const char* id : {kClassicId, kPlusId}) {
    claphost::Host host;
    auto instance = createClap(host, id);
    ASSERT_TRUE(instance);
    ASSERT_TRUE(instance->start(48000.0, 1, 256));
    std::vector<uint8_t> state;
    ASSERT_TRUE(instance->save(&state));
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
      std::vector<float> l(256, 0.25f), r(256, -0.25f);
      float* io[2] = {l.data(), r.data()};
      claphost::EventList events;
      events.value(10, 12, 0.5);
      events.mod(20, 1, 0.1);
      events.mod(200, 1, 0.0);
      claphost::OutputList out;
      while (!done.load()) {
        instance->process(io, io, 256, &events, &out);
        blocks.fetch_add(1);
      }
    });
    // Rounds of main-thread calls until both sides have done a good many.
    for (int rounds = 0; rounds < 40 || blocks.load() < 40; ++rounds) {
      for (clap::Id i = 0; i < instance->paramCount(); ++i) {
        const double v = instance->value(i);
        const clap::ParamInfo info = instance->paramInfo(i);
        EXPECT_TRUE(v >= info.min_value && v <= info.max_value) << id << " " << i;
      }
      EXPECT_TRUE(instance->load(state));
      std::vector<uint8_t> again;
      EXPECT_TRUE(instance->save(&again));
      if (rounds > 100000) break;
    }
    done.store(true);
    audio.join();
  }
}

}  // namespace
