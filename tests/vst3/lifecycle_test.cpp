// A thousand instances made, run and ended as Ardour does leave nothing
// behind: every host object gets back each reference the plug-in took, and
// the heap stays where it was. The module loads and unloads again and again.
#include <cstdint>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#define HEAP_IN_USE 1
#endif

#include "vst3_fixture.h"

namespace {

using namespace v3;

size_t heapInUse() {
#ifdef HEAP_IN_USE
  return mallinfo2().uordblks;
#else
  return 0;
#endif
}

void cycle(const vst3host::Module& module) {
  std::string error;
  auto instance = vst3host::Instance::create(module, 0, &error);
  ASSERT_TRUE(instance) << error;
  ASSERT_TRUE(instance->start(44100.0, 64));
  std::vector<float> l(64, 0.5f), r(64, 0.25f);
  float* io[2] = {l.data(), r.data()};
  vst3host::ParamChanges changes, reported;
  changes.add(0, 10, 0.5);
  changes.add(kProgramParameter, 20, 1.0 / 15);
  instance->process(io, io, 64, &changes, &reported);
  IPlugView* view = instance->controller->createView("editor");
  ASSERT_TRUE(view);
  view->release();
  instance->saveState();
  instance->finish();
  ASSERT_EQ(instance->host.references(), 1);
  ASSERT_EQ(instance->handler.references(), 1);
}

TEST(Vst3Lifecycle, AThousandInstancesLeaveNothingBehind) {
  const vst3host::Module& module = bundleModule();
  for (int i = 0; i < 10; ++i) cycle(module);
  const size_t before = heapInUse();
  for (int i = 0; i < 1000; ++i) {
    cycle(module);
    if (HasFatalFailure()) return;
  }
  const size_t after = heapInUse();
  // A leak of even one small allocation per instance would pass 16 KiB here.
  EXPECT_LT(after, before + 16384) << before << " -> " << after;
}

TEST(Vst3Lifecycle, ModuleLoadsAndUnloadsAgain) {
  for (int i = 0; i < 20; ++i) {
    std::string error;
    auto module = vst3host::Module::load(vst3host::builtBundle(), &error);
    ASSERT_TRUE(module) << error;
    auto instance = vst3host::Instance::create(*module, 0, &error);
    ASSERT_TRUE(instance) << error;
    instance.reset();
  }
  std::string error;
  EXPECT_FALSE(vst3host::Module::load(vst3host::builtBundle("Nothing"), &error));
  EXPECT_NE(error, "");
}

}  // namespace
