// The module's one export, clap_entry: the plug-in factory over the module's
// editions and the preset-discovery factory offering their factory programs.
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "identity.h"
#include "plugin.h"

namespace orbivane_clap {

namespace {

// A null a compares as unequal, so ids handed over by the host need no check of their own; b must
// not be null.
bool same(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

// init and deinit may come more than once (a wrapper in the same process):
// only the first init and the last deinit count. Nothing needs doing at either.
std::mutex gEntryMutex;
// Guarded by gEntryMutex. It only balances inits against deinits, and nothing else here reads it.
int gEntryCount = 0;

bool CLAP_CC entryInit(const char*) {
  std::lock_guard<std::mutex> lock(gEntryMutex);
  ++gEntryCount;
  return true;
}

// A deinit without a matching init leaves the count at 0 instead of taking it below.
void CLAP_CC entryDeinit() {
  std::lock_guard<std::mutex> lock(gEntryMutex);
  if (gEntryCount > 0) --gEntryCount;
}

// ---- Plug-in factory ----------------------------------------------------------

uint32_t CLAP_CC pluginCount(const clap::PluginFactory*) {
  uint32_t count = 0;
  moduleEditions(&count);
  return count;
}

// The descriptor sits in the static edition table, so the host may keep the pointer while the
// module stays loaded. An index at or past the count gives null.
const clap::PluginDescriptor* CLAP_CC pluginDescriptor(const clap::PluginFactory*, uint32_t index) {
  uint32_t count = 0;
  const ModuleEdition* editions = moduleEditions(&count);
  return index < count ? &editions[index].descriptor : nullptr;
}

// The host's version is checked before an edition is looked up, so an incompatible host never
// reaches Plugin::create. Ids are matched by their text, not by pointer. Null comes back for an
// unknown id and also when Plugin::create itself fails.
const clap::Plugin* CLAP_CC createPlugin(const clap::PluginFactory*, const clap::Host* host, const char* id) {
  if (!host || !id || !clap::compatible(host->clap_version)) return nullptr;
  uint32_t count = 0;
  const ModuleEdition* editions = moduleEditions(&count);
  for (uint32_t i = 0; i < count; ++i)
    if (same(id, editions[i].descriptor.id)) return Plugin::create(editions[i], host);
  return nullptr;
}

const clap::PluginFactory kPluginFactory = {&pluginCount, &pluginDescriptor, &createPlugin};

// ---- Preset discovery: each edition's factory programs, inside the module --------

struct Provider {
  // Must stay the first member: the host holds only this struct's address, and the callbacks cast
  // that address back to the whole Provider.
  clap::PresetDiscoveryProvider provider;
  const clap::PresetDiscoveryIndexer* indexer;
  const ModuleEdition* edition;
};

// The descriptors point into this object's own strings, so it must stay where it was built: a copy
// would hold descriptors that still point at the first object's ids.
struct ProviderIds {
  std::string id[8];
  clap::PresetDiscoveryProviderDescriptor descriptor[8];
  uint32_t count = 0;
  ProviderIds() {
    uint32_t n = 0;
    const ModuleEdition* editions = moduleEditions(&n);
    for (uint32_t i = 0; i < n && i < 8; ++i) {
      // The suffix keeps a provider's id apart from its plug-in's: an edition "a.b" gets the
      // provider "a.b.factory-programs".
      id[i] = std::string(editions[i].descriptor.id) + ".factory-programs";
      descriptor[i] = clap::PresetDiscoveryProviderDescriptor{clap::kVersion, id[i].c_str(),
                                                               editions[i].descriptor.name, contract::kVendor};
    }
    count = n < 8 ? n : 8;
  }
};

// Built on the first call and then kept, which gives the id and descriptor pointers a lifetime as
// long as the module's.
const ProviderIds& providers() {
  static const ProviderIds ids;
  return ids;
}

const ModuleEdition& editionOf(const clap::PresetDiscoveryProvider* p) {
  return *reinterpret_cast<const Provider*>(p)->edition;
}

// Declares one location with a null path, since the programs are inside the module and not in a
// file. providerMetadata later accepts just that pair of kind and null location.
bool CLAP_CC providerInit(const clap::PresetDiscoveryProvider* p) {
  const Provider& self = *reinterpret_cast<const Provider*>(p);
  const clap::PresetDiscoveryLocation location = {clap::kPresetIsFactory, self.edition->descriptor.name,
                                                  clap::kPresetLocationPlugin, nullptr};
  return self.indexer->declare_location && self.indexer->declare_location(self.indexer, &location);
}

void CLAP_CC providerDestroy(const clap::PresetDiscoveryProvider* p) {
  delete reinterpret_cast<const Provider*>(p);
}

bool CLAP_CC providerMetadata(const clap::PresetDiscoveryProvider* p, uint32_t kind, const char* location,
                              const clap::PresetDiscoveryMetadataReceiver* receiver) {
  if (kind != clap::kPresetLocationPlugin || location || !receiver || !receiver->begin_preset) return false;
  const ModuleEdition& edition = editionOf(p);
  // A temporary instance, made only to ask for the program names; it is freed on return and has no
  // tie to a running plug-in.
  std::unique_ptr<contract::Instance> instance(edition.edition->createInstance());
  if (!instance) return false;
  const clap::UniversalPluginId plugin = {"clap", edition.descriptor.id};
  for (int32_t program = 0; program < instance->programCount(); ++program) {
    char name[256] = {};
    instance->programName(program, name, sizeof name);
    // The load key is the program's index in decimal, "3" for program 3, which the plug-in's
    // presetLoad parses back. Both sides must change together.
    const std::string key = std::to_string(program);
    // A receiver that declines a preset ends the listing early, and the call still reports
    // success.
    if (!receiver->begin_preset(receiver, name, key.c_str())) break;
    if (receiver->add_plugin_id) receiver->add_plugin_id(receiver, &plugin);
    if (receiver->set_flags) receiver->set_flags(receiver, clap::kPresetIsFactory);
  }
  return true;
}

const void* CLAP_CC providerExtension(const clap::PresetDiscoveryProvider*, const char*) { return nullptr; }

uint32_t CLAP_CC providerCount(const clap::PresetDiscoveryFactory*) { return providers().count; }

const clap::PresetDiscoveryProviderDescriptor* CLAP_CC providerDescriptor(const clap::PresetDiscoveryFactory*,
                                                                           uint32_t index) {
  return index < providers().count ? &providers().descriptor[index] : nullptr;
}

// Entry i of the ids was built from edition i, so the index found by id also picks the edition.
// The host owns the result and frees it through providerDestroy.
const clap::PresetDiscoveryProvider* CLAP_CC createProvider(const clap::PresetDiscoveryFactory*,
                                                             const clap::PresetDiscoveryIndexer* indexer,
                                                             const char* id) {
  if (!indexer || !id) return nullptr;
  uint32_t n = 0;
  const ModuleEdition* editions = moduleEditions(&n);
  const ProviderIds& ids = providers();
  for (uint32_t i = 0; i < ids.count; ++i) {
    if (!same(id, ids.id[i].c_str())) continue;
    Provider* provider = new (std::nothrow) Provider{
        {&ids.descriptor[i], nullptr, &providerInit, &providerDestroy, &providerMetadata, &providerExtension},
        indexer,
        &editions[i]};
    if (!provider) return nullptr;
    provider->provider.provider_data = provider;
    return &provider->provider;
  }
  return nullptr;
}

const clap::PresetDiscoveryFactory kPresetFactory = {&providerCount, &providerDescriptor, &createProvider};

// The current and the compat preset-discovery ids lead to the same table, so hosts asking by
// either name find the programs.
const void* CLAP_CC entryFactory(const char* id) {
  if (same(id, clap::kPluginFactoryId)) return &kPluginFactory;
  if (same(id, clap::kPresetDiscoveryFactoryId) || same(id, clap::kPresetDiscoveryFactoryIdCompat))
    return &kPresetFactory;
  return nullptr;
}

}  // namespace

}  // namespace orbivane_clap

// The declaration first: a const object defined alone would have internal linkage.
#if defined(_WIN32)
#define ORBIVANE_CLAP_EXPORT __attribute__((dllexport))
#else
#define ORBIVANE_CLAP_EXPORT __attribute__((visibility("default")))
#endif
extern "C" {
ORBIVANE_CLAP_EXPORT extern const clap::PluginEntry clap_entry;
}
const clap::PluginEntry clap_entry = {clap::kVersion, &orbivane_clap::entryInit, &orbivane_clap::entryDeinit,
                                      &orbivane_clap::entryFactory};
