// Every factory program of both editions sounds the same, bit for bit,
// however it arrives: chosen as a VST 2 program; read from our preset file
// and set as values; a .vstpreset file's component state loaded into the
// VST3 form; the LV2 bundle's pset:Preset restored through lilv (its port
// values and its state). Also: lv2info lists the presets, and an LV2 state a
// host saves comes back into a fresh instance with the same sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio_blocks.h"
#include "lv2_host.h"
#include "preset_files.h"
#include "preset_format.h"
#include "uid_text.h"
#include "vst3_host.h"
#include "vst_host.h"
#include "vst_preset.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlocks[] = {512, 300, 512, 77, 512, 1};  // frames, repeated
constexpr int kFrames = 8000;

struct Edition {
  PresetEdition edition;
  const char* vst2Stem;
  const char* vst3Bundle;
  const char* vst3Class;
  const char* lv2Uri;
};

const Edition kEditions[] = {
    {PresetEdition::kOrbivane, "orbivane", "Orbivane.vst3", "Orbivane", "urn:harvelt:orbivane"},
    {PresetEdition::kOrbivanePlus, "orbivane-plus", "OrbivanePlus.vst3", "Orbivane Plus", "urn:harvelt:orbivane-plus"},
};

// Noise through a processing call, in the blocks above; the output bits.
template <class Process>
std::vector<uint32_t> render(Process process) {
  audio::Noise noise(11);
  audio::StereoBlock block(1024);
  std::vector<uint32_t> bits;
  for (size_t b = 0, done = 0; done < static_cast<size_t>(kFrames); ++b) {
    const int n = std::min(kBlocks[b % (sizeof kBlocks / sizeof kBlocks[0])], kFrames - static_cast<int>(done));
    block.prepare(n, false);
    block.fillInputs(noise);
    process(block.inputs(), block.outputs(), n);
    block.appendOutputBits(bits);
    done += static_cast<size_t>(n);
  }
  return bits;
}

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class FactoryPresets : public ::testing::Test {
 protected:
  static std::unique_ptr<vsthost::Plugin> vst2(const Edition& e) {
    static std::unique_ptr<vsthost::Module> modules[2];
    std::unique_ptr<vsthost::Module>& module = modules[e.edition == PresetEdition::kOrbivanePlus];
    std::string error;
    if (!module) module = vsthost::Module::load(vsthost::modulePathBeside(e.vst2Stem), &error);
    EXPECT_TRUE(module) << error;
    if (!module) return nullptr;
    auto plugin = vsthost::Plugin::create(*module, {}, &error);
    EXPECT_TRUE(plugin) << error;
    if (plugin) plugin->setSampleRate(static_cast<float>(kRate));
    return plugin;
  }
  static std::vector<uint32_t> vst2Render(vsthost::Plugin& plugin) {
    return render([&](float** in, float** out, int n) { plugin.processReplacing(in, out, n); });
  }
  static const lv2host::World& world() {
    static std::unique_ptr<lv2host::World> loaded = [] {
      std::string error;
      auto w = lv2host::World::load(ORBIVANE_LV2_FOLDER, &error);
      EXPECT_TRUE(w) << error;
      return w;
    }();
    if (!loaded) std::abort();
    return *loaded;
  }
  // An LV2 instance with its controls held here, at the description's defaults.
  struct Lv2 {
    std::unique_ptr<lv2host::Instance> instance;
    std::vector<float> controls;
    std::vector<uint32_t> renderBits() {
      const uint32_t audio = instance->portIndex("in_l");
      return render([&](float** in, float** out, int n) {
        instance->connect(audio, in[0]);
        instance->connect(audio + 1, in[1]);
        instance->connect(audio + 2, out[0]);
        instance->connect(audio + 3, out[1]);
        instance->run(static_cast<uint32_t>(n));
      });
    }
    void set(const std::string& symbol, float value) {
      const uint32_t port = instance->portIndex(symbol);
      ASSERT_LT(port, controls.size()) << symbol;
      controls[port] = value;
    }
  };
  static Lv2 lv2(const Edition& e, lv2host::UridMap& map) {
    const LV2_Feature* features[] = {map.feature(), nullptr};
    std::string error;
    Lv2 plugin{lv2host::Instance::create(world(), e.lv2Uri, kRate, &error, features), {}};
    EXPECT_TRUE(plugin.instance) << error;
    if (!plugin.instance) return plugin;
    // Indexed by port; the controls may also follow the audio and time ports.
    const std::vector<lv2host::Port>& ports = plugin.instance->ports();
    plugin.controls.resize(ports.size());
    int count = 0;
    for (const lv2host::Port& port : ports) {
      if (!port.control || !port.input) continue;
      plugin.controls[port.index] = port.defaultValue;
      plugin.instance->connect(port.index, &plugin.controls[port.index]);
      ++count;
    }
    EXPECT_EQ(count, presetValueCount(e.edition));
    return plugin;
  }
};

