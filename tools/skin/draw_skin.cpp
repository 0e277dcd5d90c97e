// Draws the editor's seven skin bitmaps as uncompressed 24-bit BMP files and,
// optionally, PNG previews of the panel.
//
//   orbivane-draw-skin [--fonts DIR] [--plus PLUS_BITMAP_DIR] BITMAP_DIR [PREVIEW_DIR]
//
// With --plus it also draws the Plus editor's control bitmaps at each size.
//
// The output is deterministic, so the committed bitmaps can be checked against
// a fresh run. Each file is written to a temporary name and renamed into place,
// so a failure never leaves a half-written bitmap behind.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "orbivane_layout.h"
#include "replacing_file.h"
#include "plus_layout.h"
#include "plus_parameters.h"
#include "plus_theme.h"

#ifndef ORBIVANE_FONT_DIR
#define ORBIVANE_FONT_DIR "/usr/share/fonts/truetype/liberation2"
#endif

namespace {

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

constexpr Rgb kRed{233, 30, 37};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
// One step of red away from white: opaque under a pure-white colour key.
constexpr Rgb kNearWhite{254, 255, 255};
constexpr Rgb kNearBlack{4, 4, 4};

struct Rect {
  int left, top, right, bottom;  // px, right and bottom exclusive
};

class Image {
 public:
  Image(int width, int height, Rgb fill) : width_(width), height_(height), pixels_(size_t(width) * height, fill) {}

  int width() const { return width_; }
  int height() const { return height_; }
  Rgb at(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }

  void set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[size_t(y) * width_ + x] = c;
  }

  // Mixes c over the pixel with coverage 0..1, rounding to the nearest byte.
  void blend(int x, int y, Rgb c, double coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    if (coverage >= 1) return set(x, y, c);
    const Rgb o = at(x, y);
    auto mix = [coverage](uint8_t from, uint8_t to) {
      return uint8_t(std::lround(from + (to - from) * coverage));
    };
    set(x, y, {mix(o.r, c.r), mix(o.g, c.g), mix(o.b, c.b)});
  }

  void fill(Rect r, Rgb c) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) set(x, y, c);
  }

  void outline(Rect r, Rgb c) {
    fill({r.left, r.top, r.right, r.top + 1}, c);
    fill({r.left, r.bottom - 1, r.right, r.bottom}, c);
    fill({r.left, r.top, r.left + 1, r.bottom}, c);
    fill({r.right - 1, r.top, r.right, r.bottom}, c);
  }

  // Copies a window of src (from sx, sy, w x h) to x, y, leaving pixels of the key colour out.
  void blit(const Image& src, int x, int y, int sx = 0, int sy = 0, int w = -1, int h = -1,
            const Rgb* key = nullptr) {
    if (w < 0) w = src.width();
    if (h < 0) h = src.height();
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const Rgb c = src.at(sx + i, sy + j);
        if (!key || !(c == *key)) set(x + i, y + j, c);
      }
  }

  std::vector<uint8_t> rgbBytes() const {
    std::vector<uint8_t> out;
    out.reserve(pixels_.size() * 3);
    for (const Rgb& p : pixels_) out.insert(out.end(), {p.r, p.g, p.b});
    return out;
  }

 private:
  int width_, height_;
  std::vector<Rgb> pixels_;
};

