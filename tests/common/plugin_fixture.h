// Loads the built plug-in module once and gives each test a fresh instance.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vst_host.h"

// ModuleTest<kStem>: the module file kStem.so or kStem.dll beside the test.
template <const char* kStem>
class ModuleTest : public ::testing::Test {
 protected:
  static const vsthost::Module& module() {
    static std::unique_ptr<vsthost::Module> loaded = [] {
      std::string error;
      auto m = vsthost::Module::load(vsthost::modulePathBeside(kStem), &error);
      if (!m) ADD_FAILURE() << error;
      return m;
    }();
    if (!loaded) std::abort();
    return *loaded;
  }

  static std::unique_ptr<vsthost::Plugin> createPlugin(const vsthost::HostOptions& options = {}) {
    std::string error;
    auto plugin = vsthost::Plugin::create(module(), options, &error);
    EXPECT_TRUE(plugin) << error;
    return plugin;
  }

  void SetUp() override {
    plugin = createPlugin();
    ASSERT_TRUE(plugin);
  }

  std::unique_ptr<vsthost::Plugin> plugin;
};

inline constexpr char kClassicModule[] = "orbivane";
inline constexpr char kPlusModule[] = "orbivane-plus";
using PluginTest = ModuleTest<kClassicModule>;
