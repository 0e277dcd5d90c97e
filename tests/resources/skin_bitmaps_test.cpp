// The committed skin bitmaps have the sizes, key colours and layout that the
// toolkit's colour keying and the editor's control rectangles rely on.
#include <gtest/gtest.h>

#include <functional>

#include "bmp_image.h"

namespace {

// Decodes the committed bitmaps from disk and checks them against geometry written out here. load
// turns an ID into an image; everyPixel tests a rectangle with a predicate, while count and
// inkMask serve the checks on strokes and lettering that allow some spread. The last test ties the
// pieces together: the background must repeat the other bitmaps' pixels where the control
// rectangles lie and hold plain red in the rest of the field.
constexpr Rgb kRed{233, 30, 37};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
// One level of red short of kWhite, so it looks white but does not match a pure white colour key;
// the square of 108 relies on this to stay visible.
constexpr Rgb kNearWhite{254, 255, 255};
constexpr Rgb kNearBlack{4, 4, 4};
constexpr Rgb kMagenta{255, 0, 255};

struct Rect {
  int left, top, right, bottom;  // px, right and bottom exclusive
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// An unknown ID records a failure and gives a 0 by 0 image, which everyPixel then rejects as too
// small.
BmpImage load(int id) {
  for (const SkinBitmap& b : kSkinBitmaps)
    if (b.id == id) return decodeBmpFile(readFile(skinPath(b)));
  ADD_FAILURE() << "no bitmap " << id;
  return {};
}

// Checks every pixel of r against want(x, y, colour), naming the first that fails.
::testing::AssertionResult everyPixel(const BmpImage& img, Rect r,
                                      const std::function<bool(int, int, Rgb)>& want) {
  if (img.width < r.right || img.height < r.bottom) return ::testing::AssertionFailure() << "image too small";
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (!want(x, y, img.at(x, y)))
        return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " is " << toString(img.at(x, y));
  return ::testing::AssertionSuccess();
}

bool isGrey(Rgb c) { return c.r == c.g && c.g == c.b; }

// A mix of black over red, as anti-aliased black ink on the red field gives.
bool isRedInk(Rgb c) {
  // The red channel alone gives the share of red left, and green and blue must follow it within
  // one level. For (117, 15, 19) the share is 117 / 233 = 0.502, which asks for 15.1 and 18.6, so
  // the pixel passes.
  const double share = c.r / 233.0;
  return c.r <= 233 && std::abs(c.g - 30 * share) <= 1 && std::abs(c.b - 37 * share) <= 1;
}

int count(const BmpImage& img, Rect r, const std::function<bool(Rgb)>& pred) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += pred(img.at(x, y));
  return n;
}

TEST(SkinBitmaps, HaveTheirSizes) {
  for (const SkinBitmap& b : kSkinBitmaps) {
    const BmpImage img = load(b.id);
    EXPECT_EQ(img.width, b.width) << b.file;
    EXPECT_EQ(img.height, b.height) << b.file;
  }
}

TEST(SkinBitmaps, TracksAndHandlesAreOutlinedBoxes) {
  const struct {
    int id;
    Rect box;
    Rgb outline, inside;
  } cases[] = {
      {101, {0, 0, 468, 11}, kBlack, kRed},          {105, {0, 0, 11, 149}, kBlack, kRed},
      {102, {0, 0, 11, 11}, kBlack, kNearWhite},     {108, {0, 18, 11, 29}, kNearBlack, kNearWhite},
  };
  for (const auto& c : cases) {
    const Rect b = c.box;
    EXPECT_TRUE(everyPixel(load(c.id), b, [&](int x, int y, Rgb p) {
      const bool edge = x == b.left || y == b.top || x == b.right - 1 || y == b.bottom - 1;
      return p == (edge ? c.outline : c.inside);
    })) << c.id;
  }
}

TEST(SkinBitmaps, HandlesSurviveTheirColourKeys) {
  EXPECT_TRUE(everyPixel(load(102), {0, 0, 11, 11}, [](int, int, Rgb p) { return p != kMagenta; }));
  // 108 is keyed on pure white: its bands vanish, its square stays.
  const BmpImage marker = load(108);
  EXPECT_TRUE(everyPixel(marker, {0, 0, 11, 47}, [](int, int y, Rgb p) {
    return (y >= 18 && y <= 28) ? p != kWhite : p == kWhite;
  }));
}

TEST(SkinBitmaps, PhaseTrackIsOnePeriodOfASineInBlackOnRed) {
  const BmpImage img = load(103);
  EXPECT_TRUE(everyPixel(img, {0, 0, 62, 47}, [](int, int, Rgb p) { return isRedInk(p); }));
  for (Rect corner : {Rect{0, 0, 2, 2}, Rect{60, 45, 62, 47}})
    EXPECT_TRUE(everyPixel(img, corner, [](int, int, Rgb p) { return p == kRed; }));
  // 117 is just over half of kRed's 233, so a pixel counts as dark when black makes up more than
  // half of the mix.
  auto dark = [](Rgb p) { return p.r < 117; };
  for (int x = 3; x < 59; ++x) EXPECT_GE(count(img, {x, 0, x + 1, 47}, dark), 2) << "column " << x;
  // The crest comes first, then the trough; at both the stroke is about 3 px thick.
  const struct {
    int column;
    Rect half;
  } extremes[] = {{16, {16, 0, 17, 12}}, {45, {45, 35, 46, 47}}};
  for (const auto& e : extremes) {
    const int thickness = count(img, e.half, dark);
    EXPECT_GE(thickness, 2) << "column " << e.column;
    EXPECT_LE(thickness, 4) << "column " << e.column;
    // The whole column may hold no more dark pixels than the 12 rows searched, so crest and trough
    // cannot be swapped.
    EXPECT_EQ(count(img, {e.column, 0, e.column + 1, 47}, dark), thickness) << "column " << e.column;
  }
}

// Cell j of band k of the selector strip: 32 x 12 px inside its lines.
Rect cell(int band, int j, int top = 0) { return {1, top + 53 * band + 13 * j + 1, 33, top + 53 * band + 13 * j + 13}; }

// The label's pixels, whatever its colours: light ink when lit, dark ink when not.
std::vector<bool> inkMask(const BmpImage& img, Rect r, bool lit, int dx = 0, int dy = 0) {
  std::vector<bool> mask;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) mask.push_back(lit ? img.at(dx + x, dy + y).r > 127 : img.at(dx + x, dy + y).r < 117);
  return mask;
}

