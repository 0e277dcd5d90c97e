// Writes an edition's bundle description into a folder at build time:
//   EDITION-lv2-ttl FOLDER DSP_BINARY PLUGIN_TTL [UI_BINARY UI_TTL]
// The factory programs go into a presets file beside PLUGIN_TTL, which the
// manifest names. Each file appears whole or not at all.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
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

// The ports with their choices' names as the edition's instance writes them.
struct NamedPorts {
  std::vector<std::vector<std::string>> names;
  std::vector<ControlPort> ports;
  Lv2Edition edition;
};

bool nameChoices(const contract::Edition& source, const Lv2Edition& edition, NamedPorts* named) {
  std::unique_ptr<contract::Instance> instance(source.createInstance());
  if (!instance) return false;
  named->edition = edition;
  named->names.resize(static_cast<size_t>(edition.numControls));
  named->ports.assign(edition.controls, edition.controls + edition.numControls);
  for (int i = 0; i < edition.numControls; ++i) {
    ControlPort& port = named->ports[i];
    for (int k = 0; k < port.choices; ++k) {
      char text[contract::kTextSize] = "";
      instance->parameterText(i, normalisedOf(port, static_cast<float>(k)), contract::TextForm::kFull, text,
                              sizeof text);
      named->names[i].push_back(text);
    }
    port.choiceNames = port.choices > 0 ? named->names[i].data() : nullptr;
  }
  named->edition.controls = named->ports.data();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) {
    std::fprintf(stderr, "usage: %s FOLDER DSP_BINARY PLUGIN_TTL [UI_BINARY UI_TTL]\n", argv[0]);
    return 2;
  }
  const contract::Edition& source = describedEdition();
  const Lv2Table table(*source.identity);
  PresetEdition presetEdition;
  if (!presetEditionOfId(source.identity->vst2Id, &presetEdition)) {
    std::fprintf(stderr, "orbivane-lv2-ttl: \"%s\" has no factory programs\n", source.identity->name);
    return 2;
  }
  NamedPorts named;
  if (!nameChoices(source, table.edition(), &named)) {
    std::fprintf(stderr, "orbivane-lv2-ttl: out of memory\n");
    return 1;
  }
  const Lv2Edition* edition = &named.edition;
  if ((argc == 6) != (edition->uiUri != nullptr)) {
    std::fprintf(stderr, "orbivane-lv2-ttl: \"%s\" %s a UI\n", edition->name, edition->uiUri ? "has" : "has no");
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
  const std::string folder = argv[1];
  const BundleFiles files = {argv[2], argc == 6 ? argv[4] : "", argv[3], argc == 6 ? argv[5] : ""};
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