TEST_F(FactoryPresets, EveryProgramSoundsTheSameThroughEveryForm) {
  for (const Edition& e : kEditions) {
    std::string error;
    auto vst3Module = vst3host::Module::load(std::string(ORBIVANE_BUILD_FOLDER) + "/" + e.vst3Bundle, &error);
    ASSERT_TRUE(vst3Module) << error;
    v3::PClassInfo info{};
    ASSERT_EQ(vst3Module->factory()->getClassInfo(0, &info), v3::kResultOk);
    lv2host::UridMap map;
    const std::vector<lv2host::PresetInfo> lv2Presets = lv2host::presetsOf(world(), world().plugin(e.lv2Uri));
    ASSERT_EQ(lv2Presets.size(), static_cast<size_t>(kNumPrograms));

    std::vector<uint32_t> fresh;
    for (int p = 0; p < kNumPrograms; ++p) {
      const Preset factory = factoryPreset(e.edition, p);
      SCOPED_TRACE(std::string(e.vst3Class) + ", program " + std::to_string(p) + " \"" + factory.name + "\"");
      auto chosen = vst2(e);
      ASSERT_TRUE(chosen);
      chosen->setProgram(p);
      const std::vector<uint32_t> expected = vst2Render(*chosen);
      if (p == 0) fresh = expected;

      // Our own preset file, as orbivane-render --preset sets it.
      Preset read;
      const std::string file =
          std::string(ORBIVANE_FACTORY_PRESETS) + "/orbivane/" + factory.name + presetFileSuffix(e.edition);
      ASSERT_TRUE(presets::readPresetFile(file, &read, &error)) << file << ": " << error;
      EXPECT_STREQ(read.name, factory.name);
      auto byFile = vst2(e);
      for (int i = 0; i < presetValueCount(e.edition); ++i) byFile->setParameter(i, read.values[i]);
      EXPECT_EQ(vst2Render(*byFile), expected) << "preset file";

      // The .vstpreset file a VST3 host reads from its preset folder.
      vst3host::VstPreset vstPreset;
      const std::string vstFile = std::string(ORBIVANE_FACTORY_PRESETS) + "/vst3/harvelt/" + e.vst3Class + "/" +
                                  factory.name + ".vstpreset";
      ASSERT_TRUE(vst3host::readVstPreset(fileBytes(vstFile), &vstPreset)) << vstFile;
      EXPECT_EQ(vstPreset.classId, uidText(info.cid));
      auto vst3 = vst3host::Instance::create(*vst3Module, 0, &error);
      ASSERT_TRUE(vst3) << error;
      ASSERT_EQ(vst3->loadState(vstPreset.component), v3::kResultOk);
      ASSERT_TRUE(vst3->start(kRate, 1024));
      EXPECT_EQ(render([&](float** in, float** out, int n) { vst3->process(in, out, n); }), expected) << ".vstpreset";

      // The LV2 preset, as a host's preset menu loads it.
      const std::string uri = std::string(e.lv2Uri) + ":preset:" + std::to_string(p + 1);
      const auto listed = std::find_if(lv2Presets.begin(), lv2Presets.end(),
                                       [&](const lv2host::PresetInfo& i) { return i.uri == uri; });
      ASSERT_NE(listed, lv2Presets.end()) << uri;
      EXPECT_EQ(listed->label, factory.name);
      const lv2host::State state = lv2host::presetState(world(), uri, map, &error);
      ASSERT_TRUE(state) << error;
      Lv2 plugin = lv2(e, map);
      ASSERT_TRUE(plugin.instance);
      int ports = 0;
      plugin.instance->restore(state.get(), [&](const std::string& symbol, float value) {
        plugin.set(symbol, value);
        ++ports;
      });
      EXPECT_EQ(ports, presetValueCount(e.edition));
      plugin.instance->activate();
      EXPECT_EQ(plugin.renderBits(), expected) << "LV2 preset";
    }
    // Programs that differ must sound different, or the comparisons above prove little.
    if (e.edition == PresetEdition::kOrbivanePlus) {
      auto other = vst2(e);
      other->setProgram(1);
      EXPECT_NE(vst2Render(*other), fresh);
    }
  }
}