int differences(const std::vector<bool>& a, const std::vector<bool>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

TEST(SkinBitmaps, SelectorStripLightsLabelKInBandK) {
  const BmpImage img = load(106);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE("band " + std::to_string(k));
    const int top = 53 * k;
    // A band is four cells of 13 rows plus a closing line, 53 in all, so the lines fall on rows 0,
    // 13, 26, 39 and 52 and on columns 0 and 33. Only these must be black here; pixels inside the
    // cells pass.
    EXPECT_TRUE(everyPixel(img, {0, top, 34, top + 53}, [top](int x, int y, Rgb p) {
      return ((y - top) % 13 != 0 && x != 0 && x != 33) || p == kBlack;
    }));
    for (int j = 0; j < 4; ++j) {
      SCOPED_TRACE("cell " + std::to_string(j));
      const bool lit = j == k;
      EXPECT_TRUE(everyPixel(img, cell(k, j), [lit](int, int, Rgb p) { return lit ? isGrey(p) : isRedInk(p); }));
      const std::vector<bool> ink = inkMask(img, cell(k, j), lit);
      // Without a minimum of ink, blank cells would match each other in the comparison below.
      EXPECT_GE(std::count(ink.begin(), ink.end(), true), 15);
      // The same label as in the other bands, where it is not lit.
      const int other = (k + 1) % 4;
      // For j == k the lit label is compared with its unlit form, and for j == other the reverse;
      // the remaining cells are unlit in both bands.
      EXPECT_LE(differences(ink, inkMask(img, cell(other, j), j == other)), 2);
      if (j > 0) {
        EXPECT_GT(differences(ink, inkMask(img, cell(k, j - 1), k == j - 1)), 10);
      }
    }
  }
}

