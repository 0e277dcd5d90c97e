// Read-outs draw a box in the back colour, a 1 px border in the frame
// colour and their text centred on one line in the font colour; the text is
// the converter's, or "%2.2f" of the value with halves rounded away from
// zero, the same on every OS, and so are the pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "toolkit_fixture.h"

namespace {

using toolkit_test::solidBitmap;

const uint32_t kGrey = 0x808080;
const uint32_t kBorder = 0xff0000;

std::string fixed2(double v, size_t size = 64) {
  char text[64];
  std::memset(text, 'x', sizeof text);
  gui::formatFixed2(v, text, size);
  return text;
}

TEST(ReadoutText, TwoDecimalsHalvesAwayFromZero) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0.00"},          {0.125, "0.13"},        {-0.125, "-0.13"},      {0.5f, "0.50"},
      {0.4f, "0.40"},         {0.3f, "0.30"},         {1.0, "1.00"},          {1.5, "1.50"},
      {-0.25, "-0.25"},       {0.005f, "0.00"},       {0.005, "0.01"},        {2.505, "2.50"},
      {0.995f, "1.00"},       {9.995, "9.99"},        {99.995f, "100.00"},    {-0.0, "-0.00"},
      {1e-300, "0.00"},       {0x1p52 + 1, "4503599627370497.00"},            {1e16, "10000000000000000.00"},
      {1e20, "100000000000000000000.00"},             {std::nan(""), "nan"},  {inf, "inf"},
      {-inf, "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(fixed2(c.value), c.text) << c.value;
  EXPECT_EQ(fixed2(12.345, 4), "12.");  // cut to the buffer, terminated
  EXPECT_EQ(fixed2(12.345, 1), "");
}

void hertz(float value, char* text) {
  EXPECT_EQ(text[0], 0);
  EXPECT_EQ(text[CParamDisplay::kTextSize - 1], 0);
  std::snprintf(text, CParamDisplay::kTextSize, "f=%g", static_cast<double>(value));
}

void overlong(float, char* text) { std::memset(text, '8', CParamDisplay::kTextSize); }

TEST(ReadoutText, ConverterOrDefault) {
  CParamDisplay* display = new CParamDisplay(CRect(0, 0, 30, 20));
  char text[CParamDisplay::kTextSize];
  display->setValue(0.125f);
  display->getText(text);
  EXPECT_STREQ(text, "0.13");
  display->setStringConvert(hertz);
  display->getText(text);
  EXPECT_STREQ(text, "f=0.125");
  display->setStringConvert(overlong);
  display->getText(text);
  EXPECT_EQ(std::strlen(text), static_cast<size_t>(CParamDisplay::kTextSize - 1));
  display->setStringConvert(nullptr);
  display->setValue(-0.25f);
  display->getText(text);
  EXPECT_STREQ(text, "-0.25");
  delete display;
}

class Readout : public toolkit_test::ToolkitTest {
 protected:
  void SetUp() override {
    openEditor(40, 30);
    CBitmap* background = solidBitmap(40, 30, kGrey);
    frame()->setBackground(background);
    background->forget();
    display = new CParamDisplay(CRect(5, 5, 35, 25));
    display->setFont(kNormalFont);
    display->setFontColor(kWhiteCColor);
    display->setBackColor(kBlackCColor);
    display->setFrameColor(CColor{255, 0, 0});
    frame()->addView(display);
  }
  CParamDisplay* display = nullptr;
};

TEST_F(Readout, BoxBorderAndCentredText) {
  for (float value : {0.46f, 1.0f, -1.24f, 5.0f}) {
    SCOPED_TRACE(value);
    display->setValue(value);
    frame()->idle();
    int32_t inkLeft = 99, inkRight = -1, inkTop = 99, inkBottom = -1;
    uint32_t brightest = 0;
    for (int32_t y = 0; y < 30; ++y) {
      for (int32_t x = 0; x < 40; ++x) {
        const uint32_t p = pixel(x, y);
        const bool inBox = x >= 5 && x < 35 && y >= 5 && y < 25;
        const bool onBorder = inBox && (x == 5 || x == 34 || y == 5 || y == 24);
        if (!inBox) {
          ASSERT_EQ(p, kGrey) << x << "," << y;
        } else if (onBorder) {
          ASSERT_EQ(p, kBorder) << x << "," << y;
        } else {
          // White over black: only greys.
          ASSERT_TRUE((p & 0xff) == ((p >> 8) & 0xff) && (p & 0xff) == (p >> 16)) << std::hex << p;
          brightest = std::max(brightest, p);
          if (p != 0) {
            inkLeft = std::min(inkLeft, x);
            inkRight = std::max(inkRight, x);
            inkTop = std::min(inkTop, y);
            inkBottom = std::max(inkBottom, y);
          }
        }
      }
    }
    EXPECT_GE(brightest & 0xff, 0xf0u);  // the font colour at full coverage, or nearly
    EXPECT_LE(std::abs((inkLeft - 5) - (34 - inkRight)), 1);
    EXPECT_LE(std::abs((inkTop - 5) - (24 - inkBottom)), 1);
    EXPECT_GE(inkBottom - inkTop + 1, 8);  // digits of a 12 px font
    EXPECT_LE(inkBottom - inkTop + 1, 10);
  }
}

TEST_F(Readout, TextNeverCoversTheBorder) {
  display->setStringConvert(overlong);
  frame()->idle();
  for (int32_t x = 5; x < 35; ++x) {
    EXPECT_EQ(pixel(x, 5), kBorder);
    EXPECT_EQ(pixel(x, 24), kBorder);
  }
  for (int32_t y = 5; y < 25; ++y) {
    EXPECT_EQ(pixel(5, y), kBorder);
    EXPECT_EQ(pixel(34, y), kBorder);
  }
}

// A checksum of the pixels, taken from a native build: the Windows builds
// must draw exactly the same, or the embedded font renders differently there.
TEST_F(Readout, SamePixelsOnEveryOS) {
  display->setValue(0.46f);
  frame()->idle();
  uint32_t hash = 2166136261u;
  for (int32_t y = 5; y < 25; ++y)
    for (int32_t x = 5; x < 35; ++x) hash = (hash ^ pixel(x, y)) * 16777619u;
  EXPECT_EQ(hash, 4141312129u);
}

TEST_F(Readout, TakesNoMouse) {
  frame()->onMouseDown(20, 15, gui::kLeftButton, 0);
  frame()->onMouseUp(20, 15, gui::kLeftButton, 0);
  EXPECT_EQ(frame()->getFocusView(), nullptr);
  EXPECT_TRUE(toolkit_test::log().empty());
}

}  // namespace