class Font {
 public:
  explicit Font(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw std::runtime_error("cannot read font " + path + ": " + std::strerror(errno));
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data_.insert(data_.end(), chunk, chunk + n);
    std::fclose(f);
    // The tag check keeps stb_truetype from reading offsets out of a file that is no font at all.
    const int offset = data_.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info_, data_.data(), offset))
      throw std::runtime_error("not a TrueType font: " + path);
  }

  // Ink box of text relative to its pen origin on the baseline, px at emPx.
  Rect inkBox(const std::string& text, double emPx) const {
    const float scale = stbtt_ScaleForMappingEmToPixels(&info_, float(emPx));
    Rect box{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    forEachGlyph(text, scale, [&](int glyph, int penX) {
      int x0, y0, x1, y1;
      stbtt_GetGlyphBitmapBox(&info_, glyph, scale, scale, &x0, &y0, &x1, &y1);
      if (x1 <= x0) return;
      box = {std::min(box.left, penX + x0), std::min(box.top, y0), std::max(box.right, penX + x1),
             std::max(box.bottom, y1)};
    });
    return box;
  }

  // Draws text with its pen starting at x on the baseline row y; whole-pixel
  // pen positions keep the stems as sharp as unhinted outlines allow.
  void draw(Image& img, const std::string& text, double emPx, int x, int y, Rgb colour) const {
    const float scale = stbtt_ScaleForMappingEmToPixels(&info_, float(emPx));
    forEachGlyph(text, scale, [&](int glyph, int penX) {
      int x0, y0, x1, y1;
      stbtt_GetGlyphBitmapBox(&info_, glyph, scale, scale, &x0, &y0, &x1, &y1);
      const int w = x1 - x0, h = y1 - y0;
      if (w <= 0 || h <= 0) return;
      std::vector<unsigned char> coverage(size_t(w) * h);
      stbtt_MakeGlyphBitmap(&info_, coverage.data(), w, h, w, scale, scale, glyph);
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
          img.blend(x + penX + x0 + i, y + y0 + j, colour, coverage[size_t(j) * w + i] / 255.0);
    });
  }

 private:
  template <typename F>
  void forEachGlyph(const std::string& text, float scale, F&& f) const {
    double pen = 0;
    int previous = 0;
    for (unsigned char ch : text) {
      const int glyph = stbtt_FindGlyphIndex(&info_, ch);
      if (previous) pen += scale * stbtt_GetGlyphKernAdvance(&info_, previous, glyph);
      f(glyph, int(std::lround(pen)));
      int advance, bearing;
      stbtt_GetGlyphHMetrics(&info_, glyph, &advance, &bearing);
      pen += scale * advance;
      previous = glyph;
    }
  }

  std::vector<unsigned char> data_;
  stbtt_fontinfo info_{};
};

constexpr int kCellRows = 13;  // pitch of the selector's cells, dividing line included
constexpr int kBandRows = 53;
const char* const kWaveformLabels[4] = {"Sin", "Rect", "Tri", "Exp"};

// Sizes of the control bitmaps drawn here, px.
constexpr int kLongTrackWidth = 468, kLongTrackHeight = 11;
constexpr int kPhaseTrackWidth = 62, kPhaseTrackHeight = 47;
constexpr int kSwitchWidth = 34;
constexpr int kDryWetTrackWidth = 11, kDryWetTrackHeight = 149;

// Where the editor puts its controls of one kind (px of the panel): the
// editor's own table, with the sizes drawn here.
std::vector<Rect> placed(editorlayout::Kind kind, int width, int height) {
  std::vector<Rect> rects;
  for (const editorlayout::Row& row : editorlayout::kRows)
    if (row.kind == kind) rects.push_back({row.left, row.top, row.left + width, row.top + height});
  return rects;
}
const std::vector<Rect> kLongSliders = placed(editorlayout::Kind::kLfoSlider, kLongTrackWidth, kLongTrackHeight);
const std::vector<Rect> kPhaseSliders = placed(editorlayout::Kind::kPhaseSlider, kPhaseTrackWidth, kPhaseTrackHeight);
const std::vector<Rect> kSwitches = placed(editorlayout::Kind::kWaveformSwitch, kSwitchWidth, kBandRows);
const Rect kDryWetSlider = placed(editorlayout::Kind::kDryWetSlider, kDryWetTrackWidth, kDryWetTrackHeight).at(0);
const std::vector<Rect> kReadouts =
    placed(editorlayout::Kind::kReadOut, editorlayout::kReadOutWidth, editorlayout::kReadOutHeight);
constexpr double kLabelEmPx = 11;
constexpr double kTitleEmPx = 13;

struct Fonts {
  Font regular, bold;
};

