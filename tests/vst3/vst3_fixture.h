// Loads the built bundle once and gives each test a fresh instance, set up as
// Ardour sets one up, beside an instance of the VST 2 module it must answer like.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "plugin_fixture.h"
#include "vst3_host.h"

constexpr v3::ParamID kProgramParameter = 0x70726F67;  // 'prog'
constexpr v3::ParamID kBypassParameter = 0x62797073;  // 'byps'

// The bundle NAME.vst3 built beside the test, loaded once.
inline const vst3host::Module& bundleModule(const std::string& name = "Orbivane") {
  static std::map<std::string, std::unique_ptr<vst3host::Module>> loaded;
  std::unique_ptr<vst3host::Module>& module = loaded[name];
  if (!module) {
    std::string error;
    module = vst3host::Module::load(vst3host::builtBundle(name), &error);
    if (!module) {
      ADD_FAILURE() << error;
      std::abort();
    }
  }
  return *module;
}

inline std::unique_ptr<vst3host::Instance> createInstance(const std::string& bundle = "Orbivane") {
  std::string error;
  auto instance = vst3host::Instance::create(bundleModule(bundle), 0, &error);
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
