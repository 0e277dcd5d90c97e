// orbivane-fastpath-verify: runs the fast pan path beside the reference path on
// random blocks (10^9 frames by default, on every core) for each waveform mix
// in turn, and counts frames whose bits differ and the fallbacks the fast path
// took; with --sine-error it measures the vector sine's and the platform
// sine's errors against a quadruple-precision sine instead, beside the bounds
// the fast path assumes, and with --shape-error the Rectangle, Triangle and
// Exponential shapes' errors against their forms in quadruple precision,
// beside their proved bounds.
#include <quadmath.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "fast_pan_verify.h"
#include "scenarios.h"
#include "sine_variants.h"
#include "vector_sine.h"

namespace {

// Settings for one run, read by all workers and not changed once they start. The two lists start
// empty: main fills mixes before parsing, so that --waveforms can replace the full set, and isas
// after parsing, when none was named.
struct Options {
  uint64_t frames = 1000000000;
  uint64_t seed = 1;
  // hardware_concurrency may answer 0 when the count is unknown; at least one thread is needed
  // because the work is divided by this number.
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<FastIsa> isas;
  bool random = true;
  // Used only while random is false.
  fastpath::Scenario scenario = fastpath::Scenario::kEarly;
  bool sineError = false;
  bool shapeError = false;
  uint64_t angles = 100000000;
  // Indices into fastpath::kWaveformMixes; kAnyMix picks each block's waveforms at random.
  std::vector<int> mixes;
};

constexpr int kMixCount = sizeof(fastpath::kWaveformMixes) / sizeof(fastpath::kWaveformMixes[0]);
// One past the last table index, so loops up to and including it cover "any" as well. It must not
// be used to index the table itself.
constexpr int kAnyMix = kMixCount;

const char* mixName(int mix) { return mix == kAnyMix ? "any" : fastpath::kWaveformMixes[mix].name; }

const char* kUsage =
    "usage: orbivane-fastpath-verify [--frames N] [--seed N] [--threads N] [--isa sse2|avx2]\n"
    "                                [--scenario random|early|late|cancelling]\n"
    "                                [--waveforms sine|rectangle|triangle|exponential|rect+tri+exp|sine+tri+exp|sine+exp+exp|any]\n"
    "       orbivane-fastpath-verify --sine-error [--angles N] [--seed N] [--threads N]\n"
    "       orbivane-fastpath-verify --shape-error [--angles N] [--seed N] [--threads N]\n"
    "The frame count is per waveform mix; without --waveforms every mix is run in turn.\n";

// Parses through a double, so "1e9" works as well as "1000000000". Whole numbers up to the 1e15
// limit are exact in a double. The negated range test also turns away NaN, and *value is untouched
// on failure.
bool parseCount(const char* text, uint64_t* value) {
  char* end = nullptr;
  const double parsed = std::strtod(text, &end);
  if (end == text || *end || !(parsed >= 1.0 && parsed <= 1e15) || parsed != std::floor(parsed)) return false;
  *value = static_cast<uint64_t>(parsed);
  return true;
}

// The result is always false, so that the parser can report and give up in one return statement.
bool fail(const std::string& problem) {
  std::fprintf(stderr, "orbivane-fastpath-verify: %s\n", problem.c_str());
  return false;
}

// One line naming the problem and false when the arguments are wrong.
bool parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--sine-error" || arg == "--shape-error") {
      (arg == "--sine-error" ? o->sineError : o->shapeError) = true;
      continue;
    }
    const bool counted = arg == "--frames" || arg == "--angles" || arg == "--seed" || arg == "--threads";
    if (!counted && arg != "--isa" && arg != "--scenario" && arg != "--waveforms")
      return fail("'" + arg + "' is not an option");
    if (i + 1 == argc) return fail("'" + arg + "' needs a value");
    const std::string value = argv[++i];
    uint64_t count = 0;
    if (counted) {
      if (!parseCount(value.c_str(), &count) || (arg == "--threads" && count > 1024))
        return fail(arg + " wants a whole number of at least 1, not '" + value + "'");
      if (arg == "--frames") o->frames = count;
      if (arg == "--angles") o->angles = count;
      if (arg == "--seed") o->seed = count;
      if (arg == "--threads") o->threads = static_cast<unsigned>(count);
    } else if (arg == "--waveforms") {
      o->mixes.clear();
      // The inclusive bound lets "any" match too. A repeated --waveforms replaces the earlier
      // choice, and a name that matches nothing leaves the list empty for the test below.
      for (int mix = 0; mix <= kAnyMix; ++mix)
        if (value == mixName(mix)) o->mixes = {mix};
      if (o->mixes.empty()) return fail("unknown waveform mix '" + value + "'");
    } else if (arg == "--isa") {
      if (value != "sse2" && value != "avx2") return fail("--isa is sse2 or avx2, not '" + value + "'");
      o->isas = {value == "avx2" ? FastIsa::kAvx2 : FastIsa::kSse2};
    } else {
      // Any named scenario switches random off, and "random" switches it back on, so the last
      // --scenario given decides.
      o->random = value == "random";
      if (value == "early")
        o->scenario = fastpath::Scenario::kEarly;
      else if (value == "late")
        o->scenario = fastpath::Scenario::kLate;
      else if (value == "cancelling")
        o->scenario = fastpath::Scenario::kCancelling;
      else if (!o->random)
        return fail("unknown scenario '" + value + "'");
    }
  }
  return true;
}