Image track(int width, int height) {
  Image img(width, height, kRed);
  img.outline({0, 0, width, height}, kBlack);
  return img;
}

Image handle() {
  Image img(11, 11, kNearWhite);
  img.outline({0, 0, 11, 11}, kBlack);
  return img;
}

Image phaseHandle() {
  Image img(11, 47, kWhite);
  img.fill({0, 18, 11, 29}, kNearWhite);
  img.outline({0, 18, 11, 29}, kNearBlack);
  return img;
}

// One band of the selector strip into img at row top; `chosen` is the
// highlighted label, -1 for none.
void drawSwitchBand(Image& img, int top, int chosen, const Font& font) {
  const int width = img.width();
  img.fill({0, top, width, top + kBandRows}, kRed);
  img.outline({0, top, width, top + kBandRows}, kBlack);
  std::string all;
  for (const char* label : kWaveformLabels) all += label;
  const Rect ink = font.inkBox(all, kLabelEmPx);
  const int inner = kCellRows - 1;
  const int baseline = (inner - (ink.bottom - ink.top)) / 2 - ink.top;
  for (int cell = 0; cell < 4; ++cell) {
    const int cellTop = top + cell * kCellRows;
    img.fill({0, cellTop, width, cellTop + 1}, kBlack);
    const bool lit = cell == chosen;
    if (lit) img.fill({1, cellTop + 1, width - 1, cellTop + kCellRows}, kBlack);
    const Rect box = font.inkBox(kWaveformLabels[cell], kLabelEmPx);
    const int x = (width - (box.right - box.left)) / 2 - box.left;
    font.draw(img, kWaveformLabels[cell], kLabelEmPx, x, cellTop + 1 + baseline, lit ? kWhite : kBlack);
  }
}

Image switchStrip(const Font& font) {
  Image img(kSwitchWidth, editorlayout::kWaveformPositions * kBandRows, kRed);
  for (int band = 0; band < editorlayout::kWaveformPositions; ++band) drawSwitchBand(img, band * kBandRows, band, font);
  return img;
}

// One period of a sine as a round-capped stroke, by 8 x 8 supersampling.
Image phaseTrack() {
  constexpr int kWidth = kPhaseTrackWidth, kHeight = kPhaseTrackHeight;
  constexpr double kLeft = 2.5, kRight = 59.5, kCentre = 23.5, kAmplitude = 17;  // px
  constexpr double kHalfStroke = 1.5;                                          // px
  constexpr int kPoints = 400, kSub = 8;
  std::vector<double> xs(kPoints + 1), ys(kPoints + 1);
  for (int i = 0; i <= kPoints; ++i) {
    const double t = double(i) / kPoints;
    xs[i] = kLeft + t * (kRight - kLeft);
    ys[i] = kCentre - kAmplitude * std::sin(2 * M_PI * t);
  }
  auto near = [&](double px, double py) {
    for (int i = 0; i < kPoints; ++i) {
      const double dx = xs[i + 1] - xs[i], dy = ys[i + 1] - ys[i];
      double t = ((px - xs[i]) * dx + (py - ys[i]) * dy) / (dx * dx + dy * dy);
      t = std::fmin(1, std::fmax(0, t));
      const double ex = xs[i] + t * dx - px, ey = ys[i] + t * dy - py;
      if (ex * ex + ey * ey <= kHalfStroke * kHalfStroke) return true;
    }
    return false;
  };
  Image img(kWidth, kHeight, kRed);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      int hits = 0;
      for (int j = 0; j < kSub; ++j)
        for (int i = 0; i < kSub; ++i) hits += near(x + (i + 0.5) / kSub, y + (j + 0.5) / kSub);
      img.blend(x, y, kBlack, double(hits) / (kSub * kSub));
    }
  return img;
}

struct Skin {
  Image longTrack, handle, phaseTrack, background, dryWetTrack, switchStrip, phaseHandle;
};

