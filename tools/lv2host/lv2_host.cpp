/*
 * Wraps lilv so that a program can load one folder of LV2 bundles, look up a plug-in by URI and
 * run it. World owns the lilv world, and the plug-in pointers handed out belong to it, so the
 * World must outlive each Instance made from it. An Instance is created, has its ports connected,
 * is activated and then run. Saving and restoring state goes through C callbacks that reach the
 * caller's port functions by way of a small struct on the stack, with a UridMap numbering the
 * URIs.
 */
#include "lv2_host.h"

#include <lv2/atom/atom.h>
#include <lv2/state/state.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "executable_folder.h"

namespace lv2host {

// No separator is added here, so the result relies on executableFolder() ending in one.
std::string defaultBundleFolder() { return orbivane::executableFolder() + "lv2"; }

std::unique_ptr<World> World::load(const std::string& folder, std::string* error) {
  std::unique_ptr<World> world(new World());
  world->world_ = lilv_world_new();
  if (!world->world_) {
    *error = "lilv_world_new failed";
    return nullptr;
  }
  LilvNode* path = lilv_new_string(world->world_, folder.c_str());
  // Must come before lilv_world_load_all, which searches the path set here; otherwise lilv would
  // search its default folders and find installed plug-ins too.
  lilv_world_set_option(world->world_, LILV_OPTION_LV2_PATH, path);
  lilv_node_free(path);
  lilv_world_load_all(world->world_);
  return world;
}

World::~World() {
  // world_ is null when load() failed to get a lilv world and drops its half-made object.
  if (world_) lilv_world_free(world_);
}

// The node serves only for the lookup and is freed here; the plug-in returned stays the world's,
// so the caller must not free it.
const LilvPlugin* World::plugin(const std::string& uri) const {
  LilvNode* node = lilv_new_uri(world_, uri.c_str());
  const LilvPlugin* found = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), node);
  lilv_node_free(node);
  return found;
}

std::vector<Port> portsOf(const World& world, const LilvPlugin* plugin) {
  LilvWorld* w = world.lilv();
  LilvNode* inputClass = lilv_new_uri(w, LILV_URI_INPUT_PORT);
  LilvNode* controlClass = lilv_new_uri(w, LILV_URI_CONTROL_PORT);
  const uint32_t count = lilv_plugin_get_num_ports(plugin);
  std::vector<float> minimum(count), maximum(count), defaults(count);
  // Fills all three arrays in one call, indexed by port; a value the description leaves out comes
  // back as NaN.
  lilv_plugin_get_port_ranges_float(plugin, minimum.data(), maximum.data(), defaults.data());
  std::vector<Port> ports;
  for (uint32_t i = 0; i < count; ++i) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
    Port p{i, "", "", false, false, minimum[i], maximum[i], defaults[i]};
    // The symbol belongs to the plug-in and isn't freed, unlike the name below, which lilv hands
    // over to the caller.
    p.symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
    if (LilvNode* name = lilv_port_get_name(plugin, port)) {
      p.name = lilv_node_as_string(name);
      lilv_node_free(name);
    }
    p.input = lilv_port_is_a(plugin, port, inputClass);
    p.control = lilv_port_is_a(plugin, port, controlClass);
    ports.push_back(p);
  }
  lilv_node_free(inputClass);
  lilv_node_free(controlClass);
  return ports;
}

std::unique_ptr<Instance> Instance::create(const World& world, const std::string& uri, double rate,
                                           std::string* error, const LV2_Feature* const* features) {
  const LilvPlugin* plugin = world.plugin(uri);
  if (!plugin) {
    *error = "no bundle describes " + uri;
    return nullptr;
  }
  std::unique_ptr<Instance> instance(new Instance());
  instance->instance_ = lilv_plugin_instantiate(plugin, rate, features);
  if (!instance->instance_) {
    *error = uri + " refused to instantiate at " + std::to_string(rate) + " Hz";
    return nullptr;
  }
  // Ports are read once here, so portIndex() later searches this copy without asking lilv again.
  instance->ports_ = portsOf(world, plugin);
  instance->plugin_ = plugin;
  return instance;
}

// Also runs for an object that create() abandons: active_ is then false and instance_ null, which
// lilv_instance_free accepts.
Instance::~Instance() {
  if (active_) lilv_instance_deactivate(instance_);
  lilv_instance_free(instance_);
}

uint32_t Instance::portIndex(const std::string& symbol) const {
  for (const Port& p : ports_)
    if (p.symbol == symbol) return p.index;
  return UINT32_MAX;
}

// The plug-in keeps the pointer, not the data, so the buffer must stay valid for as long as run()
// may use it.
void Instance::connect(uint32_t port, void* data) { lilv_instance_connect_port(instance_, port, data); }

void Instance::activate() {
  lilv_instance_activate(instance_);
  active_ = true;
}

void Instance::deactivate() {
  lilv_instance_deactivate(instance_);
  // Cleared so that the destructor doesn't deactivate a second time.
  active_ = false;
}

void Instance::run(uint32_t frames) { lilv_instance_run(instance_, frames); }

