// Each edition of the module with its CLAP descriptor, made once from its
// identity: the vendor and version every edition shares.
#include "identity.h"
#include "plugin.h"

namespace orbivane_clap {

namespace {

constexpr uint32_t kMostEditions = 8;

struct Editions {
  ModuleEdition list[kMostEditions];
  uint32_t count = 0;

  Editions() {
    for (uint32_t i = 0; i < kModuleEditionPairCount && i < kMostEditions; ++i) {
      const contract::Identity& id = *kModuleEditionPairs[i].edition->identity;
      list[i] = ModuleEdition{kModuleEditionPairs[i].edition,
                              kModuleEditionPairs[i].ui,
                              {clap::kVersion, id.clapId, id.name, id.vendor, "", "", "", contract::kVersionString, "",
                               id.clapFeatures}};
      ++count;
    }
  }
};

}  // namespace

const ModuleEdition* moduleEditions(uint32_t* count) {
  static const Editions editions;
  *count = editions.count;
  return editions.list;
}

}  // namespace orbivane_clap
