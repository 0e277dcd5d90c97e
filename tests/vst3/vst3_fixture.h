// Loads the built bundle once and gives each test a fresh instance, set up as
// Ardour sets one up, beside an instance of the VST 2 module it must answer like.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "plugin_fixture.h"
#include "vst3_host.h"

constexpr v3::ParamID kProgramParameter = 0x70726F67;  // 'prog'

inline const vst3host::Module& bundleModule() {
  static std::unique_ptr<vst3host::Module> loaded = [] {
    std::string error;
    auto m = vst3host::Module::load(vst3host::builtBundle(), &error);
    if (!m) ADD_FAILURE() << error;
    return m;
  }();
  if (!loaded) std::abort();
  return *loaded;
}

inline std::unique_ptr<vst3host::Instance> createInstance() {
  std::string error;
  auto instance = vst3host::Instance::create(bundleModule(), 0, &error);
  EXPECT_TRUE(instance) << error;
  return instance;
}

// `plugin` is a VST 2 instance beside it, for what the two forms must share.
class Vst3Test : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    instance = createInstance();
    ASSERT_TRUE(instance);
  }
  std::unique_ptr<vst3host::Instance> instance;
};