const LV2_Descriptor* Instance::descriptor() const { return lilv_instance_get_descriptor(instance_); }
LV2_Handle Instance::handle() const { return lilv_instance_get_handle(instance_); }

UridMap::UridMap() {
  // The callback finds its table through this pointer, and feature_ points at map_ in turn, so the
  // object must stay at one address; that is why copying is deleted.
  map_.handle = this;
  map_.map = [](LV2_URID_Map_Handle handle, const char* uri) -> LV2_URID {
    std::vector<std::string>& uris = static_cast<UridMap*>(handle)->uris_;
    const auto found = std::find(uris.begin(), uris.end(), uri);
    // An ID is the position plus one, because LV2 keeps 0 for failure. The first URI mapped gets
    // 1, the second 2, and asking for the first again finds position 0 and returns 1.
    if (found != uris.end()) return static_cast<LV2_URID>(found - uris.begin() + 1);
    uris.push_back(uri);
    return static_cast<LV2_URID>(uris.size());
  };
  feature_ = {LV2_URID__map, &map_};
}

std::vector<PresetInfo> presetsOf(const World& world, const LilvPlugin* plugin) {
  LilvWorld* w = world.lilv();
  LilvNode* presetClass = lilv_new_uri(w, "http://lv2plug.in/ns/ext/presets#Preset");
  LilvNode* label = lilv_new_uri(w, "http://www.w3.org/2000/01/rdf-schema#label");
  std::vector<PresetInfo> found;
  LilvNodes* presets = lilv_plugin_get_related(plugin, presetClass);
  LILV_FOREACH(nodes, i, presets) {
    const LilvNode* preset = lilv_nodes_get(presets, i);
    // A preset's own data usually sits in a separate file that the bundle only refers to, so
    // without this load the label lookup below could find nothing. A preset with no label keeps an
    // empty one.
    lilv_world_load_resource(w, preset);
    PresetInfo info{lilv_node_as_uri(preset), ""};
    if (LilvNode* text = lilv_world_get(w, preset, label, nullptr)) {
      info.label = lilv_node_as_string(text);
      lilv_node_free(text);
    }
    found.push_back(info);
  }
  lilv_nodes_free(presets);
  lilv_node_free(label);
  lilv_node_free(presetClass);
  std::sort(found.begin(), found.end(), [](const PresetInfo& a, const PresetInfo& b) { return a.uri < b.uri; });
  return found;
}

// The state's types and keys are numbered by the given map, so restore it into an instance that
// was given the same map.
State presetState(const World& world, const std::string& presetUri, UridMap& map, std::string* error) {
  LilvNode* node = lilv_new_uri(world.lilv(), presetUri.c_str());
  lilv_world_load_resource(world.lilv(), node);
  State state(lilv_state_new_from_world(world.lilv(), map.map(), node), &lilv_state_free);
  lilv_node_free(node);
  if (!state) *error = "no preset " + presetUri;
  return state;
}

namespace {

// Carries the caller's functions through the void* of lilv's C callbacks. save() fills get and
// map, restore() fills only set.
struct PortAccess {
  std::function<float(const std::string&)> get;
  std::function<void(const std::string&, float)> set;
  UridMap* map;
  float value;
};

}  // namespace

State Instance::save(UridMap& map, const std::function<float(const std::string& symbol)>& getPort) const {
  PortAccess access{getPort, {}, &map, 0.0f};
  const LV2_Feature* features[] = {map.feature(), nullptr};
  // Captures nothing, as it must to convert to a C function pointer; everything it needs comes
  // through data.
  auto get = [](const char* symbol, void* data, uint32_t* size, uint32_t* type) -> const void* {
    PortAccess& a = *static_cast<PortAccess*>(data);
    // Stored in the struct because lilv receives a pointer, and a local would be gone on return.
    // Each call overwrites it, so an earlier pointer then shows the newer value.
    a.value = a.get(symbol);
    *size = sizeof(float);
    *type = a.map->map()->map(a.map->map()->handle, LV2_ATOM__Float);
    return &a.value;
  };
  // The four null arguments are directories for files, so none is offered to the plug-in. The
  // features pass the map on to the plug-in's own save function.
  return State(lilv_state_new_from_instance(plugin_, instance_, map.map(), nullptr, nullptr, nullptr, nullptr, get,
                                            &access, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features),
               &lilv_state_free);
}

void Instance::restore(const LilvState* state, const std::function<void(const std::string& symbol, float)>& setPort) {
  PortAccess access{{}, setPort, nullptr, 0.0f};
  auto set = [](const char* symbol, void* data, const void* value, uint32_t size, uint32_t) {
    // Port values arrive as floats (atom:Float) from a saved state and from a preset's decimals alike.
    if (size != sizeof(float)) return;
    float v;
    // Copied bytewise, since the void pointer promises no alignment for a float.
    std::memcpy(&v, value, sizeof v);
    static_cast<PortAccess*>(data)->set(symbol, v);
  };
  // access lives on this stack frame, which is enough because lilv calls set only during this
  // call.
  lilv_state_restore(state, instance_, set, &access, 0, nullptr);
}

}  // namespace lv2host
