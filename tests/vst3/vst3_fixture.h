// Loads the built bundle once and gives each test a fresh instance, set up as
// Ardour sets one up, beside the VST 2 module it must answer like.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "vst3_host.h"
#include "vst_host.h"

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

inline const vsthost::Module& vst2Module() {
  static std::unique_ptr<vsthost::Module> loaded = [] {
    std::string error;
    auto m = vsthost::Module::load(vsthost::defaultModulePath(), &error);
    if (!m) ADD_FAILURE() << error;
    return m;
  }();
  if (!loaded) std::abort();
  return *loaded;
}

inline std::unique_ptr<vsthost::Plugin> createVst2Plugin() {
  std::string error;
  auto plugin = vsthost::Plugin::create(vst2Module(), vsthost::HostOptions(), &error);
  EXPECT_TRUE(plugin) << error;
  return plugin;
}

class Vst3Test : public ::testing::Test {
 protected:
  void SetUp() override {
    instance = createInstance();
    ASSERT_TRUE(instance);
  }
  std::unique_ptr<vst3host::Instance> instance;
};
