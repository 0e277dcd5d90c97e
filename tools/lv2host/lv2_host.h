// A small LV2 host on lilv for tests and tools: finds bundles in one folder,
// instantiates a plug-in at a rate, connects and runs it.
#pragma once

#include <lilv/lilv.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lv2host {

// The folder of bundles built beside the running executable (build/lv2).
std::string defaultBundleFolder();

// A lilv world that knows the bundles of one folder and nothing else.
class World {
 public:
  // Null, with a message in *error, when lilv cannot be set up.
  static std::unique_ptr<World> load(const std::string& folder, std::string* error);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Null when no bundle describes the URI.
  const LilvPlugin* plugin(const std::string& uri) const;
  LilvWorld* lilv() const { return world_; }

 private:
  World() = default;
  LilvWorld* world_ = nullptr;
};

struct Port {
  uint32_t index;
  std::string symbol;
  std::string name;
  bool input;
  bool control;  // else audio
  float minimum, maximum, defaultValue;
};

// The plug-in's ports as its description gives them, by index.
std::vector<Port> portsOf(const World& world, const LilvPlugin* plugin);

// One instance; cleaned up (after deactivate, if active) on destruction.
class Instance {
 public:
  // Null, with a message in *error, when the plug-in is unknown or refuses the rate.
  static std::unique_ptr<Instance> create(const World& world, const std::string& uri, double rate,
                                          std::string* error, const LV2_Feature* const* features = nullptr);
  ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  const std::vector<Port>& ports() const { return ports_; }
  // UINT32_MAX when there is no such port.
  uint32_t portIndex(const std::string& symbol) const;
  void connect(uint32_t port, void* data);
  void activate();
  void deactivate();
  void run(uint32_t frames);
  const LV2_Descriptor* descriptor() const;
  LV2_Handle handle() const;

 private:
  Instance() = default;
  LilvInstance* instance_ = nullptr;
  bool active_ = false;
  std::vector<Port> ports_;
};

}  // namespace lv2host
