// The built LV2 bundle through our lilv host, beside the built VST 2 module
// through our VST 2 host: the two forms side by side.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "lv2_host.h"
#include "plugin_fixture.h"

namespace lv2test {

constexpr const char* kUri = "urn:harvelt:orbivane";
constexpr int kControls = 13;
constexpr uint32_t kFirstAudioPort = 13;  // in L, in R, out L, out R

inline const lv2host::World& world() {
  static std::unique_ptr<lv2host::World> loaded = [] {
    std::string error;
    auto w = lv2host::World::load(lv2host::defaultBundleFolder(), &error);
    if (!w) ADD_FAILURE() << error;
    return w;
  }();
  if (!loaded) std::abort();
  return *loaded;
}

// One activated instance with its control ports held here, at the defaults
// the description gives; processReplacing connects the audio ports and runs.
class Lv2Plugin {
 public:
  static std::unique_ptr<Lv2Plugin> create(double rate, std::string* error) {
    auto instance = lv2host::Instance::create(world(), kUri, rate, error);
    if (!instance) return nullptr;
    std::unique_ptr<Lv2Plugin> plugin(new Lv2Plugin(std::move(instance)));
    return plugin;
  }

  void set(const std::string& symbol, float value) {
    const uint32_t port = instance->portIndex(symbol);
    ASSERT_LT(port, static_cast<uint32_t>(kControls)) << symbol;
    controls[port] = value;
  }
  void processReplacing(float** in, float** out, int frames) {
    instance->connect(kFirstAudioPort, in[0]);
    instance->connect(kFirstAudioPort + 1, in[1]);
    instance->connect(kFirstAudioPort + 2, out[0]);
    instance->connect(kFirstAudioPort + 3, out[1]);
    instance->run(static_cast<uint32_t>(frames));
  }
  lv2host::Instance& raw() { return *instance; }

 private:
  explicit Lv2Plugin(std::unique_ptr<lv2host::Instance> i) : instance(std::move(i)) {
    for (int p = 0; p < kControls; ++p) {
      controls[p] = instance->ports()[p].defaultValue;
      instance->connect(static_cast<uint32_t>(p), &controls[p]);
    }
    instance->activate();
  }

  std::unique_ptr<lv2host::Instance> instance;
  std::array<float, kControls> controls;
};

class Lv2Test : public PluginTest {
 protected:
  static std::unique_ptr<Lv2Plugin> createLv2(double rate = 44100.0) {
    std::string error;
    auto plugin = Lv2Plugin::create(rate, &error);
    EXPECT_TRUE(plugin) << error;
    return plugin;
  }
};

}  // namespace lv2test
