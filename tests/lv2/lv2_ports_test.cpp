// The port mapping: every default the description gives, read back as a host
// reads it, maps to exactly the float the VST 2 form stores; port values are
// the engine's own physical values; the editor's values survive the trip
// through a port; symbols are distinct C identifiers.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <set>

#include "audio_blocks.h"
#include "lv2_fixture.h"
#include "lv2_editions.h"
#include "mappings.h"
#include "parameters.h"

namespace {

TEST(Lv2Ports, DefaultsAsHostsReadThemMapToTheFreshProgram) {
  const std::vector<lv2host::Port> ports = lv2host::portsOf(lv2test::world(), lv2test::world().plugin(lv2test::kUri));
  ASSERT_EQ(ports.size(), static_cast<size_t>(kNumParams + 4));
  const Lv2Edition& edition = classicLv2();
  for (int i = 0; i < kNumParams; ++i) {
    SCOPED_TRACE(kParameters[i].name);
    EXPECT_EQ(ports[i].name, kParameters[i].name);
    EXPECT_EQ(bitcast::bits(normalisedOf(edition.controls[i], ports[i].defaultValue)),
              bitcast::bits(kParameters[i].defaultValue));
    EXPECT_EQ(bitcast::bits(normalisedOf(edition.controls[i], ports[i].minimum)), bitcast::bits(0.0f));
    EXPECT_EQ(bitcast::bits(normalisedOf(edition.controls[i], ports[i].maximum)), bitcast::bits(1.0f));
  }
}

TEST(Lv2Ports, PortValuesAreTheEnginesPhysicalValues) {
  const Lv2Edition& edition = classicLv2();
  const float kValues[] = {0.0f, 0.09f, 0.13f, 0.27f, 0.25f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 0.9f, 1.0f};
  for (float v : kValues) {
    SCOPED_TRACE(v);
    EXPECT_EQ(portValueOf(edition.controls[kFrequency2], v), static_cast<float>(frequencyFromValue(v)));
    EXPECT_EQ(portValueOf(edition.controls[kAmplitude3], v), static_cast<float>(amplitudeFromValue(v)));
    EXPECT_EQ(portValueOf(edition.controls[kPhase1], v), degreesFromValue(v));
    EXPECT_EQ(portValueOf(edition.controls[kDryWet], v), v);
    // The effect picks the nearest waveform index from either form of the value.
    EXPECT_EQ(waveformFromValue(normalisedOf(edition.controls[kWaveform1], std::round(v * 3.0f))),
              waveformFromValue(v));
  }
}

TEST(Lv2Ports, EditorValuesSurviveThePort) {
  const Lv2Edition& edition = classicLv2();
  // The selector's four positions, slider ends and middles, the defaults.
  const float kValues[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 0.5f, 0.25f, 0.09f, 0.13f, 0.27f, 0.4f, 0.3f, 0.2f};
  for (int i = 0; i < kNumParams; ++i) {
    for (float v : kValues) {
      const float port = exactPortValueOf(edition.controls[i], v);
      EXPECT_EQ(bitcast::bits(normalisedOf(edition.controls[i], port)), bitcast::bits(v))
          << kParameters[i].name << " at " << v;
    }
  }
}

TEST(Lv2Ports, SymbolsAreDistinctIdentifiers) {
  const Lv2Edition& edition = classicLv2();
  std::set<std::string> seen;
  for (int i = 0; i < edition.numControls; ++i) {
    const std::string symbol = portSymbol(edition.controls[i]);
    ASSERT_FALSE(symbol.empty());
    EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(symbol[0]))) << symbol;
    for (char c : symbol) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_') << symbol;
    EXPECT_TRUE(seen.insert(symbol).second) << symbol;
  }
  EXPECT_EQ(portSymbol({"Dry/Wet", PortUnit::kNone, 0.0, 1.0, 0, nullptr, 0.0f}), "dry_wet");
  EXPECT_EQ(portSymbol({"3 Band  Mix", PortUnit::kNone, 0.0, 1.0, 0, nullptr, 0.0f}), "p_3_band_mix");
}

}  // namespace
