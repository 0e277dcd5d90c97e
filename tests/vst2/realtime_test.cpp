// The audio-thread entry points (both processing routines, and setParameter
// and getParameter as automation sends them, with the editor's window closed
// or open; the LV2 form's run) allocate nothing, take no lock and make no
// system call. This test binary replaces the allocator and the
// lock functions with counting ones, and runs each block on a thread that
// traps every system call.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

#include "audio_blocks.h"
#include "clap_host.h"
#include "lv2_host.h"
#include "parameter_index.h"
#include "plugin_fixture.h"
#include "real_window.h"

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

// Counting happens only on the thread that runs the code under test.
thread_local bool watching = false;
std::atomic<int> allocations{0};
std::atomic<int> locks{0};
std::atomic<int> systemCalls{0};
std::atomic<int> lastSystemCall{-1};
std::atomic<bool> trapArmed{false};

void countAllocation() {
  if (watching) allocations.fetch_add(1, std::memory_order_relaxed);
}
void countLock() {
  if (watching) locks.fetch_add(1, std::memory_order_relaxed);
}

typedef int (*MutexFunction)(pthread_mutex_t*);
MutexFunction nextMutexFunction(const char* name) {
  return reinterpret_cast<MutexFunction>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {
void* malloc(size_t size) {
  countAllocation();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  countAllocation();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  countAllocation();
  return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
  countAllocation();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  countAllocation();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  countAllocation();
  *out = __libc_memalign(alignment, size);
  return *out ? 0 : ENOMEM;
}
void free(void* p) {
  countAllocation();
  __libc_free(p);
}
int pthread_mutex_lock(pthread_mutex_t* m) {
  static const MutexFunction next = nextMutexFunction("pthread_mutex_lock");
  countLock();
  return next(m);
}
int pthread_mutex_trylock(pthread_mutex_t* m) {
  static const MutexFunction next = nextMutexFunction("pthread_mutex_trylock");
  countLock();
  return next(m);
}
}

namespace {

void onTrappedSystemCall(int, siginfo_t* info, void* context) {
  if (trapArmed.load(std::memory_order_relaxed)) {
    systemCalls.fetch_add(1, std::memory_order_relaxed);
    lastSystemCall.store(info->si_syscall, std::memory_order_relaxed);
  }
  static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RAX] = -ENOSYS;
}

// Every system call of the calling thread but these few raises SIGSYS from now on.
bool trapSystemCalls() {
  struct sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_rt_sigreturn, 3, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_exit, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_futex, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  struct sock_fprog program = {static_cast<unsigned short>(sizeof(filter) / sizeof(filter[0])), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

struct Counts {
  int allocations, locks, systemCalls;
  bool trapped;
};

// Runs `work` on a fresh thread that traps system calls, counting all three.
Counts watch(const std::function<void()>& work) {
  allocations = locks = systemCalls = 0;
  bool trapped = false;
  std::thread worker([&] {
    trapped = trapSystemCalls();
    watching = true;
    trapArmed = trapped;
    work();
    trapArmed = false;
    watching = false;
  });
  worker.join();
  return {allocations.load(), locks.load(), systemCalls.load(), trapped};
}

struct WatchedCase {
  const char* name;
  std::function<void()> work;
};

// Each case's work allocates nothing, takes no lock and calls the system for nothing.
template <size_t n>
void expectNothingWatched(const WatchedCase (&cases)[n]) {
  int trappedCases = 0;
  for (const WatchedCase& c : cases) {
    const Counts counts = watch(c.work);
    EXPECT_EQ(counts.allocations, 0) << c.name;
    EXPECT_EQ(counts.locks, 0) << c.name;
    EXPECT_EQ(counts.systemCalls, 0) << c.name << ": last system call " << lastSystemCall.load();
    trappedCases += counts.trapped ? 1 : 0;
  }
  if (trappedCases == 0) GTEST_SKIP() << "seccomp is not available here; system calls were not watched";
}

template <const char* kStem>
class RealtimeModuleTest : public ModuleTest<kStem> {
 protected:
  static void SetUpTestSuite() {
    struct sigaction action = {};
    action.sa_sigaction = onTrappedSystemCall;
    action.sa_flags = SA_SIGINFO;
    sigaction(SIGSYS, &action, nullptr);
  }
};
using RealtimeTest = RealtimeModuleTest<kClassicModule>;
using PlusRealtimeTest = RealtimeModuleTest<kPlusModule>;

TEST_F(RealtimeTest, AudioThreadEntriesAllocateLockAndCallTheSystemForNothing) {
  constexpr int kFrames = 512;
  audio::StereoBlock block(kFrames);
  audio::fillNoise(block, kFrames, 1);
  // Once beforehand, so that lazy symbol binding is done.
  plugin->processReplacing(block.inputs(), block.outputs(), kFrames);
  plugin->process(block.inputs(), block.outputs(), kFrames);

  const WatchedCase cases[] = {
      {"processReplacing", [&] { plugin->processReplacing(block.inputs(), block.outputs(), kFrames); }},
      {"process", [&] { plugin->process(block.inputs(), block.outputs(), kFrames); }},
      {"processReplacing in place", [&] { plugin->processReplacing(block.inputs(), block.inputs(), kFrames); }},
      {"setParameter and getParameter",
       [&] {
         for (VstInt32 i = 0; i < kNumParams; ++i) plugin->setParameter(i, plugin->getParameter(i) * 0.5f);
       }},
      {"sub-blocks with changes between them",
       [&] {
         for (int b = 0; b < kFrames / 32; ++b) {
           plugin->setParameter(b % kNumParams, static_cast<float>(b) / 16.0f);
           float* in[2] = {block.left() + 32 * b, block.right() + 32 * b};
           plugin->processReplacing(in, in, 32);
         }
       }},
  };
  expectNothingWatched(cases);
}

// The LV2 forms' run (Orbivane, Orbivane Plus), as a host calls it on its
// audio thread: whole blocks, in place, port changes between runs, 0 frames
// and unconnected audio.
TEST_F(RealtimeTest, Lv2RunAllocatesLocksAndCallsTheSystemForNothing) {
  std::string error;
  auto world = lv2host::World::load(lv2host::defaultBundleFolder(), &error);
  ASSERT_TRUE(world) << error;
  for (const char* uri : {"urn:harvelt:orbivane", "urn:harvelt:orbivane-plus"}) {
    SCOPED_TRACE(uri);
    auto lv2 = lv2host::Instance::create(*world, uri, 48000.0, &error);
    ASSERT_TRUE(lv2) << error;
    constexpr int kFrames = 512;
    uint32_t controlCount = 0;
    while (lv2->ports()[controlCount].control) ++controlCount;
    const uint32_t firstAudio = controlCount;
    std::vector<float> controls(controlCount);
    for (uint32_t p = 0; p < controlCount; ++p) {
      controls[p] = lv2->ports()[p].defaultValue;
      lv2->connect(p, &controls[p]);
    }
    audio::StereoBlock block(kFrames);
    audio::fillNoise(block, kFrames, 1);
    auto connect = [&](float** in, float** out) {
      for (uint32_t c = 0; c < 2; ++c) {
        lv2->connect(firstAudio + c, in[c]);
        lv2->connect(firstAudio + 2 + c, out[c]);
      }
    };
    lv2->activate();
    connect(block.inputs(), block.outputs());
    lv2->run(kFrames);

    struct Case {
      const char* name;
      std::function<void()> work;
    };
    const Case cases[] = {
        {"run", [&] { lv2->run(kFrames); }},
        {"run in place",
         [&] {
           connect(block.inputs(), block.inputs());
           lv2->run(kFrames);
         }},
        {"port changes between runs",
         [&] {
           for (int b = 0; b < kFrames / 32; ++b) {
             controls[b % controlCount] = lv2->ports()[b % controlCount].maximum * static_cast<float>(b) / 16.0f;
             lv2->run(32);
           }
         }},
        {"0 frames and unconnected audio",
         [&] {
           lv2->run(0);
           for (uint32_t p = firstAudio; p < firstAudio + 4; ++p) lv2->connect(p, nullptr);
           lv2->run(kFrames);
         }},
    };
    for (const Case& c : cases) {
      const Counts counts = watch(c.work);
      EXPECT_EQ(counts.allocations, 0) << c.name;
      EXPECT_EQ(counts.locks, 0) << c.name;
      EXPECT_EQ(counts.systemCalls, 0) << c.name << ": last system call " << lastSystemCall.load();
    }
  }
}

// Automation on the audio thread while the editor's window is open: the
// controls take the values, and drawing waits for the UI thread.
TEST_F(RealtimeTest, AutomationWithTheWindowOpenStaysOffTheSystem) {
  if (!realwindow::HostWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
  std::string why;
  auto window = realwindow::HostWindow::open(800, 300, &why);
  ASSERT_TRUE(window) << why;
  ASSERT_TRUE(plugin->openEditor(window->handle()));
  window->pump(30, [this] { plugin->idleEditor(); });
  const Counts counts = watch([&] {
    for (int round = 0; round < 8; ++round)
      for (VstInt32 i = 0; i < kNumParams; ++i) plugin->setParameter(i, static_cast<float>(round) / 8.0f);
  });
  window->pump(30, [this] { plugin->idleEditor(); });
  plugin->closeEditor();
  EXPECT_EQ(counts.allocations, 0);
  EXPECT_EQ(counts.locks, 0);
  EXPECT_EQ(counts.systemCalls, 0) << "last system call " << lastSystemCall.load();
}

// Orbivane Plus asks for the host's time info in every block and runs its
// glides and motion feed there: still nothing but arithmetic.
TEST_F(PlusRealtimeTest, AudioThreadEntriesAllocateLockAndCallTheSystemForNothing) {
  constexpr int kFrames = 512;
  audio::StereoBlock block(kFrames);
  audio::fillNoise(block, kFrames, 1);
  vsthost::Timeline& timeline = plugin->timeline();
  timeline.setLoop(0.0, 3000.0);
  plugin->processOnTimeline(block.inputs(), block.outputs(), kFrames);
  plugin->process(block.inputs(), block.outputs(), kFrames);
  const WatchedCase cases[] = {
      {"stopped", [&] { plugin->processOnTimeline(block.inputs(), block.outputs(), kFrames); }},
      {"rolling through a loop's end",
       [&] {
         timeline.playing = true;
         for (int b = 0; b < 8; ++b) plugin->processOnTimeline(block.inputs(), block.outputs(), kFrames);
       }},
      {"process, in place", [&] { plugin->process(block.inputs(), block.inputs(), kFrames); }},
      {"changes gliding between sub-blocks",
       [&] {
         for (int b = 0; b < kFrames / 32; ++b) {
           plugin->setParameter(b % 20, static_cast<float>(b) / 16.0f);
           float* in[2] = {block.left() + 32 * b, block.right() + 32 * b};
           plugin->processOnTimeline(in, in, 32);
           (void)plugin->getParameter(b % 20);
         }
       }},
  };
  expectNothingWatched(cases);
}

// The CLAP module's process, both editions: value, modulation and transport
// events inside blocks, no transport, and flush while active.
TEST_F(RealtimeTest, ClapProcessAllocatesLocksAndCallsTheSystemForNothing) {
  std::string error;
  auto module = claphost::Module::load(claphost::builtModule(), &error);
  ASSERT_TRUE(module) << error;
  for (const char* id : {"harvelt.orbivane", "harvelt.orbivane-plus"}) {
    SCOPED_TRACE(id);
    claphost::Host host;
    auto clap = claphost::Instance::create(*module, id, host, &error);
    ASSERT_TRUE(clap) << error;
    ASSERT_TRUE(clap->start(48000.0, 1, 512));
    constexpr uint32_t kFrames = 512;
    audio::StereoBlock block(kFrames);
    audio::fillNoise(block, kFrames, 1);
    claphost::Timeline t;
    const clap::EventTransport start = claphost::transportEvent(t);
    t.beats = 8.0;
    t.seconds = 4.0;
    claphost::EventList events;
    for (uint32_t k = 0; k < 24; ++k) {
      const clap::ParamInfo info = clap->paramInfo(k % 13);
      events.value(k * 20, k % 13, info.min_value + (info.max_value - info.min_value) * (k % 4) / 4.0);
    }
    events.mod(100, 12, -0.25);
    events.mod(300, 1, 0.1);
    events.transport(200, claphost::transportEvent(t, 200));
    claphost::EventList flush;
    flush.value(0, 12, 0.5);
    clap->process(block.inputs(), block.outputs(), kFrames, &events, nullptr, &start);
    const WatchedCase cases[] = {
        {"process with events and transport",
         [&] { clap->process(block.inputs(), block.outputs(), kFrames, &events, nullptr, &start); }},
        {"process in place, no transport", [&] { clap->process(block.inputs(), block.inputs(), kFrames); }},
        {"flush while active", [&] { clap->flush(flush); }},
    };
    expectNothingWatched(cases);
  }
}

// The counters see what they should, or a pass above would mean nothing.
TEST_F(RealtimeTest, CountersSeeAllocationsLocksAndSystemCalls) {
  const Counts counts = watch([] {
    static void* volatile kept;
    kept = malloc(16);
    free(kept);
    pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
    pthread_mutex_lock(&m);
    pthread_mutex_unlock(&m);
    getppid();
  });
  EXPECT_EQ(counts.allocations, 2);
  EXPECT_EQ(counts.locks, 1);
  if (counts.trapped) {
    EXPECT_GE(counts.systemCalls, 1);  // getppid, and whatever a first malloc on a new thread asks for
  }
}

}  // namespace
