// Every mistake in a command line, an input, an output path or a plug-in
// module ends orbivane-render with a non-zero status and one line on stderr
// naming the problem and the thing, and leaves no file behind.
#include <fstream>
#include <iterator>

#include "render_support.h"

namespace {

using rendertest::ScratchDir;
using rendertest::expand;

// One row of the table: a command line with a mistake in it, and the words the tool must answer
// with. Exit status, prefix and leftover files have no field, because the test holds every row to
// the same rule for them.
struct ErrorCase {
  const char* what;
  // One string per argument, so a name with a space such as "Frequency 4=0.5" stays whole and
  // needs no quoting.
  std::vector<std::string> args;  // {dir} stands for the scratch directory
  // Searched for as a substring, so a row may stop where the wording is not its concern: "cannot
  // read input '{dir}/notes.txt': " leaves the reason after the colon open.
  const char* message;            // expected within the line, {dir} replaced too
};

// The rows share one directory, so a file a row names must be prepared in the test body before the
// snapshot of names is taken, while missing.wav, missing.so and nowhere must stay absent for their
// rows to mean anything. NO_MAIN_MODULE and NULL_MAIN_MODULE have to be string literals, since
// they are joined to the literals beside them. Some rows show how an argument is consumed: in
// "--plot in.wav out.wav" the option takes in.wav as its value, and the message complains about
// that name.
const ErrorCase kCases[] = {
    {"missing input", {"{dir}/missing.wav", "{dir}/out.wav"},
     "cannot read input '{dir}/missing.wav': No such file or directory"},
    {"input that is not audio", {"{dir}/notes.txt", "{dir}/out.wav"}, "cannot read input '{dir}/notes.txt': "},
    {"directory as input", {"{dir}/sub", "{dir}/out.wav"}, "cannot read input '{dir}/sub': Is a directory"},
    {"three channels", {"{dir}/three.wav", "{dir}/out.wav"}, "input '{dir}/three.wav' has 3 channels"},
    {"unknown parameter name", {"--set", "Frequency 4=0.5", "{dir}/in.wav", "{dir}/out.wav"},
     "unknown parameter 'Frequency 4'"},
    {"parameter index past the last", {"--set", "13=0.5", "{dir}/in.wav", "{dir}/out.wav"},
     "unknown parameter '13'"},
    {"value not a number", {"--set", "Dry/Wet=half", "{dir}/in.wav", "{dir}/out.wav"},
     "value 'half' for 'Dry/Wet' is not a number"},
    {"value with trailing text", {"--set", "Dry/Wet=0.5x", "{dir}/in.wav", "{dir}/out.wav"}, "'0.5x'"},
    {"value NaN", {"--set=Dry/Wet=nan", "{dir}/in.wav", "{dir}/out.wav"}, "'nan' for 'Dry/Wet' is not a number"},
    {"value outside 0 to 1", {"--set", "Dry/Wet=1.5", "{dir}/in.wav", "{dir}/out.wav"},
     "value '1.5' for 'Dry/Wet' is outside 0 to 1"},
    {"degrees without their unit", {"--set", "Phase 1=90", "{dir}/in.wav", "{dir}/out.wav"},
     "value '90' for 'Phase 1' is outside 0 to 1 (a bare number is normalised; with its unit, 0 to 360 deg)"},
    {"a choice's index", {"--set", "LFO 1=2", "{dir}/in.wav", "{dir}/out.wav"},
     "value '2' for 'LFO 1' is outside 0 to 1 (a bare number is normalised; or name one of Sine, Rectangle, "
     "Triangle, Exponential)"},
    {"a value beyond its range", {"--set", "Frequency 1=7 Hz", "{dir}/in.wav", "{dir}/out.wav"},
     "value '7 Hz' for 'Frequency 1' is outside 0.01 to 5 Hz"},
    {"a value in another unit", {"--set", "Phase 1=90 ms", "{dir}/in.wav", "{dir}/out.wav"},
     "value '90 ms' for 'Phase 1' is not a number from 0 to 1, nor 0 to 360 deg"},
    {"a choice no list has", {"--set", "LFO 2=Square", "{dir}/in.wav", "{dir}/out.wav"},
     "value 'Square' for 'LFO 2' is not a number from 0 to 1, nor one of Sine, Rectangle, Triangle, Exponential"},
    {"a Plus choice on the classic", {"--set", "LFO 2=1/8 T", "{dir}/in.wav", "{dir}/out.wav"},
     "value '1/8 T' for 'LFO 2' is not a number"},
    {"a Plus choice misspelt", {"--plugin", "orbivane-plus.so", "--set", "Sync 1=1/7", "{dir}/in.wav", "{dir}/out.wav"},
     "value '1/7' for 'Sync 1' is not a number from 0 to 1, nor one of Free, 1/64,"},
    {"--set without a value", {"--set", "Dry/Wet", "{dir}/in.wav", "{dir}/out.wav"}, "bad --set 'Dry/Wet'"},
    {"unknown option", {"--frobnicate", "{dir}/in.wav", "{dir}/out.wav"}, "unknown option '--frobnicate'"},
    {"flag with a value", {"--list=yes", "{dir}/in.wav", "{dir}/out.wav"}, "option '--list' takes no value"},
    {"program not a number", {"--program", "two", "{dir}/in.wav", "{dir}/out.wav"}, "bad --program 'two'"},
    {"negative program", {"--program", "-1", "{dir}/in.wav", "{dir}/out.wav"}, "bad --program '-1'"},
    {"program 0", {"--program", "0", "{dir}/in.wav", "{dir}/out.wav"}, "bad --program '0': programs count from 1"},
    {"program past the last", {"--program", "17", "{dir}/in.wav", "{dir}/out.wav"},
     "program 17 does not exist (1 to 16)"},
    {"block size 0", {"--block-size", "0", "{dir}/in.wav", "{dir}/out.wav"}, "bad --block-size '0'"},
    {"block size with a unit", {"--block-size=512k", "{dir}/in.wav", "{dir}/out.wav"}, "bad --block-size '512k'"},
    {"block size too large", {"--block-size", "99999999999", "{dir}/in.wav", "{dir}/out.wav"},
     "bad --block-size '99999999999'"},
    {"option value missing", {"{dir}/in.wav", "{dir}/out.wav", "--block-size"},
     "option '--block-size' needs a value"},
    {"unknown format", {"--format", "mp3", "{dir}/in.wav", "{dir}/out.wav"}, "unknown --format 'mp3'"},
    {"tempo 0", {"--tempo", "0", "{dir}/in.wav", "{dir}/out.wav"},
     "bad --tempo '0': must be 1 to 999 quarter notes a minute"},
    {"tempo with a unit", {"--tempo=120bpm", "{dir}/in.wav", "{dir}/out.wav"}, "bad --tempo '120bpm'"},
    {"tempo NaN", {"--tempo", "nan", "{dir}/in.wav", "{dir}/out.wav"}, "bad --tempo 'nan'"},
    {"negative start", {"--start", "-1", "{dir}/in.wav", "{dir}/out.wav"},
     "bad --start '-1': must be 0 to 1000000 quarter notes"},
    {"start infinite", {"--start", "inf", "{dir}/in.wav", "{dir}/out.wav"}, "bad --start 'inf'"},
    {"input without output", {"{dir}/in.wav"}, "no output file given for input '{dir}/in.wav'"},
    {"third file", {"{dir}/in.wav", "{dir}/out.wav", "{dir}/more.wav"}, "unexpected argument '{dir}/more.wav'"},
    {"output in a missing directory", {"{dir}/in.wav", "{dir}/nowhere/out.wav"},
     "cannot write output '{dir}/nowhere/out.wav': No such file or directory"},
    {"output that is a directory", {"{dir}/in.wav", "{dir}/sub"}, "cannot write output '{dir}/sub': Is a directory"},
    {"plot in a missing directory", {"--plot", "{dir}/nowhere/plot.svg", "{dir}/in.wav", "{dir}/out.wav"},
     "cannot write plot '{dir}/nowhere/plot.svg': No such file or directory"},
    {"plot over the output", {"--plot", "{dir}/out.wav", "{dir}/in.wav", "{dir}/out.wav"},
     "the plot and the output are the same file '{dir}/out.wav'"},
    {"missing module", {"--plugin", "{dir}/missing.so", "{dir}/in.wav", "{dir}/out.wav"},
     "cannot load plug-in '{dir}/missing.so': No such file or directory"},
    {"file that is no module", {"--plugin", "{dir}/notes.txt", "{dir}/in.wav", "{dir}/out.wav"},
     "cannot load module {dir}/notes.txt"},
    {"module without main", {"--plugin", NO_MAIN_MODULE, "{dir}/in.wav", "{dir}/out.wav"},
     "module " NO_MAIN_MODULE " has no entry point main"},
    {"main that answers null", {"--plugin", NULL_MAIN_MODULE, "{dir}/in.wav", "{dir}/out.wav"},
     "main of " NULL_MAIN_MODULE " returned no effect"},
    {"demo with a bad setting", {"--set", "Dry/Wet=2"}, "value '2' for 'Dry/Wet' is outside 0 to 1"},
    {"output that is the input", {"{dir}/in.wav", "{dir}/in.wav"},
     "the output '{dir}/in.wav' is the input '{dir}/in.wav'"},
    {"output that is the input, spelt another way", {"{dir}/in.wav", "{dir}/sub/../in.wav"},
     "the output '{dir}/sub/../in.wav' is the input"},
    {"output that is the input, relative", {"{dir}/in.wav", "./in.wav"}, "the output './in.wav' is the input"},
    {"output through a symbolic link to the input", {"{dir}/in.wav", "{dir}/link.wav"},
     "the output '{dir}/link.wav' is the input"},
    {"output through a hard link to the input", {"{dir}/hard.wav", "{dir}/in.wav"},
     "the output '{dir}/in.wav' is the input '{dir}/hard.wav'"},
    {"plot that is the input", {"--plot", "{dir}/wave.svg", "{dir}/wave.svg", "{dir}/out.wav"},
     "the plot '{dir}/wave.svg' is the input"},
    {"output suffix no format has", {"{dir}/in.wav", "{dir}/out.mp3"},
     "no format writes .mp3 files: '{dir}/out.mp3' (.wav, .flac, .aiff, .aif)"},
    {"another suffix no format has", {"{dir}/in.wav", "{dir}/out.OGG"}, "no format writes .ogg files"},
    {"--format against the suffix", {"--format", "flac", "{dir}/in.wav", "{dir}/out.wav"},
     "--format flac writes .flac files, not '{dir}/out.wav'"},
    {"float WAV asked for into an AIFF name", {"--format=wav32f", "{dir}/in.wav", "{dir}/out.aiff"},
     "--format wav32f writes .wav files, not '{dir}/out.aiff'"},
    {"plot option taken for a flag", {"--plot", "{dir}/in.wav", "{dir}/out.wav"},
     "the plot is an SVG picture: name it .svg, not '{dir}/in.wav'"},
    {"plot not named .svg", {"--plot", "{dir}/pan.png", "{dir}/in.wav", "{dir}/out.wav"},
     "the plot is an SVG picture: name it .svg, not '{dir}/pan.png'"},
    {"plot without a suffix", {"--plot", "{dir}/pan", "{dir}/in.wav", "{dir}/out.wav"}, "name it .svg"},
    {"audio file as the module, by a bare name", {"--plugin", "in.wav", "{dir}/in.wav", "{dir}/out.wav"},
     "cannot load module in.wav: not a loadable module"},
    {"text file as the module", {"--plugin", "{dir}/notes.txt", "{dir}/in.wav", "{dir}/out.wav"},
     "cannot load module {dir}/notes.txt: not a loadable module"},
    {"Windows module", {"--plugin", "{dir}/fake.dll", "{dir}/in.wav", "{dir}/out.wav"},
     "cannot load module {dir}/fake.dll: a Windows module, not one for this system"},
    {"module for another processor", {"--plugin", "{dir}/other.so", "{dir}/in.wav", "{dir}/out.wav"},
     "cannot load module {dir}/other.so: a module for another architecture"},
};

// Reads the whole file as bytes, zeros and line ends included. A file that cannot be opened yields
// an empty string and no error, so a caller that depends on the content has to check the size.
std::string fileContents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Prepares the files, records the directory's names and the input's bytes, then runs each row and
// compares with both records. The row checks are EXPECTs, so one failing row does not hide the
// next; but a file left behind by one row also fails the name check of the rows after it.
TEST(RenderErrors, OneLineNonZeroExitNoFileLeft) {
  ScratchDir dir;
  // A good input, so that rows about something else fail for their own mistake. It must exist
  // before the hard link and the copy below are made from it.
  rendertest::writeAudio(dir / "in.wav", rendertest::tones(2, 44100, 2000));
  {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 3;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* sound = sf_open((dir / "three.wav").c_str(), SFM_WRITE, &info);
    // Stops the test here, before a null handle reaches the write and close calls.
    ASSERT_NE(sound, nullptr);
    const float frame[3] = {0.1f, 0.2f, 0.3f};
    // The count is in frames, not samples: 1 frame of 3 channels consumes the 3 floats.
    sf_writef_float(sound, frame, 1);
    // Closing completes the file, which has to happen before the tool reads it.
    sf_close(sound);
  }
  // The stream is a temporary, destroyed at the end of the statement, so the text is on disk
  // before any row runs.
  std::ofstream(dir / "notes.txt") << "not audio\n";
  // Serves as a directory where a file is expected, and as a step in "sub/../in.wav", a path that
  // resolves only while sub exists.
  std::filesystem::create_directory(dir / "sub");
  std::filesystem::create_symlink(dir / "in.wav", dir / "link.wav");
  // A second name for the same file: unlike the symbolic link, it has no target path to follow, so
  // comparing resolved paths would not show the two to be one.
  std::filesystem::create_hard_link(dir / "in.wav", dir / "hard.wav");
  // The same audio under a plot's suffix, so the row that uses it as plot and input gets past the
  // .svg rule and reaches the clash itself. Being a copy, it is a separate file from in.wav.
  std::filesystem::copy_file(dir / "in.wav", dir / "wave.svg");
  // The explicit length 8 keeps the zeros inside the literal; without it the string would end at
  // the first one, after 3 bytes. With the 120 zeros the file is 128 bytes long.
  std::ofstream(dir / "fake.dll", std::ios::binary) << std::string("MZ\x90\0\3\0\0\0", 8) << std::string(120, '\0');
  {
    // A real module whose header names another processor (e_machine, offset 18: AArch64).
    std::string module = fileContents(NULL_MAIN_MODULE);
    // Guards the two writes below, at 18 and 19; it also catches a module that could not be read,
    // which arrives here as an empty string.
    ASSERT_GT(module.size(), 20u);
    // The field spans two bytes, the low one first: 183 + 256 * 0 = 183. The cast is there because
    // 183 does not fit a signed char.
    module[18] = static_cast<char>(183);
    module[19] = 0;
    std::ofstream(dir / "other.so", std::ios::binary) << module;
  }
  // Taken once everything is prepared; a file created after this point would count as left behind.
  const std::set<std::string> before = dir.contents();
  // The names alone would not reveal an input overwritten in place, which is what the rows with
  // output and input the same could cause.
  const std::string input = fileContents(dir / "in.wav");

  // The demo case writes to the current directory.
  const auto previous = std::filesystem::current_path();
  // This also gives the relative names "./in.wav" and "in.wav" their meaning: they now reach the
  // prepared input.
  std::filesystem::current_path(dir.path());
  for (const ErrorCase& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args;
    // The directory is known only at run time, so {dir} is filled in here, and likewise in the
    // expected message below.
    for (const std::string& a : c.args) args.push_back(expand(a, dir.path()));
    const rendertest::Outcome outcome = rendertest::runRender(args);
    EXPECT_NE(outcome.status, 0);
    EXPECT_EQ(outcome.out, "");
    // Searching backwards from position 0 can match only at the very start, so the result is 0 for
    // a line with the prefix and npos for any other.
    EXPECT_EQ(outcome.err.rfind("orbivane-render: ", 0), 0u) << outcome.err;
    // The first newline must be the last character, which means exactly one line. For empty output
    // both sides wrap to npos and agree, so it is the prefix check above that catches silence.
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    EXPECT_NE(outcome.err.find(expand(c.message, dir.path())), std::string::npos) << outcome.err;
    EXPECT_EQ(dir.contents(), before);
    // Compared inside EXPECT_TRUE, so a failure reports the expression and does not print the
    // bytes of two audio files.
    EXPECT_TRUE(fileContents(dir / "in.wav") == input);
  }
  // The working directory belongs to the whole process, so later tests would otherwise start
  // inside the scratch directory. An ASSERT in the loop would return before this line and skip the
  // restoring.
  std::filesystem::current_path(previous);
}

}  // namespace