// A host's "save preset" in LV2: the ports and the plug-in's state, back
// into a fresh instance. Program 1 of Orbivane Plus holds a rate no port
// value maps back to: only the state carries it.
TEST_F(FactoryPresets, AnLv2StateSavedByAHostComesBack) {
  for (const Edition& e : kEditions) {
    SCOPED_TRACE(e.lv2Uri);
    auto chosen = vst2(e);
    ASSERT_TRUE(chosen);
    chosen->setProgram(1);
    const std::vector<uint32_t> expected = vst2Render(*chosen);

    lv2host::UridMap map;
    std::string error;
    Lv2 source = lv2(e, map);
    ASSERT_TRUE(source.instance);
    const lv2host::State preset = lv2host::presetState(world(), std::string(e.lv2Uri) + ":preset:2", map, &error);
    ASSERT_TRUE(preset) << error;
    source.instance->restore(preset.get(), [&](const std::string& symbol, float value) { source.set(symbol, value); });
    source.instance->activate();
    source.renderBits();  // a host saves a running instance
    const lv2host::State saved = source.instance->save(map, [&](const std::string& symbol) {
      return source.controls[source.instance->portIndex(symbol)];
    });
    ASSERT_TRUE(saved);

    Lv2 target = lv2(e, map);
    ASSERT_TRUE(target.instance);
    target.instance->restore(saved.get(), [&](const std::string& symbol, float value) { target.set(symbol, value); });
    target.instance->activate();
    EXPECT_EQ(target.renderBits(), expected);
  }
}

// A VST3 host's "save preset": the component state in a .vstpreset file,
// loaded into a fresh instance, gives the same state back (program, edited values).
TEST_F(FactoryPresets, AVst3PresetAHostSavesLoadsBack) {
  for (const Edition& e : kEditions) {
    SCOPED_TRACE(e.vst3Class);
    std::string error;
    auto module = vst3host::Module::load(std::string(ORBIVANE_BUILD_FOLDER) + "/" + e.vst3Bundle, &error);
    ASSERT_TRUE(module) << error;
    v3::PClassInfo info{};
    ASSERT_EQ(module->factory()->getClassInfo(0, &info), v3::kResultOk);
    auto source = vst3host::Instance::create(*module, 0, &error);
    ASSERT_TRUE(source) << error;
    for (int32_t i = 0; i < source->controller->getParameterCount(); ++i)
      if (source->info(i).flags & v3::kIsProgramChange)
        source->controller->setParamNormalized(source->info(i).id, 3.0 / 15.0);
    vst3host::ParamChanges changes;
    changes.add(0, 0, 0.7);   // Frequency 1
    changes.add(12, 0, 0.4);  // Dry/Wet
    ASSERT_TRUE(source->start(kRate, 1024));
    float silence[64] = {}, left[64], right[64];
    float* in[2] = {silence, silence};
    float* out[2] = {left, right};
    ASSERT_EQ(source->process(in, out, 64, &changes), v3::kResultOk);
    vst3host::VstPreset saved{uidText(info.cid), source->saveState(), {}};
    ASSERT_FALSE(saved.component.empty());
    const std::vector<uint8_t> file = vst3host::vstPresetBytes(saved);

    vst3host::VstPreset read;
    ASSERT_TRUE(vst3host::readVstPreset(file, &read));
    EXPECT_EQ(read.classId, saved.classId);
    auto target = vst3host::Instance::create(*module, 0, &error);
    ASSERT_TRUE(target) << error;
    ASSERT_EQ(target->loadState(read.component), v3::kResultOk);
    EXPECT_EQ(target->saveState(), saved.component);
    EXPECT_EQ(target->controller->getParamNormalized(0), static_cast<double>(0.7f));
    EXPECT_EQ(target->controller->getParamNormalized(12), static_cast<double>(0.4f));
  }
}

TEST(FactoryPresetListing, Lv2infoListsThePresets) {
  for (const Edition& e : kEditions) {
    const std::string command = "LV2_PATH='" + std::string(ORBIVANE_LV2_FOLDER) + "' lv2info " + e.lv2Uri + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << output;
    const size_t at = output.find("\tPresets: \n");
    ASSERT_NE(at, std::string::npos) << output;
    const std::string listing = output.substr(at, output.find("\n\n", at) - at);
    for (int p = 0; p < kNumPrograms; ++p) {
      const std::string line = std::string("\n\t         ") + factoryPreset(e.edition, p).name + "\n";
      EXPECT_NE((listing + "\n").find(line), std::string::npos) << line << listing;
    }
  }
}

}  // namespace
