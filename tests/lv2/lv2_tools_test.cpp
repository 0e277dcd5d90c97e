// The built bundles (Orbivane, Orbivane Plus) as the LV2 tools see them:
// lv2_validate finds them clean, lv2info lists every port with its name,
// range, default, unit and scale points, and lv2file and lv2apply render
// exactly what orbivane-render renders through the VST 2 module of the same
// edition at the matching normalised values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <lv2/atom/forge.h>
#include <lv2/time/time.h>
#include <lv2/urid/urid.h>

#include "audio_blocks.h"
#include "lv2_host.h"
#include "render_support.h"

namespace {

using rendertest::Audio;
using rendertest::ScratchDir;

struct Bundle {
  const char* uri;
  std::string folder;
  std::vector<std::string> descriptions;  // the bundle's Turtle files
  const char* vst2Module;                  // the same edition's VST 2 module
  uint32_t firstAudioPort;
  bool timePort;
};

const Bundle kClassic = {"urn:harvelt:orbivane", std::string(ORBIVANE_LV2_FOLDER) + "/orbivane.lv2",
                         {"manifest.ttl", "orbivane.ttl", "orbivane_ui.ttl", "orbivane_presets.ttl"}, CLASSIC_MODULE, 13, false};
const Bundle kPlus = {"urn:harvelt:orbivane-plus", std::string(ORBIVANE_LV2_FOLDER) + "/orbivane-plus.lv2",
                      {"manifest.ttl", "orbivane-plus.ttl", "orbivane-plus_ui.ttl", "orbivane-plus_presets.ttl"}, PLUS_MODULE, 20, true};

struct ToolOutcome {
  int status;
  std::string output;  // stdout and stderr together
};

ToolOutcome runTool(const std::string& command) {
  std::string line = "LV2_PATH='" + std::string(ORBIVANE_LV2_FOLDER) + "' ";
  // A bundle built with sanitizers needs their runtimes in the tool's process;
  // what the tools themselves leak is theirs.
  if (*ORBIVANE_TOOL_PRELOAD)
    line += std::string("LD_PRELOAD='") + ORBIVANE_TOOL_PRELOAD + "' ASAN_OPTIONS=detect_leaks=0 ";
  line += command + " 2>&1";
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  std::string output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(Lv2Tools, ValidateFindsNoFault) {
  for (const Bundle* bundle : {&kClassic, &kPlus}) {
    std::string command = "lv2_validate";
    for (const std::string& file : bundle->descriptions) command += " '" + bundle->folder + "/" + file + "'";
    const ToolOutcome outcome = runTool(command);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("Found 0 errors"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("warning"), std::string::npos) << outcome.output;
  }
}

// The Plus UI opens at the host's ui:scaleFactor, so it says it takes that
// option (hosts may pass only the options a UI names); the classic one does not.
TEST(Lv2Tools, OnlyThePlusUiAsksForTheScaleFactor) {
  const std::string triple =
      "<http://lv2plug.in/ns/ext/options#supportedOption> <http://lv2plug.in/ns/extensions/ui#scaleFactor> .";
  for (const Bundle* bundle : {&kClassic, &kPlus}) {
    const ToolOutcome outcome = runTool("sordi '" + bundle->folder + "/" + bundle->descriptions[2] + "'");
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const bool asks = outcome.output.find("<" + std::string(bundle->uri) + ":ui> " + triple) != std::string::npos;
    EXPECT_EQ(asks, bundle == &kPlus) << outcome.output;
  }
}

// One port as lv2info prints it: %f for the numbers.
struct PortListing {
  int index;
  const char* symbol;
  const char* name;
  const char* minimum;
  const char* maximum;
  const char* defaultValue;
  const char* unit;  // the units: name in the written description, or null
  std::vector<const char*> points;  // scale points as lv2info prints them, some of them
};

const std::vector<const char*> kWaveformPoints = {"0 = \"Sine\"", "1 = \"Rectangle\"", "2 = \"Triangle\"",
                                                  "3 = \"Exponential\""};

// Names, units and the fresh program's values as the VST 2 form shows them
// (0.459100 Hz, 0.658699 .. 0.6587 Hz, 1.357300 Hz, ...).
const std::vector<PortListing> kPorts = {
    {0, "frequency_1", "Frequency 1", "0.010000", "5.000000", "0.459100", "hz", {}},
    {1, "amplitude_1", "Amplitude 1", "0.000000", "1.000000", "0.400000", "coef", {}},
    {2, "lfo_1", "LFO 1", "0.000000", "3.000000", "0.000000", nullptr, kWaveformPoints},
    {3, "phase_1", "Phase 1", "0.000000", "360.000000", "0.000000", "degree", {}},
    {4, "frequency_2", "Frequency 2", "0.010000", "5.000000", "0.658700", "hz", {}},
    {5, "amplitude_2", "Amplitude 2", "0.000000", "1.000000", "0.300000", "coef", {}},
    {6, "lfo_2", "LFO 2", "0.000000", "3.000000", "0.000000", nullptr, kWaveformPoints},
    {7, "phase_2", "Phase 2", "0.000000", "360.000000", "0.000000", "degree", {}},
    {8, "frequency_3", "Frequency 3", "0.010000", "5.000000", "1.357300", "hz", {}},
    {9, "amplitude_3", "Amplitude 3", "0.000000", "1.000000", "0.200000", "coef", {}},
    {10, "lfo_3", "LFO 3", "0.000000", "3.000000", "0.000000", nullptr, kWaveformPoints},
    {11, "phase_3", "Phase 3", "0.000000", "360.000000", "0.000000", "degree", {}},
    {12, "dry_wet", "Dry/Wet", "0.000000", "1.000000", "1.000000", "coef", {}},
};

// Orbivane Plus: the same thirteen, then its own seven (sync choice 13 is a
// quarter note; depth 100 %, "Constant Power -3 dB", 20 ms when fresh), and
// the five of the mix stages.
const std::vector<PortListing> kPlusPorts = [] {
  std::vector<PortListing> ports = kPorts;
  const std::vector<const char*> sync = {"0 = \"Free\"", "1 = \"1/64\"", "13 = \"1/4\"", "23 = \"8 bars\""};
  ports.push_back({13, "sync_1", "Sync 1", "0.000000", "23.000000", "0.000000", nullptr, sync});
  ports.push_back({14, "sync_2", "Sync 2", "0.000000", "23.000000", "0.000000", nullptr, sync});
  ports.push_back({15, "sync_3", "Sync 3", "0.000000", "23.000000", "0.000000", nullptr, sync});
  ports.push_back({16, "depth", "Depth", "0.000000", "100.000000", "100.000000", "pc", {}});
  ports.push_back({17, "pan_law", "Pan Law", "0.000000", "3.000000", "2.000000", nullptr,
                   {"0 = \"Linear +6 dB\"", "1 = \"Balance 0 dB\"", "2 = \"Constant Power -3 dB\"",
                    "3 = \"Constant Power 0 dB\""}});
  ports.push_back({18, "input", "Input", "0.000000", "1.000000", "0.000000", nullptr,
                   {"0 = \"Stereo\"", "1 = \"Mono Sum\""}});
  ports.push_back({19, "smoothing", "Smoothing", "0.000000", "500.000000", "20.000000", "ms", {}});
  // After the audio ports (20 .. 23) and the time port (24): the mix stages, off.
  ports.push_back({25, "bass_mono", "Bass Mono", "0.000000", "400.000000", "0.000000", "hz", {}});
  ports.push_back({26, "bass_mono_mode", "Bass Mono Mode", "0.000000", "1.000000", "0.000000", nullptr,
                   {"0 = \"Keep\"", "1 = \"Sum\""}});
  ports.push_back({27, "pan_mode", "Pan Mode", "0.000000", "2.000000", "0.000000", nullptr,
                   {"0 = \"Amplitude\"", "1 = \"Delay\"", "2 = \"Both\""}});
  ports.push_back({28, "max_delay", "Max Delay", "0.100000", "1.000000", "0.600000", "ms", {}});
  ports.push_back({29, "transient_hold", "Transient Hold", "0.000000", "50.000000", "0.000000", "ms", {}});
  return ports;
}();

const std::vector<PortListing>& portsOf(const Bundle& bundle) { return bundle.timePort ? kPlusPorts : kPorts; }

// The text of lv2info's block for one port.
std::string portBlock(const std::string& listing, int index) {
  const std::string head = "\tPort " + std::to_string(index) + ":\n";
  const size_t start = listing.find(head);
  if (start == std::string::npos) return "";
  const size_t end = listing.find("\tPort ", start + head.size());
  return listing.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(Lv2Tools, InfoListsThePorts) {
  for (const Bundle* bundle : {&kClassic, &kPlus}) {
    SCOPED_TRACE(bundle->uri);
    const ToolOutcome outcome = runTool(std::string("lv2info ") + bundle->uri);
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const std::string& text = outcome.output;
    EXPECT_NE(text.find(bundle->timePort ? "\tName:              Orbivane Plus\n" : "\tName:              Orbivane\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\tAuthor:            harvelt\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Class:  http://lv2plug.in/ns/extensions/ui#X11UI"), std::string::npos) << text;

    for (const PortListing& p : portsOf(*bundle)) {
      SCOPED_TRACE(p.name);
      const std::string block = portBlock(text, p.index);
      EXPECT_NE(block.find(std::string("Symbol:      ") + p.symbol + "\n"), std::string::npos) << block;
      EXPECT_NE(block.find(std::string("Name:        ") + p.name + "\n"), std::string::npos) << block;
      EXPECT_NE(block.find(std::string("Minimum:     ") + p.minimum + "\n"), std::string::npos) << block;
      EXPECT_NE(block.find(std::string("Maximum:     ") + p.maximum + "\n"), std::string::npos) << block;
      EXPECT_NE(block.find(std::string("Default:     ") + p.defaultValue + "\n"), std::string::npos) << block;
      EXPECT_EQ(block.find("Scale Points:") != std::string::npos, !p.points.empty()) << block;
      for (const char* point : p.points) EXPECT_NE(block.find(std::string("\t\t\t") + point + "\n"), std::string::npos) << block;
      if (!p.points.empty()) {
        EXPECT_NE(block.find("#enumeration"), std::string::npos) << block;
        EXPECT_NE(block.find("#integer"), std::string::npos) << block;
      }
    }
    const char* audio[] = {"in_l", "in_r", "out_l", "out_r"};
    for (uint32_t a = 0; a < 4; ++a)
      EXPECT_NE(portBlock(text, static_cast<int>(bundle->firstAudioPort + a)).find(std::string("Symbol:      ") + audio[a]),
                std::string::npos);
    const std::string time = portBlock(text, static_cast<int>(bundle->firstAudioPort + 4));
    if (bundle->timePort) {
      EXPECT_NE(time.find("atom#AtomPort"), std::string::npos) << time;
      EXPECT_NE(time.find("Designation: http://lv2plug.in/ns/lv2core#control"), std::string::npos) << time;
      EXPECT_NE(time.find("#connectionOptional"), std::string::npos) << time;
      EXPECT_EQ(portBlock(text, static_cast<int>(portsOf(*bundle).back().index + 1)), "");
    } else {
      EXPECT_EQ(time, "");
    }
  }
}

// lv2info's listing leaves units out; the description it writes with -p has them.
TEST(Lv2Tools, InfoWritesTheUnits) {
  for (const Bundle* bundle : {&kClassic, &kPlus}) {
    SCOPED_TRACE(bundle->uri);
    ScratchDir dir;
    const ToolOutcome outcome = runTool(std::string("lv2info -p '") + (dir / "ports.ttl") + "' " + bundle->uri);
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    std::ifstream in(dir / "ports.ttl");
    std::stringstream ttl;
    ttl << in.rdbuf();
    const std::string text = ttl.str();
    for (const PortListing& p : portsOf(*bundle)) {
      SCOPED_TRACE(p.name);
      // Each port is one bracketed node; find the one holding this symbol.
      const size_t symbol = text.find(std::string("lv2:symbol \"") + p.symbol + "\"");
      ASSERT_NE(symbol, std::string::npos);
      const size_t open = text.rfind('[', symbol);
      const std::string node = text.substr(open, symbol - open);
      const size_t unit = node.find("units#unit> <http://lv2plug.in/ns/extensions/units#");
      if (p.unit)
        EXPECT_NE(node.find(std::string("units#") + p.unit + ">"), std::string::npos) << node;
      else
        EXPECT_EQ(unit, std::string::npos) << node;
    }
  }
}

// A few seconds of seeded noise, so that every sample tells.
Audio noise(int rate, int frames) {
  Audio audio;
  audio.channels = 2;
  audio.rate = rate;
  audio::Noise random(15);
  for (int i = 0; i < frames; ++i) {
    audio.left.push_back(random.sample());
    audio.right.push_back(random.sample());
  }
  return audio;
}

struct Setting {
  const char* symbol;
  const char* portValue;   // physical, as an LV2 host sets it
  const char* vst2Setting;  // name=normalised value, for orbivane-render --set
};

struct RenderCase {
  const char* what;
  const Bundle* bundle;
  int rate;  // Hz
  std::vector<Setting> settings;
};

// Normalised values worked out by hand: 5 Hz is the top of the range (1),
// 0.01 Hz the bottom (0), 90 degrees a quarter turn, index k of a choice of
// n the position k/(n - 1), 50 % a half, 0 ms none. Without a transport the
// Plus LFOs run free, as in orbivane-render without --tempo.
const RenderCase kRenders[] = {
    {"defaults", &kClassic, 44100, {}},
    {"defaults at 96 kHz", &kClassic, 96000, {}},
    {"set values",
     &kClassic,
     48000,
     {{"frequency_1", "5", "Frequency 1=1"},
      {"phase_1", "90", "Phase 1=0.25"},
      {"lfo_2", "2", "LFO 2=0.6666667"},
      {"frequency_2", "0.01", "Frequency 2=0"},
      {"amplitude_3", "0.7", "Amplitude 3=0.7"},
      {"phase_3", "180", "Phase 3=0.5"},
      {"lfo_3", "3", "LFO 3=1"},
      {"dry_wet", "0.5", "Dry/Wet=0.5"}}},
    {"a rectangle and a triangle, fast", &kClassic, 44100,
     {{"lfo_1", "1", "LFO 1=0.33333334"}, {"frequency_1", "5", "Frequency 1=1"}, {"amplitude_1", "1", "Amplitude 1=1"},
      {"lfo_2", "2", "LFO 2=0.6666667"}}},
    {"Plus, defaults", &kPlus, 44100, {}},
    {"Plus, set values",
     &kPlus,
     48000,
     {{"depth", "50", "Depth=0.5"},
      {"pan_law", "0", "Pan Law=0"},
      {"input", "1", "Input=1"},
      {"smoothing", "0", "Smoothing=0"},
      {"sync_1", "13", "Sync 1=0.5652174"},
      {"frequency_1", "5", "Frequency 1=1"},
      {"lfo_3", "3", "LFO 3=1"},
      {"dry_wet", "0.5", "Dry/Wet=0.5"}}},
};

void expectSameSamples(const Audio& actual, const Audio& expected, const std::string& tool) {
  ASSERT_EQ(actual.channels, 2) << tool;
  ASSERT_EQ(actual.left.size(), expected.left.size()) << tool;
  for (size_t i = 0; i < expected.left.size(); ++i) {
    ASSERT_EQ(bitcast::bits(actual.left[i]), bitcast::bits(expected.left[i])) << tool << ", left, frame " << i;
    ASSERT_EQ(bitcast::bits(actual.right[i]), bitcast::bits(expected.right[i])) << tool << ", right, frame " << i;
  }
}

TEST(Lv2Tools, RendersEqualTheVst2Render) {
  for (const RenderCase& c : kRenders) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    rendertest::writeAudio(dir / "in.wav", noise(c.rate, 3 * c.rate));
    std::vector<std::string> args = {"--plugin", c.bundle->vst2Module};
    std::string fileOptions, applyOptions;
    for (const Setting& s : c.settings) {
      args.push_back("--set");
      args.push_back(s.vst2Setting);
      fileOptions += std::string(" -p ") + s.symbol + ":" + s.portValue;
      applyOptions += std::string(" -c ") + s.symbol + " " + s.portValue;
    }
    args.push_back(dir / "in.wav");
    args.push_back(dir / "vst2.wav");
    const rendertest::Outcome rendered = rendertest::runRender(args);
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    const Audio expected = rendertest::readAudio(dir / "vst2.wav");
    ASSERT_EQ(expected.left.size(), static_cast<size_t>(3 * c.rate));

    // lv2file clips to -1 .. 1 unless told not to; the panner's gains reach 2.
    const ToolOutcome file = runTool("lv2file --ignore-clipping -i '" + (dir / "in.wav") + "' -o '" + (dir / "lv2file.wav") + "'" +
                                     fileOptions + " " + c.bundle->uri);
    ASSERT_EQ(file.status, 0) << file.output;
    expectSameSamples(rendertest::readAudio(dir / "lv2file.wav"), expected, "lv2file");

    const ToolOutcome apply = runTool("lv2apply -i '" + (dir / "in.wav") + "' -o '" + (dir / "lv2apply.wav") +
                                      "'" + applyOptions + " " + c.bundle->uri);
    ASSERT_EQ(apply.status, 0) << apply.output;
    expectSameSamples(rendertest::readAudio(dir / "lv2apply.wav"), expected, "lv2apply");
  }
}

// Three seconds of noise, and the VST 2 form of Orbivane Plus over it rolling
// from beat 2 at 120 BPM, LFO 1 at 1/4 and LFO 2 at 1/8 T.
struct PlusReference {
  explicit PlusReference(int rate) : input(noise(rate, 3 * rate)) {
    ScratchDir dir;
    rendertest::writeAudio(dir / "in.wav", input);
    const rendertest::Outcome rendered = rendertest::runRender(
        {"--plugin", kPlus.vst2Module, "--tempo", "120", "--start", "2", "--set", "Sync 1=0.5652174", "--set",
         "Amplitude 1=1", "--set", "Sync 2=0.3478261", "--block-size", "512", dir / "in.wav", dir / "vst2.wav"});
    EXPECT_EQ(rendered.status, 0) << rendered.err;
    expected = rendertest::readAudio(dir / "vst2.wav");
  }
  Audio input, expected;
};

// A time:Position rolling forward, as an event at the block's first frame.
struct Position {
  int64_t frame, bar;
  double barBeat;
  int beatUnit;
  double beatsPerBar, beatsPerMinute;
};

void forgePosition(LV2_Atom_Forge& forge, LV2_URID_Map& map, const Position& p) {
  lv2_atom_forge_frame_time(&forge, 0);
  LV2_Atom_Forge_Frame object;
  lv2_atom_forge_object(&forge, &object, 0, map.map(map.handle, LV2_TIME__Position));
  lv2_atom_forge_key(&forge, map.map(map.handle, LV2_TIME__frame));
  lv2_atom_forge_long(&forge, p.frame);
  lv2_atom_forge_key(&forge, map.map(map.handle, LV2_TIME__speed));
  lv2_atom_forge_float(&forge, 1.0f);
  lv2_atom_forge_key(&forge, map.map(map.handle, LV2_TIME__bar));
  lv2_atom_forge_long(&forge, p.bar);
  lv2_atom_forge_key(&forge, map.map(map.handle, LV2_TIME__barBeat));
  lv2_atom_forge_float(&forge, static_cast<float>(p.barBeat));  // a float, as Ardour sends it
  lv2_atom_forge_key(&forge, map.map(map.handle, LV2_TIME__beatUnit));
  lv2_atom_forge_int(&forge, p.beatUnit);
  lv2_atom_forge_key(&forge, map.map(map.handle, LV2_TIME__beatsPerBar));
  lv2_atom_forge_float(&forge, static_cast<float>(p.beatsPerBar));
  lv2_atom_forge_key(&forge, map.map(map.handle, LV2_TIME__beatsPerMinute));
  lv2_atom_forge_float(&forge, static_cast<float>(p.beatsPerMinute));
  lv2_atom_forge_pop(&forge, &object);
}

// Orbivane Plus's LV2 form set as PlusReference's render, run over the
// input in blocks of 512 frames, each with the events `events` forges for the
// block starting at frame `done` (as many as a few positions hold).
Audio runPlusLv2(const Audio& input, int rate,
                 const std::function<void(LV2_Atom_Forge&, LV2_URID_Map&, int done)>& events) {
  constexpr int kBlock = 512;
  lv2host::UridMap uridMap;
  LV2_URID_Map& map = *uridMap.map();
  const LV2_Feature* features[] = {uridMap.feature(), nullptr};
  std::string error;
  auto world = lv2host::World::load(ORBIVANE_LV2_FOLDER, &error);
  EXPECT_TRUE(world) << error;
  auto plus = world ? lv2host::Instance::create(*world, kPlus.uri, rate, &error, features) : nullptr;
  EXPECT_TRUE(plus) << error;
  if (!plus) return {};
  std::vector<float> controls(20);
  for (uint32_t p = 0; p < 20; ++p) {
    controls[p] = plus->ports()[p].defaultValue;
    plus->connect(p, &controls[p]);
  }
  controls[plus->portIndex("sync_1")] = 13.0f;  // 1/4
  controls[plus->portIndex("sync_2")] = 8.0f;   // 1/8 T
  controls[plus->portIndex("amplitude_1")] = 1.0f;
  alignas(8) uint8_t buffer[1024];
  LV2_Atom_Forge forge;
  lv2_atom_forge_init(&forge, &map);
  plus->connect(kPlus.firstAudioPort + 4, buffer);
  plus->activate();
  const int frames = static_cast<int>(input.left.size());
  std::vector<float> inL = input.left, inR = input.right, outL(input.left.size()), outR(outL.size());
  for (int done = 0; done < frames; done += kBlock) {
    lv2_atom_forge_set_buffer(&forge, buffer, sizeof(buffer));
    LV2_Atom_Forge_Frame frame;
    lv2_atom_forge_sequence_head(&forge, &frame, 0);
    events(forge, map, done);
    lv2_atom_forge_pop(&forge, &frame);
    const int n = std::min(kBlock, frames - done);
    plus->connect(kPlus.firstAudioPort, inL.data() + done);
    plus->connect(kPlus.firstAudioPort + 1, inR.data() + done);
    plus->connect(kPlus.firstAudioPort + 2, outL.data() + done);
    plus->connect(kPlus.firstAudioPort + 3, outR.data() + done);
    plus->run(static_cast<uint32_t>(n));
  }
  plus->deactivate();
  Audio out;
  out.channels = 2;
  out.left = outL;
  out.right = outR;
  return out;
}

}  // namespace

// Orbivane Plus locked to a host's transport: one time:Position at the start
// (rolling at 120 BPM from beat 2, as orbivane-render --tempo 120 --start 2
// reports it), then runs without one, which the adapter carries on from.
TEST(Lv2Tools, PlusFollowsTheHostsPositionAsTheVst2FormFollowsItsTimeInfo) {
  constexpr int kRate = 48000;  // Hz
  const PlusReference reference(kRate);
  const Audio &input = reference.input, &expected = reference.expected;
  auto render = [&](bool tellPosition) {
    return runPlusLv2(input, kRate, [&](LV2_Atom_Forge& forge, LV2_URID_Map& map, int done) {
      // Beat 2 at 120 BPM: 1 s in.
      if (tellPosition && done == 0) forgePosition(forge, map, {kRate, 0, 2.0, 4, 4.0, 120.0});
    });
  };
  const Audio actual = render(true);
  // Free-running, the LFOs sound otherwise: the position is what made them agree.
  EXPECT_NE(render(false).left, expected.left);
  expectSameSamples(actual, expected, "Plus with a transport");
}

// Positions every block at the song position of the VST 2 render (beat 2 at
// 120 quarter notes a minute, 1 s in) in a meter's beats, as two kinds of host
// send them: as LV2 defines them (time:barBeat and time:beatsPerMinute in the
// beat unit's notes), or as Ardour does (whole beats of the unit, then the
// quarter notes since the last, and quarter notes a minute). Where a host's
// count is read otherwise at first, its positions show it within a second.
TEST(Lv2Tools, PlusReadsPositionsInAnyBeatUnit) {
  constexpr int kRate = 48000;  // Hz
  const PlusReference reference(kRate);
  const Audio &input = reference.input, &expected = reference.expected;
  struct Case {
    int beatsPerBar, beatUnit;
    bool ardour;  // Ardour's counts, else LV2's
    double from;  // s: the same samples from here on
  };
  const Case cases[] = {{6, 8, true, 0},  {3, 4, true, 0},    {7, 8, true, 0},  {12, 8, true, 0},
                        {3, 16, true, 0}, {2, 2, true, 2.25}, {6, 8, false, 0.4}, {7, 8, false, 0.4},
                        {2, 2, false, 0.1}, {3, 4, false, 0},  {5, 16, false, 0.4}};
  for (const Case& c : cases) {
    const double unitsPerQuarter = c.beatUnit / 4.0;
    const Audio actual = runPlusLv2(input, kRate, [&](LV2_Atom_Forge& forge, LV2_URID_Map& map, int done) {
      // The song position in the meter's beats.
      const double units = (2.0 + done * 2.0 / kRate) * unitsPerQuarter;
      const double bar = std::floor(units / c.beatsPerBar), inBar = units - bar * c.beatsPerBar;
      const double barBeat = c.ardour ? std::floor(inBar) + (inBar - std::floor(inBar)) / unitsPerQuarter : inBar;
      forgePosition(forge, map, {kRate + done, static_cast<int64_t>(bar), barBeat, c.beatUnit,
                                 static_cast<double>(c.beatsPerBar), c.ardour ? 120.0 : 120.0 * unitsPerQuarter});
    });
    ASSERT_EQ(actual.left.size(), expected.left.size());
    size_t differing = 0;
    for (size_t i = static_cast<size_t>(c.from * kRate); i < actual.left.size(); ++i)
      differing += actual.left[i] != expected.left[i] || actual.right[i] != expected.right[i];
    EXPECT_EQ(differing, 0u) << c.beatsPerBar << "/" << c.beatUnit << (c.ardour ? " as Ardour" : " as LV2");
  }
}

// Positions no host should send, one a block, in a meter's changing units:
// the output stays finite and every run returns.
TEST(Lv2Tools, PlusTakesAnyPositionValues) {
  constexpr int kRate = 48000;  // Hz
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const Position odd[] = {{0, 0, nan, 8, 6.0, 120.0},           {512, 0, inf, 2, 2.0, 120.0},
                          {1024, -5, -3.0, 1, 4.0, -60.0},      {1536, 1LL << 50, 1e30, 2, 1e30, 1e9},
                          {2048, 3, 1.5, 0, 3.0, 120.0},        {2560, 3, 2.5, -4, 3.0, nan},
                          {3072, 3, 1.99, 2, 3.0, 120.0},       {3584, 3, 1.01, 2, 3.0, 120.0},
                          {4096, 7, 3.0, 1, 4.0, 240.0},        {4608, 7, 0.5, 1, 4.0, 240.0},
                          {5120, 7, 1e30, 1, 4.0, 240.0},       {5632, 7, 1e15, 2, 4.0, 240.0},
                          {-7, 2, 0.25, 16, 5.0, 0.0},          {1LL << 62, 2, 4.75, 1000000, 1e-30, 1e-30}};
  Audio input;
  input.channels = 2;
  input.left.assign(64 * 512, 0.5f);
  input.right.assign(input.left.size(), -0.25f);
  const Audio out = runPlusLv2(input, kRate, [&](LV2_Atom_Forge& forge, LV2_URID_Map& map, int done) {
    forgePosition(forge, map, odd[static_cast<size_t>(done / 512) % (sizeof odd / sizeof odd[0])]);
  });
  ASSERT_EQ(out.left.size(), input.left.size());
  for (size_t i = 0; i < out.left.size(); ++i)
    ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
}
