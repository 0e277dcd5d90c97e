// A small LV2 host on lilv for tests and tools: finds bundles in one folder,
// instantiates a plug-in at a rate, connects and runs it.
#pragma once

#include <lilv/lilv.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <functional>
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

// A URID map as hosts keep one: each URI its number from 1, for the map's life.
class UridMap {
 public:
  UridMap();
  UridMap(const UridMap&) = delete;
  UridMap& operator=(const UridMap&) = delete;
  LV2_URID_Map* map() { return &map_; }
  const LV2_Feature* feature() const { return &feature_; }

 private:
  std::vector<std::string> uris_;
  LV2_URID_Map map_;
  LV2_Feature feature_;
};

struct PresetInfo {
  std::string uri;
  std::string label;
};

// The presets the world knows for the plug-in, sorted by URI.
std::vector<PresetInfo> presetsOf(const World& world, const LilvPlugin* plugin);

// A saved state (lilv's), freed with the object.
using State = std::unique_ptr<LilvState, void (*)(LilvState*)>;
// The preset as a state; null, with the reason, when the world has none by that URI.
State presetState(const World& world, const std::string& presetUri, UridMap& map, std::string* error);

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

  // A host's "save preset": the control port values (read through getPort by
  // symbol) and the plug-in's own state. Null if lilv refuses.
  State save(UridMap& map, const std::function<float(const std::string& symbol)>& getPort) const;
  // Restores a state: its port values through setPort, the rest through the plug-in.
  void restore(const LilvState* state, const std::function<void(const std::string& symbol, float)>& setPort);

 private:
  Instance() = default;
  const LilvPlugin* plugin_ = nullptr;
  LilvInstance* instance_ = nullptr;
  bool active_ = false;
  std::vector<Port> ports_;
};

}  // namespace lv2host