Image background(const Skin& s, const Fonts& fonts) {
  Image img(editorlayout::kPanelWidth, editorlayout::kPanelHeight, kWhite);
  img.fill({7, 10, 686, 34}, kBlack);
  const Rect ink = fonts.regular.inkBox("harvelt orbivane", kTitleEmPx);
  const int baseline = 10 + (24 - (ink.bottom - ink.top)) / 2 - ink.top;
  fonts.regular.draw(img, "harvelt orbivane", kTitleEmPx, 15 - ink.left, baseline, kWhite);
  img.fill({7, 41, 687, 242}, kRed);
  for (const Rect& r : kLongSliders) img.blit(s.longTrack, r.left, r.top);
  for (const Rect& r : kPhaseSliders) img.blit(s.phaseTrack, r.left, r.top);
  for (const Rect& r : kSwitches) {
    Image labels(kSwitchWidth, kBandRows, kRed);
    drawSwitchBand(labels, 0, -1, fonts.bold);
    img.blit(labels, r.left, r.top);
  }
  img.blit(s.dryWetTrack, kDryWetSlider.left, kDryWetSlider.top);
  for (const Rect& r : kReadouts) img.fill(r, kBlack);
  return img;
}

// The panel as a fresh instance opens it: default values, Sin chosen. The
// background already holds the tracks.
Image openPanel(const Skin& s, const Fonts& fonts) {
  Image img = s.background;
  const int longHandleX[6] = {41, 182, 59, 137, 123, 91};  // px right of the track's left edge
  const Rgb magenta{255, 0, 255};
  for (int i = 0; i < 6; ++i)
    img.blit(s.handle, kLongSliders[i].left + longHandleX[i], kLongSliders[i].top, 0, 0, -1, -1, &magenta);
  for (const Rect& r : kPhaseSliders) img.blit(s.phaseHandle, r.left, r.top, 0, 0, -1, -1, &kWhite);
  for (const Rect& r : kSwitches) img.blit(s.switchStrip, r.left, r.top, 0, 0, kSwitchWidth, kBandRows);
  img.blit(s.handle, kDryWetSlider.left, kDryWetSlider.top, 0, 0, -1, -1, &magenta);
  const char* texts[7] = {"0.46", "0.40", "0.66", "0.30", "1.36", "0.20", "1.00"};
  for (int i = 0; i < 7; ++i) {
    const Rect r = kReadouts[i];
    const Rect ink = fonts.regular.inkBox(texts[i], 12);
    const int x = r.left + (r.right - r.left - (ink.right - ink.left)) / 2 - ink.left;
    const int y = r.top + (r.bottom - r.top - (ink.bottom - ink.top)) / 2 - ink.top;
    fonts.regular.draw(img, texts[i], 12, x, y, kWhite);
  }
  return img;
}

// The six control bitmaps side by side on grey, enlarged for inspection.
Image controlSheet(const Skin& s) {
  constexpr int kScale = 3, kGap = 8;  // px
  const Image* parts[6] = {&s.switchStrip, &s.phaseTrack, &s.phaseHandle, &s.handle, &s.dryWetTrack, &s.longTrack};
  int width = kGap, height = 0;
  for (int i = 0; i < 5; ++i) {
    width += parts[i]->width() * kScale + kGap;
    height = std::max(height, parts[i]->height() * kScale);
  }
  width = std::max(width, parts[5]->width() * 2 + 2 * kGap);
  Image sheet(width, kGap + height + kGap + parts[5]->height() * 2 + kGap, {128, 128, 128});
  auto place = [&sheet](const Image& part, int scale, int x0, int y0) {
    for (int y = 0; y < part.height() * scale; ++y)
      for (int x = 0; x < part.width() * scale; ++x) sheet.set(x0 + x, y0 + y, part.at(x / scale, y / scale));
  };
  int x = kGap;
  for (int i = 0; i < 5; ++i) {
    place(*parts[i], kScale, x, kGap);
    x += parts[i]->width() * kScale + kGap;
  }
  place(*parts[5], 2, kGap, kGap + height + kGap);
  return sheet;
}

