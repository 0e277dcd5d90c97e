// Loads the built module Orbivane.clap once and gives each test a fresh
// instance of an edition through our CLAP host, beside an instance of the
// VST 2 module it must sound like.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "clap_host.h"
#include "plugin_fixture.h"

constexpr const char* kClassicId = "harvelt.orbivane";
constexpr const char* kPlusId = "harvelt.orbivane-plus";

inline const claphost::Module& clapModule() {
  static std::unique_ptr<claphost::Module> loaded = [] {
    std::string error;
    auto m = claphost::Module::load(claphost::builtModule(), &error);
    if (!m) ADD_FAILURE() << error;
    return m;
  }();
  if (!loaded) std::abort();
  return *loaded;
}

inline std::unique_ptr<claphost::Instance> createClap(claphost::Host& host, const char* id = kClassicId) {
  std::string error;
  auto instance = claphost::Instance::create(clapModule(), id, host, &error);
  EXPECT_TRUE(instance) << error;
  return instance;
}

// `plugin` is the classic's VST 2 instance, `instance` the CLAP one.
class ClapTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    instance = createClap(host);
    ASSERT_TRUE(instance);
  }
  claphost::Host host;
  std::unique_ptr<claphost::Instance> instance;
};
