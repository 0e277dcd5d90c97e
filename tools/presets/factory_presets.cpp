// Writes the factory programs of both editions as preset files at build time:
//   orbivane-factory-presets FOLDER CLASSIC_VST3_BUNDLE PLUS_VST3_BUNDLE
// FOLDER/orbivane/NAME.orbivane and NAME.orbivaneplus: our own preset files;
// FOLDER/vst3/<vendor>/<class name>/NAME.vstpreset: what a VST3 host saves as
// a preset after choosing the program on a fresh instance of the built bundle.
#include <cstdio>
#include <filesystem>
#include <string>

#include "identity.h"
#include "preset_files.h"
#include "preset_format.h"
#include "vst3_host.h"
#include "vst_preset.h"
#include "uid_text.h"

namespace {

// Returns false, so a caller can report and give up in one return statement; main turns that false
// into exit status 1.
bool fail(const std::string& message) {
  std::fprintf(stderr, "orbivane-factory-presets: %s\n", message.c_str());
  return false;
}

bool ourFiles(const std::string& folder, PresetEdition edition) {
  const std::string into = folder + "/orbivane";
  std::error_code error;
  std::filesystem::create_directories(into, error);
  for (int p = 0; p < kNumPrograms; ++p) {
    const Preset preset = factoryPreset(edition, p);
    const std::string path = into + "/" + preset.name + presetFileSuffix(edition);
    std::string reason;
    if (!presets::writePresetFile(path, preset, true, &reason)) return fail("cannot write " + path + ": " + reason);
  }
  return true;
}

bool vstPresets(const std::string& folder, const std::string& bundle, PresetEdition edition) {
  std::string error;
  auto module = vst3host::Module::load(bundle, &error);
  if (!module) return fail(error);
  v3::PClassInfo info{};
  // Class 0 gives the folder name and the class ID here, and index 0 again creates the instances
  // below, so the two indexes must stay equal.
  if (module->factory()->getClassInfo(0, &info) != v3::kResultOk) return fail(bundle + ": no class");
  const std::string into = folder + "/vst3/" + contract::kVendor + "/" + info.name;
  std::error_code made;
  // With the error_code overload a failure does not throw; if the folder is missing, fopen below
  // returns null and the first program is reported as unwritable.
  std::filesystem::create_directories(into, made);
  for (int p = 0; p < kNumPrograms; ++p) {
    // Each program gets its own instance, so no state from the program before can reach the saved
    // one.
    auto instance = vst3host::Instance::create(*module, 0, &error);
    if (!instance) return fail(error);
    // The program list's parameter, as a host switches programs.
    for (int32_t i = 0; i < instance->controller->getParameterCount(); ++i) {
      const v3::ParameterInfo parameter = instance->info(i);
      // The program index is scaled to 0..1 by the step count: with a stepCount of 4, program 3 is
      // set as 0.75.
      if (parameter.flags & v3::kIsProgramChange)
        instance->controller->setParamNormalized(parameter.id, static_cast<double>(p) / parameter.stepCount);
    }
    vst3host::VstPreset preset;
    preset.classId = uidText(info.cid);
    preset.component = instance->saveState();
    if (preset.component.empty()) return fail(bundle + ": no state for program " + std::to_string(p));
    // The file name comes from our own preset table and not from the plug-in, so both kinds of
    // preset file use the same name for program p.
    const Preset ours = factoryPreset(edition, p);
    const std::vector<uint8_t> bytes = vst3host::vstPresetBytes(preset);
    const std::string path = into + "/" + ours.name + ".vstpreset";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only at fclose, so its result counts as much as that of
    // fwrite. After a short write the file is still closed here before the next line reports it.
    if (file && std::fclose(file) != 0) return fail("cannot write " + path);
    if (!written) return fail("cannot write " + path);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: orbivane-factory-presets FOLDER CLASSIC_VST3_BUNDLE PLUS_VST3_BUNDLE\n");
    return 2;
  }
  const std::string folder = argv[1];
  // The chain stops at the first failure, and files written before it stay in the folder.
  const bool ok = ourFiles(folder, PresetEdition::kOrbivane) && ourFiles(folder, PresetEdition::kOrbivanePlus) && vstPresets(folder, argv[2], PresetEdition::kOrbivane) &&
                  vstPresets(folder, argv[3], PresetEdition::kOrbivanePlus);
  return ok ? 0 : 1;
}
