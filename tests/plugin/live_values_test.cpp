// A change of Dry/Wet or of the sample rate made from another thread while a
// block is being processed reaches the output at the next frame, in both
// processing routines: through the module (the fast path, for sines and the
// other shapes alike) and through the engine's reference path. To meet the
// block at a known frame, the page holding that frame's left input is
// unreadable: the audio thread's first touch of it stops it in a fault
// handler, which lets the other thread make the change and then opens the
// page, so the frame's read goes on. The fast path reads four frames' inputs
// at once, so its cases change at a multiple of 4 frames.
#include <semaphore.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "lfo.h"
#include "pan_block.h"
#include "parameter_index.h"
#include "plugin_fixture.h"

namespace {

constexpr int kFrames = 512;
constexpr float kOldDryWet = 0.3f, kNewDryWet = 0.85f;
constexpr float kOldRate = 44100.0f, kNewRate = 7000.0f;  // Hz

// What the fault handler and the changing thread share.
char* guardedPage = nullptr;
size_t pageSize = 0;
sem_t faulted, changed;

extern "C" void openOnFault(int signal, siginfo_t* info, void*) {
  char* at = static_cast<char*>(info->si_addr);
  if (!guardedPage || at < guardedPage || at >= guardedPage + pageSize) {
    ::signal(signal, SIG_DFL);  // a real fault: let it end the test
    return;
  }
  sem_post(&faulted);
  while (sem_wait(&changed) != 0) {
  }
  mprotect(guardedPage, pageSize, PROT_READ | PROT_WRITE);
}

enum class Change { kDryWet, kSampleRate };

struct Case {
  const char* what;
  Change change;
  bool replacing;
  float waveform1;   // 0: sine; 2/3: triangle
  int frame;         // the first frame whose input is read after the change
  bool engineReference;  // the engine's reference path instead of the module
};

const Case kCases[] = {
    {"Dry/Wet, replacing, module, mid-chunk", Change::kDryWet, true, 0.0f, 200, false},
    {"Dry/Wet, accumulating, module, chunk start", Change::kDryWet, false, 0.0f, 256, false},
    {"Dry/Wet, replacing, module, triangle", Change::kDryWet, true, 2.0f / 3.0f, 76, false},
    {"rate, replacing, module, mid-chunk", Change::kSampleRate, true, 0.0f, 132, false},
    {"rate, accumulating, module, chunk start", Change::kSampleRate, false, 0.0f, 320, false},
    {"Dry/Wet, replacing, reference", Change::kDryWet, true, 0.0f, 201, true},
    {"Dry/Wet, accumulating, reference", Change::kDryWet, false, 2.0f / 3.0f, 77, true},
    {"rate, replacing, reference", Change::kSampleRate, true, 0.0f, 333, true},
};

class LiveValues : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    region = static_cast<char*>(mmap(nullptr, 2 * pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(region, MAP_FAILED);
    ASSERT_EQ(sem_init(&faulted, 0, 0), 0);
    ASSERT_EQ(sem_init(&changed, 0, 0), 0);
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = openOnFault;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGSEGV, &action, &previous), 0);
  }
  void TearDown() override {
    sigaction(SIGSEGV, &previous, nullptr);
    guardedPage = nullptr;
    munmap(region, 2 * pageSize);
    sem_destroy(&faulted);
    sem_destroy(&changed);
  }

  std::unique_ptr<vsthost::Plugin> configured(const Case& c, float dryWet, float rate) {
    auto p = createPlugin();
    p->setSampleRate(rate);
    p->setParameter(kDryWet, dryWet);
    p->setParameter(kWaveform1, c.waveform1);
    p->setParameter(kAmplitude1, 0.9f);
    return p;
  }

  // One block of kFrames through `p`, onto outputs holding 0.25.
  static void processBlock(vsthost::Plugin& p, const Case& c, const float* inL, const float* inR,
                           std::vector<float>* outL, std::vector<float>* outR) {
    outL->assign(kFrames, 0.25f);
    outR->assign(kFrames, 0.25f);
    float* in[2] = {const_cast<float*>(inL), const_cast<float*>(inR)};
    float* out[2] = {outL->data(), outR->data()};
    if (c.replacing)
      p.processReplacing(in, out, kFrames);
    else
      p.process(in, out, kFrames);
  }

  // The same block through the engine's reference, reading *rate and *dryWet as it goes.
  static void referenceBlock(const Case& c, const std::atomic<float>* rate, const std::atomic<float>* dryWet,
                             const float* inL,
                             const float* inR, std::vector<float>* outL, std::vector<float>* outR) {
    const float frequency[kNumLfos] = {0.09f, 0.13f, 0.27f}, amplitude[kNumLfos] = {0.9f, 0.3f, 0.2f};
    const float phase[kNumLfos] = {0.0f, 0.0f, 0.0f}, waveform[kNumLfos] = {c.waveform1, 0.0f, 0.0f};
    outL->assign(kFrames, 0.25f);
    outR->assign(kFrames, 0.25f);
    int32_t counter = 0;
    const PanBlock block = {inL, inR, outL->data(), outR->data(), kFrames, c.replacing, &counter, rate, dryWet};
    processBlockReference(makeLfoSettings(frequency, amplitude, phase, waveform), block);
  }

  char* region = nullptr;
  struct sigaction previous;
};

