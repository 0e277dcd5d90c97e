// When the editor cannot be created, main answers null for that instance
// alone: a later main with memory to spare makes a whole one; nothing leaks
// on the way.
#include <gtest/gtest.h>

#include <atomic>
#include <new>

#include "orbivane_editor.h"
#include "vst2_module.h"
#include "vst_host.h"

namespace {

std::atomic<bool> failEditor{false};

}  // namespace

// The effect creates its editor with the non-throwing new; refusing exactly
// that size plays a host that has run out of memory at that step.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (failEditor.load() && size == sizeof(OrbivaneEditor)) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

TEST(EditorOutOfMemory, MainRefusesThatInstanceOnly) {
  auto module = vsthost::Module::linked(VSTPluginMain, "linked");
  std::string error;
  {
    auto before = vsthost::Plugin::create(*module, {}, &error);
    ASSERT_TRUE(before) << error;
    EXPECT_EQ(before->effect()->flags, 25);
  }
  failEditor = true;
  EXPECT_EQ(vsthost::Plugin::create(*module, {}, &error), nullptr);
  failEditor = false;
  auto after = vsthost::Plugin::create(*module, {}, &error);
  ASSERT_TRUE(after) << error;
  EXPECT_EQ(after->effect()->flags, 25);
}
