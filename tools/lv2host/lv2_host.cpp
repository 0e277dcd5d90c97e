/*
 * Finds LV2 plug-ins through lilv and runs them. World::load scans the bundle folder,
 * World::plugin looks a URI up in that scan, and Instance::create instantiates the match and keeps
 * a copy of its port list. Ports are then connected by index, and activate comes before run.
 * Plug-in pointers belong to the lilv world, so they are valid only while their World lives.
 */
#include "lv2_host.h"

#include <unistd.h>

#include <cstdint>

namespace lv2host {

std::string defaultBundleFolder() {
  char buffer[4096];
  // readlink adds no terminating zero, so the string below is built from the returned length; a
  // failure (-1) gives an empty path and in the end the relative folder "lv2".
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer));
  const std::string exe(buffer, length > 0 ? static_cast<size_t>(length) : 0);
  const size_t slash = exe.find_last_of('/');
  // The slash is kept: /opt/x/tool gives /opt/x/lv2.
  return (slash == std::string::npos ? std::string() : exe.substr(0, slash + 1)) + "lv2";
}

std::unique_ptr<World> World::load(const std::string& folder, std::string* error) {
  std::unique_ptr<World> world(new World());
  world->world_ = lilv_world_new();
  if (!world->world_) {
    *error = "lilv_world_new failed";
    return nullptr;
  }
  LilvNode* path = lilv_new_string(world->world_, folder.c_str());
  // Must be set before lilv_world_load_all, which searches this path; otherwise the system's own
  // bundles would be loaded.
  lilv_world_set_option(world->world_, LILV_OPTION_LV2_PATH, path);
  lilv_node_free(path);
  lilv_world_load_all(world->world_);
  return world;
}

World::~World() {
  if (world_) lilv_world_free(world_);
}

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
  // lilv writes NaN for a bound or default that the description leaves out, so callers must expect
  // NaN in a Port.
  lilv_plugin_get_port_ranges_float(plugin, minimum.data(), maximum.data(), defaults.data());
  std::vector<Port> ports;
  for (uint32_t i = 0; i < count; ++i) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
    Port p{i, "", "", false, false, minimum[i], maximum[i], defaults[i]};
    p.symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
    // The name node is the caller's to free, whereas the symbol node above belongs to the port and
    // must not be freed.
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
  instance->ports_ = portsOf(world, plugin);
  return instance;
}

// Also runs for the half-built object that create drops when instantiation fails: active_ is then
// false, and lilv_instance_free accepts null.
Instance::~Instance() {
  if (active_) lilv_instance_deactivate(instance_);
  lilv_instance_free(instance_);
}

uint32_t Instance::portIndex(const std::string& symbol) const {
  for (const Port& p : ports_)
    if (p.symbol == symbol) return p.index;
  return UINT32_MAX;
}

void Instance::connect(uint32_t port, void* data) { lilv_instance_connect_port(instance_, port, data); }

void Instance::activate() {
  lilv_instance_activate(instance_);
  // Lets the destructor deactivate an instance that is still active, and only then.
  active_ = true;
}

void Instance::deactivate() {
  lilv_instance_deactivate(instance_);
  active_ = false;
}

void Instance::run(uint32_t frames) { lilv_instance_run(instance_, frames); }

const LV2_Descriptor* Instance::descriptor() const { return lilv_instance_get_descriptor(instance_); }
LV2_Handle Instance::handle() const { return lilv_instance_get_handle(instance_); }

}  // namespace lv2host
