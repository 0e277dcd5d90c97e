// The built bundle as the LV2 tools see it: lv2_validate finds it clean,
// lv2info lists every port with its name, range, default, unit and scale
// points, and lv2file and lv2apply render exactly what orbivane-render
// renders through the VST 2 module at the matching normalised values.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio_blocks.h"
#include "render_support.h"

namespace {

using rendertest::Audio;
using rendertest::ScratchDir;

const std::string kBundle = std::string(ORBIVANE_LV2_FOLDER) + "/orbivane.lv2";
const char* const kUri = "urn:harvelt:orbivane";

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
  const ToolOutcome outcome =
      runTool("lv2_validate '" + kBundle + "/manifest.ttl' '" + kBundle + "/orbivane.ttl' '" + kBundle +
              "/orbivane_ui.ttl'");
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  EXPECT_NE(outcome.output.find("Found 0 errors"), std::string::npos) << outcome.output;
  EXPECT_EQ(outcome.output.find("warning"), std::string::npos) << outcome.output;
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
};

// Names, units and the fresh program's values as the VST 2 form shows them
// (0.459100 Hz, 0.658699 .. 0.6587 Hz, 1.357300 Hz, ...).
const PortListing kPorts[] = {
    {0, "frequency_1", "Frequency 1", "0.010000", "5.000000", "0.459100", "hz"},
    {1, "amplitude_1", "Amplitude 1", "0.000000", "1.000000", "0.400000", nullptr},
    {2, "lfo_1", "LFO 1", "0.000000", "3.000000", "0.000000", nullptr},
    {3, "phase_1", "Phase 1", "0.000000", "360.000000", "0.000000", "degree"},
    {4, "frequency_2", "Frequency 2", "0.010000", "5.000000", "0.658700", "hz"},
    {5, "amplitude_2", "Amplitude 2", "0.000000", "1.000000", "0.300000", nullptr},
    {6, "lfo_2", "LFO 2", "0.000000", "3.000000", "0.000000", nullptr},
    {7, "phase_2", "Phase 2", "0.000000", "360.000000", "0.000000", "degree"},
    {8, "frequency_3", "Frequency 3", "0.010000", "5.000000", "1.357300", "hz"},
    {9, "amplitude_3", "Amplitude 3", "0.000000", "1.000000", "0.200000", nullptr},
    {10, "lfo_3", "LFO 3", "0.000000", "3.000000", "0.000000", nullptr},
    {11, "phase_3", "Phase 3", "0.000000", "360.000000", "0.000000", "degree"},
    {12, "dry_wet", "Dry/Wet", "0.000000", "1.000000", "1.000000", nullptr},
};