TEST_F(LiveValues, ChangeFromAnotherThreadReachesTheNextFrame) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The left input ends the first page at frame c.frame - 1.
    float* inL = reinterpret_cast<float*>(region + pageSize) - c.frame;
    std::vector<float> inR(kFrames);
    for (int i = 0; i < kFrames; ++i) {
      inL[i] = static_cast<float>((i * 37 % 101) - 50) / 64.0f;
      inR[i] = static_cast<float>((i * 53 % 97) - 48) / 64.0f;
    }
    const bool dryWet = c.change == Change::kDryWet;
    const float newDryWet = dryWet ? kNewDryWet : kOldDryWet, newRate = dryWet ? kOldRate : kNewRate;
    auto live = configured(c, kOldDryWet, kOldRate);
    std::atomic<float> liveRate{kOldRate}, liveDryWet{kOldDryWet};  // what the engine's reference reads
    std::vector<float> before[2], after[2], got[2];
    if (c.engineReference) {
      const std::atomic<float> oldRate{kOldRate}, oldDryWet{kOldDryWet}, laterRate{newRate}, laterDryWet{newDryWet};
      referenceBlock(c, &oldRate, &oldDryWet, inL, inR.data(), &before[0], &before[1]);
      referenceBlock(c, &laterRate, &laterDryWet, inL, inR.data(), &after[0], &after[1]);
    } else {
      processBlock(*configured(c, kOldDryWet, kOldRate), c, inL, inR.data(), &before[0], &before[1]);
      processBlock(*configured(c, newDryWet, newRate), c, inL, inR.data(), &after[0], &after[1]);
    }

    guardedPage = region + pageSize;
    ASSERT_EQ(mprotect(guardedPage, pageSize, PROT_NONE), 0);
    std::thread changer([&] {
      while (sem_wait(&faulted) != 0) {
      }
      if (c.engineReference) {
        liveDryWet.store(newDryWet, std::memory_order_relaxed);
        liveRate.store(newRate, std::memory_order_relaxed);
      } else if (dryWet) {
        live->setParameter(kDryWet, kNewDryWet);
      } else {
        live->setSampleRate(kNewRate);
      }
      sem_post(&changed);
    });
    if (c.engineReference)
      referenceBlock(c, &liveRate, &liveDryWet, inL, inR.data(), &got[0], &got[1]);
    else
      processBlock(*live, c, inL, inR.data(), &got[0], &got[1]);
    changer.join();
    guardedPage = nullptr;

    int wrong = 0;
    for (int i = 0; i < kFrames && wrong < 4; ++i) {
      const std::vector<float>* want = i < c.frame ? before : after;
      for (int ch = 0; ch < 2; ++ch) {
        if (got[ch][i] != want[ch][i]) {
          ++wrong;
          ADD_FAILURE() << "frame " << i << " channel " << ch << ": " << got[ch][i] << ", want " << want[ch][i]
                        << (i < c.frame ? " (before the change)" : " (after it)");
        }
      }
    }
    // The two runs differ where it counts, so the comparison tells them apart.
    EXPECT_NE(before[0][c.frame], after[0][c.frame]);
    EXPECT_NE(before[0][c.frame - 1], after[0][c.frame - 1]);
  }
}

}  // namespace
