// Writes an edition's bundle description into a folder at build time:
//   orbivane-lv2-ttl EDITION FOLDER DSP_BINARY PLUGIN_TTL [UI_BINARY UI_TTL]
// The factory programs go into a presets file beside PLUGIN_TTL, which the
// manifest names. Each file appears whole or not at all.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "lv2_ttl.h"
#include "identity.h"
#include "preset_format.h"

namespace {

bool writeFile(const std::string& path, const std::string& text) {
  const std::string partial = path + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  return std::rename(partial.c_str(), path.c_str()) == 0;
}

// Each default must come back from its port value as the very float the
// effect stores; a table where it cannot would sound different.
bool defaultsRoundTrip(const Lv2Edition& edition) {
  bool ok = true;
  for (int i = 0; i < edition.numControls; ++i) {
    const ControlPort& port = edition.controls[i];
    if (normalisedOf(port, exactPortValueOf(port, port.defaultValue)) != port.defaultValue) {
      std::fprintf(stderr, "orbivane-lv2-ttl: no port value of \"%s\" maps back to its default\n", port.name);
      ok = false;
    }
  }
  return ok;
}

// The edition's factory programs. A value that no port value carries exactly
// reaches the plug-in through its state, so a preset sounds as the program does.
std::vector<Lv2Preset> factoryPresets(const Lv2Edition& edition, PresetEdition presetEdition) {
  std::vector<Lv2Preset> presets;
  for (int p = 0; p < kNumPrograms; ++p) {
    const Preset preset = factoryPreset(presetEdition, p);
    presets.push_back({preset.name, std::vector<float>(preset.values, preset.values + edition.numControls),
                       encodePreset(preset)});
  }
  return presets;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 7) {
    std::fprintf(stderr, "usage: orbivane-lv2-ttl EDITION FOLDER DSP_BINARY PLUGIN_TTL [UI_BINARY UI_TTL]\n");
    return 2;
  }
  const Lv2Edition* edition = nullptr;
  PresetEdition presetEdition = PresetEdition::kOrbivane;
  if (std::strcmp(argv[1], "orbivane") == 0) edition = &orbivaneEdition();
  if (std::strcmp(argv[1], "orbivane-plus") == 0) {
    edition = &orbivanePlusEdition();
    presetEdition = PresetEdition::kOrbivanePlus;
  }
  if (!edition) {
    std::fprintf(stderr, "orbivane-lv2-ttl: unknown edition \"%s\"\n", argv[1]);
    return 2;
  }
  if ((argc == 7) != (edition->uiUri != nullptr)) {
    std::fprintf(stderr, "orbivane-lv2-ttl: edition \"%s\" %s a UI\n", argv[1], edition->uiUri ? "has" : "has no");
    return 2;
  }
  if (!defaultsRoundTrip(*edition)) return 1;
  const std::vector<Lv2Preset> presets = factoryPresets(*edition, presetEdition);
  BundleVersion version = {contract::kVersionString, 0, 0};
  const contract::VersionParts& parts = contract::kVersionParts;
  if (!lv2ReleaseVersion(parts.major, parts.minor, parts.patch, &version)) {
    std::fprintf(stderr, "orbivane-lv2-ttl: version %s has no LV2 release number\n", contract::kVersionString);
    return 1;
  }
  Maintainer maintainer;
  if (!parseMaintainer(ORBIVANE_MAINTAINER, &maintainer)) {
    std::fprintf(stderr, "orbivane-lv2-ttl: maintainer \"%s\" is not \"Name <address>\"\n", ORBIVANE_MAINTAINER);
    return 1;
  }
  maintainer.homepage = ORBIVANE_HOMEPAGE;
  const std::string folder = argv[2];
  const BundleFiles files = {argv[3], argc == 7 ? argv[5] : "", argv[4], argc == 7 ? argv[6] : ""};
  const std::string presetsFile = presetsFileName(files.pluginTtl);
  const bool written = writeFile(folder + "/manifest.ttl",
                                 manifestTtl(*edition, files) + presetsManifestTtl(*edition, presetsFile)) &&
                       writeFile(folder + "/" + presetsFile, presetsTtl(*edition, presets)) &&
                       writeFile(folder + "/" + files.pluginTtl, pluginTtl(*edition, version, maintainer)) &&
                       (!edition->uiUri || writeFile(folder + "/" + files.uiTtl, uiTtl(*edition)));
  if (!written) {
    std::fprintf(stderr, "orbivane-lv2-ttl: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