std::vector<uint8_t> encodeBmp(const Image& img) {
  const uint32_t stride = (uint32_t(img.width()) * 3 + 3) & ~3u;
  const uint32_t pixelBytes = stride * img.height();
  const uint32_t offset = 14 + 40;
  std::vector<uint8_t> out;
  auto u16 = [&out](uint32_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); };
  auto u32 = [&out](uint32_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); };
  out.insert(out.end(), {'B', 'M'});
  u32(offset + pixelBytes);
  u32(0);
  u32(offset);
  u32(40);
  u32(uint32_t(img.width()));
  u32(uint32_t(img.height()));  // positive: rows stored bottom-up
  u16(1);
  u16(24);
  u32(0);  // no compression
  u32(pixelBytes);
  u32(2835);  // 72 dpi in pixels per metre
  u32(2835);
  u32(0);
  u32(0);
  for (int y = img.height() - 1; y >= 0; --y) {
    for (int x = 0; x < img.width(); ++x) {
      const Rgb c = img.at(x, y);
      out.insert(out.end(), {c.b, c.g, c.r});
    }
    out.resize(out.size() + (stride - uint32_t(img.width()) * 3), 0);
  }
  return out;
}

std::vector<uint8_t> encodePng(const Image& img) {
  std::vector<uint8_t> out;
  const std::vector<uint8_t> rgb = img.rgbBytes();
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, img.width(), img.height(), 3, rgb.data(), img.width() * 3);
  if (out.empty()) throw std::runtime_error("PNG encoding failed");
  return out;
}

void writeWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string reason;
  if (!files::replaceFile(path, bytes.data(), bytes.size(), &reason))
    throw std::runtime_error("cannot write " + path + ": " + reason);
}

// The Plus editor's control bitmaps at each of its sizes, from its layout
// table and its theme (docs/design.md): tracks, the handle and the selector
// strips. Every 1 px line of the 100 % skin is round(percent / 100) px thick.
namespace plusskin {

using pluslayout::scaled;

Rgb rgb(const plustheme::Rgb& c) { return Rgb{c.r, c.g, c.b}; }

int lineWidth(int percent) { return scaled(1, percent); }

// The panel's colour with a groove along the middle: the well, edged.
Image track(const pluslayout::Box& box, int percent) {
  const pluslayout::Box b = scaled(box, percent);
  Image img(b.width, b.height, rgb(plustheme::kPanel));
  const int top = scaled(pluslayout::kGrooveTop, percent);
  const int bottom = top + scaled(pluslayout::kGrooveHeight, percent);
  img.fill({0, top, b.width, bottom}, rgb(plustheme::kPanelEdge));
  const int line = lineWidth(percent);
  img.fill({line, top + line, b.width - line, bottom - line}, rgb(plustheme::kWell));
  return img;
}

// A disc in the handles' colour with a dark rim, its edge blended into the
// panel's colour (it always sits on a panel); the corners are the key.
Image handle(int percent) {
  const pluslayout::Box b = scaled(pluslayout::kHandle, percent);
  Image img(b.width, b.height, rgb(plustheme::kKey));
  const double cx = b.width / 2.0, cy = b.height / 2.0, radius = b.width / 2.0;
  const double rim = lineWidth(percent);
  const int samples = 4;  // per axis, per pixel
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      int inside = 0, inner = 0;
      for (int j = 0; j < samples; ++j)
        for (int i = 0; i < samples; ++i) {
          const double dx = x + (i + 0.5) / samples - cx, dy = y + (j + 0.5) / samples - cy;
          const double d = std::sqrt(dx * dx + dy * dy);
          if (d <= radius) ++inside;
          if (d <= radius - rim) ++inner;
        }
      if (inside == 0) continue;
      img.set(x, y, rgb(plustheme::kPanel));
      img.blend(x, y, rgb(plustheme::kWell), double(inside) / (samples * samples));
      img.blend(x, y, rgb(plustheme::kLit), double(inner) / (samples * samples));
    }
  return img;
}