// The text of lv2info's block for one port.
std::string portBlock(const std::string& listing, int index) {
  const std::string head = "\tPort " + std::to_string(index) + ":\n";
  const size_t start = listing.find(head);
  if (start == std::string::npos) return "";
  const size_t end = listing.find("\tPort ", start + head.size());
  return listing.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(Lv2Tools, InfoListsThePorts) {
  const ToolOutcome outcome = runTool(std::string("lv2info ") + kUri);
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  const std::string& text = outcome.output;
  EXPECT_NE(text.find("\tName:              Orbivane\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\tAuthor:            harvelt\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Class:  http://lv2plug.in/ns/extensions/ui#X11UI"), std::string::npos) << text;

  for (const PortListing& p : kPorts) {
    SCOPED_TRACE(p.name);
    const std::string block = portBlock(text, p.index);
    EXPECT_NE(block.find(std::string("Symbol:      ") + p.symbol + "\n"), std::string::npos) << block;
    EXPECT_NE(block.find(std::string("Name:        ") + p.name + "\n"), std::string::npos) << block;
    EXPECT_NE(block.find(std::string("Minimum:     ") + p.minimum + "\n"), std::string::npos) << block;
    EXPECT_NE(block.find(std::string("Maximum:     ") + p.maximum + "\n"), std::string::npos) << block;
    EXPECT_NE(block.find(std::string("Default:     ") + p.defaultValue + "\n"), std::string::npos) << block;
    const bool waveform = std::string(p.name).rfind("LFO", 0) == 0;
    EXPECT_EQ(block.find("\t\t\t0.0 = \"Sine\"\n") != std::string::npos, waveform) << block;
    if (waveform) {
      for (const char* point : {"1.0 = \"Rectangle\"", "2.0 = \"Triangle\"", "3.0 = \"Exponential\""})
        EXPECT_NE(block.find(point), std::string::npos) << block;
      EXPECT_NE(block.find("#enumeration"), std::string::npos) << block;
      EXPECT_NE(block.find("#integer"), std::string::npos) << block;
    }
  }
  const char* audio[][2] = {{"13", "in_l"}, {"14", "in_r"}, {"15", "out_l"}, {"16", "out_r"}};
  for (const auto& a : audio)
    EXPECT_NE(portBlock(text, std::atoi(a[0])).find(std::string("Symbol:      ") + a[1]), std::string::npos);
  EXPECT_EQ(portBlock(text, 17), "");
}

// lv2info's listing leaves units out; the description it writes with -p has them.
TEST(Lv2Tools, InfoWritesTheUnits) {
  ScratchDir dir;
  const ToolOutcome outcome = runTool(std::string("lv2info -p '") + (dir / "ports.ttl") + "' " + kUri);
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  std::ifstream in(dir / "ports.ttl");
  std::stringstream ttl;
  ttl << in.rdbuf();
  const std::string text = ttl.str();
  for (const PortListing& p : kPorts) {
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
  int rate;  // Hz
  std::vector<Setting> settings;
};

// Normalised values worked out by hand: 5 Hz is the top of the range (1),
// 0.01 Hz the bottom (0), 90 degrees a quarter turn, index k of the waveform
// the selector position k/3.
const RenderCase kRenders[] = {
    {"defaults", 44100, {}},
    {"defaults at 96 kHz", 96000, {}},
    {"set values",
     48000,
     {{"frequency_1", "5", "Frequency 1=1"},
      {"phase_1", "90", "Phase 1=0.25"},
      {"lfo_2", "2", "LFO 2=0.6666667"},
      {"frequency_2", "0.01", "Frequency 2=0"},
      {"amplitude_3", "0.7", "Amplitude 3=0.7"},
      {"phase_3", "180", "Phase 3=0.5"},
      {"lfo_3", "3", "LFO 3=1"},
      {"dry_wet", "0.5", "Dry/Wet=0.5"}}},
    {"a rectangle and a triangle, fast", 44100,
     {{"lfo_1", "1", "LFO 1=0.33333334"}, {"frequency_1", "5", "Frequency 1=1"}, {"amplitude_1", "1", "Amplitude 1=1"},
      {"lfo_2", "2", "LFO 2=0.6666667"}}},
};

void expectSameSamples(const Audio& actual, const Audio& expected, const std::string& tool) {
  ASSERT_EQ(actual.channels, 2) << tool;
  ASSERT_EQ(actual.left.size(), expected.left.size()) << tool;
  for (size_t i = 0; i < expected.left.size(); ++i) {
    ASSERT_EQ(audio::bitsOf(actual.left[i]), audio::bitsOf(expected.left[i])) << tool << ", left, frame " << i;
    ASSERT_EQ(audio::bitsOf(actual.right[i]), audio::bitsOf(expected.right[i]))
        << tool << ", right, frame " << i;
  }
}

TEST(Lv2Tools, RendersEqualTheVst2Render) {
  for (const RenderCase& c : kRenders) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    rendertest::writeAudio(dir / "in.wav", noise(c.rate, 3 * c.rate));
    std::vector<std::string> args;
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
                                     fileOptions + " " + kUri);
    ASSERT_EQ(file.status, 0) << file.output;
    expectSameSamples(rendertest::readAudio(dir / "lv2file.wav"), expected, "lv2file");

    const ToolOutcome apply = runTool("lv2apply -i '" + (dir / "in.wav") + "' -o '" + (dir / "lv2apply.wav") +
                                      "'" + applyOptions + " " + kUri);
    ASSERT_EQ(apply.status, 0) << apply.output;
    expectSameSamples(rendertest::readAudio(dir / "lv2apply.wav"), expected, "lv2apply");
  }
}

}  // namespace