// Comparing bits is stricter than comparing floats: 0.0 and -0.0 differ, while two NaNs with the
// same bits agree. memcpy reads them without breaking the aliasing rules.
uint32_t bitsOf(float x) {
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof(bits));
  return bits;
}

// The result of one worker. Each thread writes only its own, so no lock is needed, and the totals
// are added up after the join.
struct Share {
  FastPathStats stats;
  uint64_t mismatches = 0;
  std::string firstMismatch;
};

// Checks blocks until the share's frames are used up. Each block draws its settings, input and old
// output from one seeded generator, runs through the reference and the fast path from equal
// starting buffers, and is then compared frame by frame.
void verifyShare(const Options& o, FastIsa isa, int mix, uint64_t frames, uint64_t seed, Share* share) {
  fastpath::Random random(seed);
  std::vector<float> inL, inR, oldL, oldR, refL, refR, fastL, fastR;
  for (uint64_t done = 0; done < frames;) {
    float rate = fastpath::kRate;
    fastpath::Waveforms waveforms = mix == kAnyMix ? fastpath::kSines : fastpath::kWaveformMixes[mix].waveforms;
    // Draws 0, 1/3, 2/3 or 1 for each waveform value.
    if (mix == kAnyMix)
      for (float& w : waveforms.value) w = static_cast<float>(random.next() % 4) / 3.0f;
    // Only random blocks are handed the rate to change; a named scenario keeps kRate.
    const fastpath::ScenarioBlock b = o.random ? fastpath::randomBlock(random, &rate, waveforms)
                                               : fastpath::scenarioBlock(o.scenario, random, waveforms);
    // Random blocks ask for 1 to 1024 frames, and the minimum trims the last one so that the share
    // ends exactly on its count.
    const int count = static_cast<int>(
        std::min<uint64_t>(frames - done, o.random ? 1 + random.next() % 1024 : fastpath::kBlockFrames));
    const bool replacing = random.next() % 2, inPlace = random.next() % 4 == 0;
    for (auto* channel : {&inL, &inR, &oldL, &oldR}) {
      channel->resize(count);
      for (float& x : *channel) x = random.sample();
    }
    // In place, the output buffer doubles as the input and so must start with the input samples.
    // Otherwise it starts with old output, which an accumulating block adds to. The fast buffers
    // are copied before either path runs.
    refL = inPlace ? inL : oldL;
    refR = inPlace ? inR : oldR;
    fastL = refL;
    fastR = refR;
    // Each path advances its own counter from the same start, so that the final counts can be
    // compared as well.
    int32_t refCounter = b.start, fastCounter = b.start;
    const std::atomic<float> liveRate{rate}, liveDryWet{b.dryWet};
    // The block holds raw pointers into these vectors and locals, so none of the vectors may be
    // resized until both paths have run.
    auto panBlock = [&](std::vector<float>& outL, std::vector<float>& outR, int32_t* counter) {
      return PanBlock{inPlace ? outL.data() : inL.data(),
                      inPlace ? outR.data() : inR.data(),
                      outL.data(),
                      outR.data(),
                      count,
                      replacing,
                      counter,
                      &liveRate,
                      &liveDryWet};
    };
    const PanBlock reference = panBlock(refL, refR, &refCounter);
    const PanBlock fast = panBlock(fastL, fastR, &fastCounter);
    processBlockReference(b.settings, reference);
    processBlockFast(b.settings, fast, isa, &share->stats);
    for (int i = 0; i < count; ++i) {
      if (bitsOf(refL[i]) == bitsOf(fastL[i]) && bitsOf(refR[i]) == bitsOf(fastR[i])) continue;
      // Every differing frame is counted, but only the share's first one is described.
      if (share->mismatches++ == 0) {
        char text[256];
        // The sample number is added as unsigned so that it wraps instead of overflowing a signed
        // int: start 2147483647 with i = 1 prints -2147483648.
        std::snprintf(text, sizeof(text),
                      "n %" PRId32 ", rate %.9g Hz, amount %.9g, %s: %.9g %.9g, reference %.9g %.9g",
                      static_cast<int32_t>(static_cast<uint32_t>(b.start) + static_cast<uint32_t>(i)), rate, b.dryWet,
                      replacing ? "replacing" : "accumulating", fastL[i], fastR[i], refL[i], refR[i]);
        share->firstMismatch = text;
      }
    }
    // A differing counter adds one mismatch even when all samples agree, since it would put the
    // next block out of step.
    if (refCounter != fastCounter && share->mismatches++ == 0) share->firstMismatch = "sample counts differ";
    done += static_cast<uint64_t>(count);
  }
}