// A selector's colours: unlit cells in the cell colour with dim text, the
// lit one in `lit` with dark text; the panel's edge colour between them.
struct StripColours {
  Rgb cell, text, litCell, litText, line;
};
StripColours stripColours(const plustheme::Rgb& lit) {
  return {rgb(plustheme::kCell), rgb(plustheme::kTextDim), rgb(lit), rgb(plustheme::kTextOnLit),
          rgb(plustheme::kPanelEdge)};
}

// Draws label centred in cell.
void drawCell(Image& img, Rect cell, const char* label, bool lit, const StripColours& colours, const Font& font,
              int percent) {
  img.fill(cell, lit ? colours.litCell : colours.cell);
  const double em = pluslayout::scaledEm(pluslayout::kSwitchEm, percent);
  const Rect box = font.inkBox(label, em);
  const Rect capitals = font.inkBox("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", em);
  const int x = cell.left + (cell.right - cell.left - (box.right - box.left)) / 2 - box.left;
  // Every label on the same baseline: centred by the capitals' height.
  const int y = cell.top + (cell.bottom - cell.top - (capitals.bottom - capitals.top) + 1) / 2 - capitals.top;
  font.draw(img, label, em, x, y, lit ? colours.litText : colours.text);
}

// A selector strip: one image per choice, stacked; image k lights label k.
// Vertical selectors stack their cells in the image, horizontal ones set them side by side.
Image strip(const pluslayout::Box& box, const std::vector<std::string>& labels, bool vertical,
            const StripColours& colours, const Font& font, int percent) {
  const pluslayout::Box b = scaled(box, percent);
  const int n = static_cast<int>(labels.size());
  const int line = lineWidth(percent);
  Image img(b.width, b.height * n, colours.cell);
  for (int image = 0; image < n; ++image) {
    const int top = image * b.height;
    const int extent = vertical ? b.height : b.width;
    for (int cell = 0; cell < n; ++cell) {
      // Cells split the inside evenly; a line of the outline's width between them.
      const int from = line + static_cast<int>(std::lround(double(cell) * (extent - line) / n));
      const int to = line + static_cast<int>(std::lround(double(cell + 1) * (extent - line) / n)) - line;
      const Rect r = vertical ? Rect{line, top + from, b.width - line, top + to}
                              : Rect{from, top + line, to, top + b.height - line};
      drawCell(img, r, labels[size_t(cell)].c_str(), cell == image, colours, font, percent);
    }
    for (int i = 0; i < line; ++i) img.outline({i, top + i, b.width - i, top + b.height - i}, colours.line);
    for (int cell = 1; cell < n; ++cell) {
      const int at = line + static_cast<int>(std::lround(double(cell) * (extent - line) / n)) - line;
      img.fill(vertical ? Rect{0, top + at, b.width, top + at + line} : Rect{at, top, at + line, top + b.height},
               colours.line);
    }
  }
  return img;
}

