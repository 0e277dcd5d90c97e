// orbivane-render plays the host's transport through the render: Orbivane
// Plus, loaded with --plugin, gives the file our host library gives at the same
// --tempo and --start, and a render from bar 9 equals the tail of one from bar 1.
#include "render_support.h"

namespace {

using rendertest::Audio;
using rendertest::ScratchDir;

constexpr int kRate = 8000;                // Hz, small files
constexpr int kBeat = kRate / 2;           // frames a quarter note at 120 BPM
const char* const kProgram = "13";         // "Eight Bar Journey": synced LFOs

Audio tail(const Audio& audio, size_t from) {
  Audio t = audio;
  t.left.erase(t.left.begin(), t.left.begin() + static_cast<long>(from));
  t.right.erase(t.right.begin(), t.right.begin() + static_cast<long>(from));
  return t;
}

Audio renderFile(const ScratchDir& dir, const Audio& input, const std::vector<std::string>& options) {
  rendertest::writeAudio(dir / "in.wav", input);
  std::vector<std::string> args = {"--plugin", vsthost::modulePathBeside("orbivane-plus"), "--program", kProgram};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(dir / "in.wav");
  args.push_back(dir / "out.wav");
  const rendertest::Outcome outcome = rendertest::runRender(args);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  return rendertest::readAudio(dir / "out.wav");
}

}  // namespace

TEST(RenderTimeline, PlusFollowsTempoAndStart) {
  ScratchDir dir;
  const Audio song = rendertest::tones(2, kRate, 36 * kBeat);
  const Audio fromStart = renderFile(dir, song, {});
  const Audio fromBar9 = renderFile(dir, tail(song, 32 * kBeat), {"--start", "32"});
  const Audio expected = tail(fromStart, 32 * kBeat);
  ASSERT_EQ(fromBar9.left.size(), expected.left.size());
  for (size_t i = 0; i < expected.left.size(); ++i) {
    ASSERT_EQ(fromBar9.left[i], expected.left[i]) << i;
    ASSERT_EQ(fromBar9.right[i], expected.right[i]) << i;
  }

  // Our host library at 93 BPM from beat 4.5, in blocks of 512 as the tool renders.
  const Audio piece = rendertest::tones(2, kRate, 3 * kBeat);
  const Audio tool = renderFile(dir, piece, {"--tempo", "93", "--start", "4.5"});
  std::string error;
  auto module = vsthost::Module::load(vsthost::modulePathBeside("orbivane-plus"), &error);
  ASSERT_TRUE(module) << error;
  auto plugin = vsthost::Plugin::create(*module, {}, &error);
  ASSERT_TRUE(plugin) << error;
  plugin->setSampleRate(kRate);
  plugin->setProgram(12);
  vsthost::Timeline& t = plugin->timeline();
  t.sampleRate = kRate;
  t.setTempo(93.0);
  t.jumpToBeat(4.5);
  t.jump(std::floor(t.position() + 0.5));
  t.playing = true;
  std::vector<float> inL = piece.left, inR = piece.right, outL(inL.size()), outR(inL.size());
  for (size_t at = 0; at < inL.size(); at += 512) {
    const VstInt32 n = static_cast<VstInt32>(std::min<size_t>(512, inL.size() - at));
    float* in[2] = {&inL[at], &inR[at]};
    float* out[2] = {&outL[at], &outR[at]};
    plugin->processOnTimeline(in, out, n);
  }
  ASSERT_EQ(tool.left.size(), outL.size());
  for (size_t i = 0; i < outL.size(); ++i) {
    ASSERT_EQ(tool.left[i], outL[i]) << i;
    ASSERT_EQ(tool.right[i], outR[i]) << i;
  }
  // Another tempo moves the synced LFOs.
  const Audio faster = renderFile(dir, piece, {"--tempo", "140", "--start", "4.5"});
  size_t differing = 0;
  for (size_t i = 0; i < outL.size(); ++i) differing += faster.left[i] != tool.left[i];
  EXPECT_GT(differing, outL.size() / 2);
}
