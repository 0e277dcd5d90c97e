// Each edition of the module with its CLAP descriptor, made once from its
// identity: the vendor and version every edition shares.
#include <cstdio>

#include "identity.h"
#include "plugin.h"

namespace orbivane_clap {

namespace {

constexpr uint32_t kMostEditions = 8;

struct Editions {
  ModuleEdition list[kMostEditions];
  uint32_t count = 0;
  char version[32] = {};

  Editions() {
    const int32_t v = contract::kVersion;
    std::snprintf(version, sizeof version, "%d.%d.%d", static_cast<int>(v / 1000), static_cast<int>(v / 100 % 10),
                  static_cast<int>(v % 100));
    for (uint32_t i = 0; i < kModuleEditionPairCount && i < kMostEditions; ++i) {
      const contract::Identity& id = *kModuleEditionPairs[i].edition->identity;
      list[i] = ModuleEdition{kModuleEditionPairs[i].edition,
                              kModuleEditionPairs[i].ui,
                              {clap::kVersion, id.clapId, id.name, id.vendor, "", "", "", version, "", id.clapFeatures}};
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