// An empty whole gives 0 instead of a division by zero; 5 of 2,000,000 gives 2.5.
double perMillion(uint64_t part, uint64_t whole) {
  return whole ? 1e6 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// Runs each mix on each instruction set with a fresh set of workers and prints one report per
// pair. A mismatch does not stop the later pairs, but it makes the result 1, which main returns as
// the exit status.
int verify(const Options& o) {
  bool clean = true;
  for (int mix : o.mixes)
    for (FastIsa isa : o.isas) {
      std::vector<Share> shares(o.threads);
      std::vector<std::thread> workers;
      for (unsigned w = 0; w < o.threads; ++w) {
        // The first workers take the remainder, one frame each: 10 frames on 4 threads are split
        // 3, 3, 2, 2.
        const uint64_t frames = o.frames / o.threads + (w < o.frames % o.threads);
        // Neighbouring --seed values start 1000003 apart, more than the 1024 threads the option
        // allows, so their workers do not share seeds. The pointer stays valid because shares is
        // sized beforehand and not resized.
        workers.emplace_back(verifyShare, std::cref(o), isa, mix, frames, o.seed * 1000003u + w, &shares[w]);
      }
      Share total;
      for (unsigned w = 0; w < o.threads; ++w) {
        // A share may be read only after its worker has been joined.
        workers[w].join();
        const Share& s = shares[w];
        total.stats.frames += s.stats.frames;
        total.stats.positionsChecked += s.stats.positionsChecked;
        total.stats.referencePositions += s.stats.referencePositions;
        total.stats.referenceFrames += s.stats.referenceFrames;
        // This must come before the sum below: a total still at zero means that no earlier worker
        // had a mismatch, so its text is the one to keep.
        if (s.mismatches && !total.mismatches) total.firstMismatch = s.firstMismatch;
        total.mismatches += s.mismatches;
      }
      const FastPathStats& st = total.stats;
      std::printf("%s, %s: %" PRIu64 " frames, %" PRIu64 " differing from the reference\n",
                  isa == FastIsa::kAvx2 ? "avx2" : "sse2", mixName(mix), st.frames, total.mismatches);
      std::printf("  pan position left between two floats: %" PRIu64 " frames (%.3f per million)\n",
                  st.positionsChecked, perMillion(st.positionsChecked, st.frames));
      std::printf("  pan position from the reference (angle beyond range): %" PRIu64 " (%.3f per million)\n",
                  st.referencePositions, perMillion(st.referencePositions, st.frames));
      std::printf("  frames computed by the reference: %" PRIu64 " (%.3f per million)\n", st.referenceFrames,
                  perMillion(st.referenceFrames, st.frames));
      if (total.mismatches) {
        std::printf("  first difference: %s\n", total.firstMismatch.c_str());
        clean = false;
      }
    }
  return clean ? 0 : 1;
}

// Angles spread over every binade of the fast range, a quarter of them next
// to a multiple of pi, where the platform's reduction loses most.
constexpr int kBinades = 38;  // 2^-12 .. 2^26 rad
constexpr double kPiRad = 3.14159265358979323846;

// Running maxima, used both by each worker and for the merged result. They start at zero, so a
// binade without samples stays at zero.
struct SineErrors {
  double vector[2][kBinades] = {};  // sse2, avx2: max |error|
  double platform[kBinades] = {};
  double platformPerRadian = 0.0;  // max |error| / |x| for |x| >= 2^16, where the reduction's error shows
  double platformExcess = 0.0;     // max error / assumed bound
};

// Picks the binade first and the angle within it second, so that small angles are sampled as often
// as large ones; a uniform draw would fall almost wholly in the top binades.
void measureShare(uint64_t angles, uint64_t seed, bool avx2, SineErrors* e) {
  fastpath::Random random(seed);
  for (uint64_t i = 0; i < angles; ++i) {
    const int binade = static_cast<int>(random.next() % kBinades);
    double x = std::ldexp(1.0 + random.unit(), binade - 12);
    // The error stays filed under the binade first drawn, even if this moves x out of it: a small
    // x rounds to the zero multiple and lands near 0.
    if (random.next() % 4 == 0) x = std::nearbyint(x / kPiRad) * kPiRad + std::ldexp(random.sample(), -20);
    if (random.next() % 2) x = -x;
    // Skipped angles still use up a turn of the loop. The negated form would skip a NaN too.
    if (!(std::fabs(x) <= kVectorSineRange)) continue;
    const __float128 exact = sinq(static_cast<__float128>(x));
    // The difference is taken in quadruple precision and narrowed afterwards; rounding the exact
    // sine to double first would hide errors below a double's spacing.
    const double platform = std::fabs(static_cast<double>(static_cast<__float128>(std::sin(x)) - exact));
    const double sse2 = std::fabs(static_cast<double>(static_cast<__float128>(vectorSineSse2(x)) - exact));
    e->vector[0][binade] = std::max(e->vector[0][binade], sse2);
    // The AVX2 version may run only where the processor has it, or the program would stop on an
    // illegal instruction.
    if (avx2) {
      const double fma = std::fabs(static_cast<double>(static_cast<__float128>(vectorSineAvx2(x)) - exact));
      e->vector[1][binade] = std::max(e->vector[1][binade], fma);
    }
    e->platform[binade] = std::max(e->platform[binade], platform);
    if (std::fabs(x) >= 65536.0) e->platformPerRadian = std::max(e->platformPerRadian, platform / std::fabs(x));
    e->platformExcess = std::max(e->platformExcess, platform / platformSineErrorBound(x));
  }
}

// Gathers the workers' maxima into one table by binade, prints it as logarithms, and returns 0
// only if both the vector sine and the platform sine stay within the bounds.
int measureSines(const Options& o) {
  const bool avx2 = fastIsaSupported(FastIsa::kAvx2);
  std::vector<SineErrors> shares(o.threads);
  std::vector<std::thread> workers;
  for (unsigned w = 0; w < o.threads; ++w)
    workers.emplace_back(measureShare, o.angles / o.threads, o.seed * 1000003u + w, avx2, &shares[w]);
  SineErrors all;
  for (unsigned w = 0; w < o.threads; ++w) {
    workers[w].join();
    for (int b = 0; b < kBinades; ++b) {
      for (int v = 0; v < 2; ++v) all.vector[v][b] = std::max(all.vector[v][b], shares[w].vector[v][b]);
      all.platform[b] = std::max(all.platform[b], shares[w].platform[b]);
    }
    all.platformPerRadian = std::max(all.platformPerRadian, shares[w].platformPerRadian);
    all.platformExcess = std::max(all.platformExcess, shares[w].platformExcess);
  }
  double worstVector = 0.0;
  std::printf("max |error| as log2, against a quadruple-precision sine\n");
  std::printf("%-10s %10s %10s %10s\n", "|x| from", "sse2", avx2 ? "avx2" : "-", "platform");
  for (int b = 0; b < kBinades; ++b) {
    std::printf("2^%-8d %10.2f %10.2f %10.2f\n", b - 12, std::log2(all.vector[0][b]),
                avx2 ? std::log2(all.vector[1][b]) : 0.0, std::log2(all.platform[b]));
    // Without AVX2 its column is still zero and cannot raise the maximum.
    worstVector = std::max({worstVector, all.vector[0][b], all.vector[1][b]});
  }
  std::printf("vector sine: worst 2^%.2f, bound 2^%.0f\n", std::log2(worstVector), std::log2(kVectorSineError));
  std::printf("platform sine: worst 2^%.2f per rad beyond 2^16 rad; worst error / assumed bound %.3g\n",
              std::log2(all.platformPerRadian), all.platformExcess);
  return worstVector <= kVectorSineError && all.platformExcess <= 1.0 ? 0 : 1;
}

// Angles over every binade up to the reach of an LFO at 7.5 Hz after 2^31
// samples at 1 Hz, half of them next to a zero crossing or a peak; for the
// Rectangle a frequency from 0.01 to 7.5 Hz and an angle within its reach.
constexpr int kShapeBinades = 49;                               // 2^-12 .. 2^37 rad
// Phase in radians after 2^31 samples at a 1 Hz sample rate, for each hertz of the LFO: about
// 1.35e10. At 7.5 Hz that is about 1.01e11, between 2^36 and 2^37, hence the top binade.
constexpr double kReachPerHertz = 2147483648.0 * 2.0 * kPiRad;  // rad
// Proved bounds (see the note on the shapes), absolute.
constexpr double kShapeBounds[] = {2e-14, 1e-15, 1.25e-13};  // Rectangle, Triangle, Exponential

// The first index is 0 Rectangle, 1 Triangle, 2 Exponential, the order of kShapeBounds and of the
// printed names, not the values of the waveform constants.
struct ShapeErrors {
  double largest[3][kShapeBinades] = {};
};

// The exact shape of x (rad) in quadruple precision, from the distance r to the
// nearest zero crossing, which pi in 113 bits gives to about 1e-23 here.
__float128 exactShape(int waveform, double angle, float frequency) {
  // acosq gives pi to quadruple precision, where a double constant would spoil r at large angles.
  // The statics are set once, and the language makes that safe among the workers.
  static const __float128 pi = acosq(static_cast<__float128>(-1)), one = 1, two = 2, three = 3;
  const __float128 x = angle;
  const __float128 k = roundq(x / pi);
  const __float128 r = x - k * pi;  // |r| <= pi/2
  // An odd number of half turns flips the sign. For x = 4, k is 1, r about 0.858 and the sign -1,
  // which matches sin 4 = -sin 0.858.
  const __float128 sign = fmodq(fabsq(k), two) == 0 ? one : -one;
  // Linear from 0 at the crossing to 1 at pi/2; x = 4 gives about -0.546.
  if (waveform == kTriangle) return sign * r / (pi / 2);
  if (waveform == kExponential) {
    // The curve is (e^(3|s|) - 1) / (e^3 - 1) with the sign put back: s = 0.5 gives about 0.182.
    // expm1q keeps its precision where s is close to zero.
    const __float128 s = sign * sinq(r);
    return copysignq(expm1q(three * fabsq(s)) / expm1q(three), s);
  }
  // Half the width of the Rectangle's ramp, about 0.0707 rad at 7.5 Hz; beyond it the value is
  // clamped to 1 or -1. Dividing 3 by 1000 here avoids the rounding of a double 0.003.
  const __float128 h = pi * fabsq(static_cast<__float128>(frequency)) * three / 1000;
  return sign * fmaxq(-one, fminq(one, r / h));
}

void measureShapeShare(uint64_t angles, uint64_t seed, ShapeErrors* e) {
  fastpath::Random random(seed);
  for (uint64_t i = 0; i < angles; ++i) {
    const int shape = static_cast<int>(random.next() % 3);
    const int waveform = shape == 0 ? kRectangle : shape == 1 ? kTriangle : kExponential;
    // Only the Rectangle's form depends on the frequency; for the others it merely sets the reach
    // tested below.
    const float frequency = waveform == kRectangle ? 0.01f + 7.49f * random.unit() : 7.5f;
    const int binade = static_cast<int>(random.next() % kShapeBinades);
    double x = std::ldexp(1.0 + random.unit(), binade - 12);
    if (random.next() % 2) {
      // next to a multiple of pi/2, within an edge of the Rectangle's width
      const double quarter = std::nearbyint(x / (kPiRad / 2));
      // The factor 1.5 scales the offset past the ramp's half width, to about 0.106 rad against
      // 0.0707 at 7.5 Hz, so that samples can fall on the ramp, at its corner and on the flat
      // part.
      x = quarter * (kPiRad / 2) + random.sample() * (kPiRad * frequency * 0.003 * 1.5);
    }
    if (random.next() % 2) x = -x;
    // The limit follows the drawn frequency: at 0.01 Hz it is about 1.35e8 rad, so a Rectangle in
    // a high binade is often skipped.
    if (!(std::fabs(x) <= static_cast<double>(frequency) * kReachPerHertz)) continue;
    const double got = lfoShape(waveform, x, rectangleRampHalfWidth(frequency));
    const double error =
        std::fabs(static_cast<double>(static_cast<__float128>(got) - exactShape(waveform, x, frequency)));
    e->largest[shape][binade] = std::max(e->largest[shape][binade], error);
  }
}

int measureShapes(const Options& o) {
  std::vector<ShapeErrors> shares(o.threads);
  std::vector<std::thread> workers;
  for (unsigned w = 0; w < o.threads; ++w)
    workers.emplace_back(measureShapeShare, o.angles / o.threads, o.seed * 1000003u + w, &shares[w]);
  ShapeErrors all;
  for (unsigned w = 0; w < o.threads; ++w) {
    workers[w].join();
    for (int s = 0; s < 3; ++s)
      for (int b = 0; b < kShapeBinades; ++b) all.largest[s][b] = std::max(all.largest[s][b], shares[w].largest[s][b]);
  }
  std::printf("max |error| as log2, against the forms in quadruple precision\n");
  std::printf("%-10s %10s %10s %10s\n", "|x| from", "rectangle", "triangle", "exponential");
  double worst[3] = {};
  for (int b = 0; b < kShapeBinades; ++b) {
    std::printf("2^%-8d", b - 12);
    for (int s = 0; s < 3; ++s) {
      // The logarithm of zero is minus infinity, so a binade without any error prints -999
      // instead.
      std::printf(" %10.2f", all.largest[s][b] > 0.0 ? std::log2(all.largest[s][b]) : -999.0);
      worst[s] = std::max(worst[s], all.largest[s][b]);
    }
    std::printf("\n");
  }
  bool within = true;
  const char* names[] = {"rectangle", "triangle", "exponential"};
  for (int s = 0; s < 3; ++s) {
    std::printf("%s: worst %.3g, proved bound %.3g\n", names[s], worst[s], kShapeBounds[s]);
    // Accumulates without leaving the loop, so all three shapes are printed even after one exceeds
    // its bound.
    within &= worst[s] <= kShapeBounds[s];
  }
  return within ? 0 : 1;
}

}  // namespace

// Exit status 0 means agreement or errors within bounds, 1 a difference or an exceeded bound, and
// 2 wrong arguments or an instruction set this processor lacks. --help is recognised only as the
// sole argument.
int main(int argc, char** argv) {
  Options o;
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  for (int mix = 0; mix <= kAnyMix; ++mix) o.mixes.push_back(mix);
  if (!parse(argc, argv, &o)) return 2;
  if (o.isas.empty()) {
    o.isas = {FastIsa::kSse2};
    if (fastIsaSupported(FastIsa::kAvx2)) o.isas.push_back(FastIsa::kAvx2);
  } else if (!fastIsaSupported(o.isas[0])) {
    // --isa leaves exactly one entry in the list, so testing the first is enough.
    fail("this processor has no AVX2 and FMA");
    return 2;
  }
  // With both error options given, the shapes are measured and the sines are not.
  if (o.shapeError) return measureShapes(o);
  return o.sineError ? measureSines(o) : verify(o);
}