void write(const std::string& dir, const Font& bold) {
  using namespace pluslayout;
  const std::vector<std::string> waveforms(std::begin(pluslayout::kWaveformLabels), std::end(pluslayout::kWaveformLabels));
  const std::vector<std::string> laws(std::begin(kPanLawNames), std::end(kPanLawNames));
  const std::vector<std::string> inputs(std::begin(kInputModeNames), std::end(kInputModeNames));
  const std::vector<std::string> sizes(std::begin(kSizeLabels), std::end(kSizeLabels));
  const std::vector<std::string> pages(std::begin(kPageLabels), std::end(kPageLabels));
  const std::vector<std::string> bassModes(std::begin(kBassModeNames), std::end(kBassModeNames));
  const std::vector<std::string> panModes(std::begin(kPanModeNames), std::end(kPanModeNames));
  const char* const names[kNumPieces] = {"lfo_track",      "handle",       "waveform_switch_1",
                                         "waveform_switch_2", "waveform_switch_3", "global_track",
                                         "pan_law_switch", "input_switch", "size_switch",
                                         "page_switch",    "bass_mode_switch", "pan_mode_switch"};
  const StripColours output = stripColours(plustheme::kOutputAccent);
  for (int si = 0; si < kNumScales; ++si) {
    const int p = kScalePercent[si];
    const Image pieces[kNumPieces] = {track(kLfoTrack, p),
                                      handle(p),
                                      strip(kWaveformSwitch, waveforms, false, stripColours(plustheme::kLfoAccent[0]), bold, p),
                                      strip(kWaveformSwitch, waveforms, false, stripColours(plustheme::kLfoAccent[1]), bold, p),
                                      strip(kWaveformSwitch, waveforms, false, stripColours(plustheme::kLfoAccent[2]), bold, p),
                                      track(kGlobalTrack, p),
                                      strip(kPanLawSwitch, laws, true, output, bold, p),
                                      strip(kInputSwitch, inputs, false, output, bold, p),
                                      strip(kSizeSwitch, sizes, false, output, bold, p),
                                      strip(kPageSwitch, pages, false, output, bold, p),
                                      strip(kBassModeSwitch, bassModes, false, output, bold, p),
                                      strip(kPanModeSwitch, panModes, true, output, bold, p)};
    for (int piece = 0; piece < kNumPieces; ++piece) {
      const std::string name = std::to_string(bitmapId(si, static_cast<Piece>(piece))) + "_" + names[piece] + "_" +
                               std::to_string(p) + ".bmp";
      writeWhole(dir + "/" + name, encodeBmp(pieces[piece]));
    }
  }
}

}  // namespace plusskin

int run(int argc, char** argv) {
  std::string fontDir = ORBIVANE_FONT_DIR;
  std::vector<std::string> dirs;
  std::string plusDir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--fonts") {
      if (++i == argc) throw std::runtime_error("--fonts needs a directory");
      fontDir = argv[i];
    } else if (arg == "--plus") {
      if (++i == argc) throw std::runtime_error("--plus needs a directory");
      plusDir = argv[i];
    } else if (!arg.empty() && arg[0] == '-') {
      throw std::runtime_error("unknown option " + arg);
    } else {
      dirs.push_back(arg);
    }
  }
  if (dirs.empty() || dirs.size() > 2)
    throw std::runtime_error("usage: orbivane-draw-skin [--fonts DIR] [--plus PLUS_BITMAP_DIR] BITMAP_DIR [PREVIEW_DIR]");

  const Fonts fonts{Font(fontDir + "/LiberationSans-Regular.ttf"), Font(fontDir + "/LiberationSans-Bold.ttf")};
  Skin s{track(kLongTrackWidth, kLongTrackHeight), handle(), phaseTrack(), Image(1, 1, kWhite),
         track(kDryWetTrackWidth, kDryWetTrackHeight), switchStrip(fonts.bold),
         phaseHandle()};
  s.background = background(s, fonts);

  using namespace editorlayout::skin;
  const auto image = [&s](SkinBitmap id) -> const Image& {
    switch (id) {
      case kTrackBitmap: return s.longTrack;
      case kHandleBitmap: return s.handle;
      case kPhaseTrackBitmap: return s.phaseTrack;
      case kBackgroundBitmap: return s.background;
      case kDryWetTrackBitmap: return s.dryWetTrack;
      case kSwitchBitmap: return s.switchStrip;
      case kPhaseHandleBitmap: return s.phaseHandle;
    }
    throw std::logic_error("a skin bitmap without an image");
  };
  for (const SkinBitmapFile& b : kSkinBitmapFiles) writeWhole(dirs[0] + "/" + b.file, encodeBmp(image(b.id)));
  if (dirs.size() == 2) {
    writeWhole(dirs[1] + "/background.png", encodePng(s.background));
    writeWhole(dirs[1] + "/panel.png", encodePng(openPanel(s, fonts)));
    writeWhole(dirs[1] + "/controls.png", encodePng(controlSheet(s)));
  }
  if (!plusDir.empty()) plusskin::write(plusDir, fonts.bold);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orbivane-draw-skin: %s\n", e.what());
    return 1;
  }
}
