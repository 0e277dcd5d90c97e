// The eight-character value text for values hosts send outside 0..1: never
// longer than eight characters, digits cut from the exact float.
#include <cmath>
#include <limits>

#include "plugin_fixture.h"

namespace {

struct Case {
  float value;
  const char* text;
};

// Through the Dry/Wet parameter, whose text is the stored value itself.
const Case kCases[] = {
    {0.0f, "0.000000"},
    {-0.0f, "0.000000"},
    {0.1f, "0.100000"},
    {1.0f / 3.0f, "0.333333"},
    {2.0f / 3.0f, "0.666666"},
    {9.999999f, "9.999999"},
    {10.0f, "10.00000"},
    {123.456f, "123.4560"},
    {1234567.0f, "1234567."},
    {9999999.0f, "9999999."},
    {10000000.0f, "1.00e+07"},
    {3.4e38f, "3.40e+38"},
    {-1e-9f, "-0.00000"},
    {-123456.0f, "-123456."},
    {-1234567.0f, "-1.2e+06"},
    {-3.4e38f, "-3.4e+38"},
    {std::numeric_limits<float>::infinity(), "inf"},
    {-std::numeric_limits<float>::infinity(), "-inf"},
    {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    {1e-40f, "0.000000"},
};

}  // namespace

TEST_F(PluginTest, TextsOfUnusualValuesFitEightCharacters) {
  for (const Case& c : kCases) {
    plugin->setParameter(12, c.value);
    const std::string text = plugin->paramDisplay(12);
    EXPECT_EQ(text, c.text) << c.value;
    EXPECT_LE(text.size(), 8u) << c.value;
  }
}