const Rect kTitleBar{7, 10, 686, 34};
const Rect kField{7, 41, 687, 242};
const Rect kLongSliders[6] = {{132, 58, 600, 69},   {132, 84, 600, 95},   {132, 123, 600, 134},
                              {132, 149, 600, 160}, {132, 188, 600, 199}, {132, 214, 600, 225}};
const Rect kPhaseSliders[3] = {{61, 55, 123, 102}, {61, 120, 123, 167}, {61, 185, 123, 232}};
const Rect kSwitches[3] = {{16, 52, 50, 105}, {16, 116, 50, 169}, {16, 181, 50, 234}};
const Rect kDryWetSlider{654, 55, 665, 204};
const Rect kReadouts[7] = {{606, 53, 636, 73},   {606, 79, 636, 99},   {606, 119, 636, 139}, {606, 144, 636, 164},
                           {606, 184, 636, 204}, {606, 209, 636, 229}, {645, 209, 675, 229}};

TEST(SkinBitmaps, BackgroundFrameAndTitle) {
  const BmpImage img = load(104);
  EXPECT_TRUE(everyPixel(img, {0, 0, 695, 249}, [](int x, int y, Rgb p) {
    return kTitleBar.contains(x, y) || kField.contains(x, y) || p == kWhite;
  }));
  EXPECT_TRUE(everyPixel(img, kTitleBar, [](int, int, Rgb p) { return isGrey(p); }));
  // Small white letters at the bar's left end, clear of its edges.
  const Rect lettering{12, 13, 200, 31};
  EXPECT_GE(count(img, lettering, [](Rgb p) { return p.r > 200; }), 100);
  EXPECT_TRUE(everyPixel(img, kTitleBar, [&](int x, int y, Rgb p) { return lettering.contains(x, y) || p == kBlack; }));
}

TEST(SkinBitmaps, BackgroundShowsThePanelUnderTheControls) {
  const BmpImage img = load(104), track = load(101), sine = load(103), dryWet = load(105), strip = load(106);
  // Background pixel (x, y) must equal the part's pixel counted from the rectangle's corner: for
  // the long slider at 132, 58, pixel 140, 60 is compared with 8, 2 of the track. The rectangle
  // may not exceed the part, whose at does not check its range.
  auto shows = [&img](const BmpImage& part, Rect at) {
    return everyPixel(img, at, [&](int x, int y, Rgb p) { return p == part.at(x - at.left, y - at.top); });
  };
  for (const Rect& r : kLongSliders) EXPECT_TRUE(shows(track, r)) << "long slider at " << r.top;
  for (const Rect& r : kPhaseSliders) EXPECT_TRUE(shows(sine, r)) << "phase slider at " << r.top;
  EXPECT_TRUE(shows(dryWet, kDryWetSlider));
  for (const Rect& r : kReadouts) EXPECT_TRUE(everyPixel(img, r, [](int, int, Rgb p) { return p == kBlack; }));
  // The selector's labels with none lit: each cell as a band where it is not lit shows it.
  for (const Rect& r : kSwitches)
    EXPECT_TRUE(everyPixel(img, r, [&](int x, int y, Rgb p) {
      // Cell j is taken from band j + 1, which lights the next label instead. Row 30 lies in cell
      // 30 / 13 = 2, so it is read from band 3 at strip row 53 * 3 + 30 = 189. The closing line,
      // row 52, would give cell 4 and is held at 3, which wraps to band 0.
      const int band = (std::min((y - r.top) / 13, 3) + 1) % 4;
      return p == strip.at(x - r.left, 53 * band + y - r.top);
    })) << "selector at " << r.top;

  std::vector<Rect> art(std::begin(kLongSliders), std::end(kLongSliders));
  art.insert(art.end(), std::begin(kPhaseSliders), std::end(kPhaseSliders));
  art.insert(art.end(), std::begin(kSwitches), std::end(kSwitches));
  art.insert(art.end(), std::begin(kReadouts), std::end(kReadouts));
  art.push_back(kDryWetSlider);
  // The art rectangles are skipped because they were compared above; a stray mark between the
  // controls fails here.
  EXPECT_TRUE(everyPixel(img, kField, [&](int x, int y, Rgb p) {
    for (const Rect& r : art)
      if (r.contains(x, y)) return true;
    return p == kRed;
  }));
}

}  // namespace
