/*
 * Turns the command line into Options and holds the help text. parseArguments has the arguments
 * split into options and plain names, then walks them in order: a repeated option replaces its
 * earlier value, while --set texts pile up. Checks that concern several arguments at once, such as
 * file count or suffix against format, wait until the walk is done. Malformed input leaves as a
 * Failure with kUsageExit. What depends on the plug-in, such as parameter names or the number of
 * programs, is left to execute.
 */
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "arguments.h"
#include "module_search.h"
#include "output_formats.h"
#include "render.h"

namespace render {

namespace {

// 1048576 frames. The render loop indexes interleaved stereo samples with an int, at most 2 *
// 1048575 + 1 = 2097151 here, so the index cannot overflow.
constexpr int kMaxBlockSize = 1 << 20;  // frames

Failure usageError(const std::string& message) { return Failure(message, kUsageExit); }

long wholeNumber(const std::string& option, const std::string& text) {
  char* end = nullptr;
  // strtol leaves errno alone on success, so an ERANGE left from an earlier call would make a good
  // number look out of range.
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  // "12x" stops at the 'x' and is refused; an empty text needs its own test, since it converts to
  // 0 with end at the terminator. The INT_MIN and INT_MAX limits matter where long is wider than
  // int: callers cast the result to int.
  if (text.empty() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
    throw usageError("bad " + option + " '" + text + "': not a whole number");
  return value;
}

// A finite decimal number within [low, high].
double numberIn(const std::string& option, const std::string& text, double low, double high, const char* meaning) {
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  // The range test is written as a negation so that NaN, for which both comparisons are false, is
  // refused too. Infinity fails against the finite bounds the callers pass.
  if (text.empty() || *end != '\0' || errno == ERANGE || !(value >= low && value <= high))
    throw usageError("bad " + option + " '" + text + "': " + meaning);
  return value;
}

OutputFormat formatNamed(const std::string& name) {
  std::string lower = name;
  // Only ASCII letters are folded, whatever the locale, so "WAV16" finds wav16. The error below
  // still quotes the name as it was typed.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const OutputFormatRow* row = outputFormatNamed(lower);
  if (!row) throw usageError("unknown --format '" + name + "' (" + outputFormatNames() + ")");
  return row->format;
}

// OUT's suffix picks the format, or must agree with the one --format gives;
// a name without a suffix takes the format as given.
void checkOutputSuffix(Options& options) {
  const std::string suffix = fileSuffix(options.output);
  // Also the way out when no OUT was given: the empty name has no suffix, and the demo keeps the
  // default format or the one from --format.
  if (suffix.empty()) return;
  if (options.formatGiven) {
    const OutputFormatRow& row = outputFormatRow(options.format);
    // With --format flac, "out.wav" is refused rather than written with a misleading name; a
    // matching suffix leaves options.format as it is.
    if (!formatTakesSuffix(row, suffix))
      throw usageError("--format " + std::string(row.name) + " writes " + row.suffixes[0] + " files, not '" +
                       options.output + "'");
    return;
  }
  const OutputFormatRow* row = outputFormatForSuffix(suffix);
  // Without --format the suffix decides, replacing the default in Options. An unknown suffix is an
  // error here, not a fall back to that default.
  if (row) {
    options.format = row->format;
    return;
  }
  throw usageError("no format writes " + suffix + " files: '" + options.output + "' (" + outputSuffixes() + ")");
}

}  // namespace

// The defaults and limits quoted here (512 frames, tempo 120, start 0, 1 to 999) are plain text,
// so they must be changed together with Options and parseArguments. Only the last paragraph goes
// through cli::wrapped, because its folder list comes from a call and its length is not fixed
// here.
std::string usage() {
  return "usage: orbivane-render [options] [IN OUT]\n"
         "Renders the audio file IN (WAV, AIFF, FLAC; mono or stereo) through the plug-in\n"
         "into OUT, at IN's sample rate. Without IN and OUT it renders a built-in 8-second\n"
         "demo to orbivane-demo.wav and orbivane-demo.svg in the current directory.\n"
         "\n"
         "options:\n"
         "  --plugin FILE      the plug-in module to load, by its path or its bare name\n"
         "                     (orbivane-plus.so; see below); default: orbivane.so\n"
         "  --program N        select program N first, counting from 1\n"
         "  --set NAME=VALUE   set a parameter, named as --list shows it or by index; VALUE\n"
         "                     is a bare number, the normalised value from 0 to 1, or a\n"
         "                     value with its unit (2.5 Hz, 90 deg, 40 %, 20 ms) or a\n"
         "                     choice's name (Triangle, 1/8 T) as --list shows them;\n"
         "                     repeatable, applied in order\n"
         "  --preset FILE      load a preset file after --program, before --set; a bare\n"
         "                     name is in the user's preset folder\n"
         "  --save-preset FILE write the settings as a preset file (.orbivane, Orbivane Plus\n"
         "                     .orbivaneplus); a bare name goes to the user's preset folder;\n"
         "                     without IN and OUT nothing is rendered\n"
         "  --force            let --save-preset replace an existing file\n"
         "  --block-size N     frames per processing call (default 512)\n"
         "  --tempo BPM        the tempo the host reports, 1 to 999 quarter notes a minute\n"
         "                     (default 120)\n"
         "  --start BEATS      the song position of IN's first frame, in quarter notes from\n"
         "                     the start (default 0); the transport plays from there\n"
         "  --format F         OUT's format: wav16, wav24, wav32f, flac, aiff; by default\n"
         "                     the one OUT's suffix names (.flac, .aif/.aiff; wav32f for\n"
         "                     .wav or none), and it must agree with that suffix\n"
         "  --plot FILE.svg    also draw the pan position and both channel gains over time\n"
         "  --list             print the parameters, with the values --set takes, and the\n"
         "                     programs, after --program and --set; without IN and OUT\n"
         "                     nothing is rendered\n"
         "  -q, --quiet        print nothing but errors and warnings\n"
         "  -h, --help         show this text (also: orbivane-render help)\n"
         "  --version          print the version\n"
         "\n" +
         cli::wrapped("A module named without a folder is looked for in the current folder, then " +
                      orbivane::moduleFoldersText() + "; the default module likewise, but not in the current folder.");
}

Options parseArguments(const std::vector<std::string>& args) {
  Options options;
  std::vector<cli::Argument> split;
  // The first list holds the options that stand alone, the second those that take a value. A new
  // option needs both an entry here and a branch in the loop below: the chain has no final else,
  // so a listed name without a branch would be accepted and ignored.
  const std::string problem = cli::splitArguments(
      args, {"-h", "--help", "--version", "--list", "-q", "--quiet", "--force"},
      {"--plugin", "--plot", "--set", "--program", "--block-size", "--format", "--tempo", "--start",
       "--preset", "--save-preset"},
      &split);
  if (!problem.empty()) throw usageError(problem);
  // The loop still runs after this, so a bad option value is reported even when help was asked
  // for.
  if (cli::asksForHelp(split)) options.help = true;
  std::vector<std::string> files;
  for (const cli::Argument& argument : split) {
    const std::string& name = argument.option;
    const std::string& value = argument.value;
    // An empty option name marks a plain argument. Their order matters: the first is IN, the
    // second OUT.
    if (name.empty()) {
      files.push_back(value);
    } else if (name == "-h" || name == "--help") {
      options.help = true;
    } else if (name == "--version") {
      options.version = true;
    } else if (name == "--list") {
      options.list = true;
    } else if (name == "-q" || name == "--quiet") {
      options.quiet = true;
    } else if (name == "--plugin") {
      options.plugin = value;
    } else if (name == "--plot") {
      options.plot = value;
    } else if (name == "--set") {
      // Only the '=' is checked here. Name and value can be judged only against a loaded plug-in,
      // which resolveSettings does later.
      if (value.find('=') == std::string::npos) throw usageError("bad --set '" + value + "': expected NAME=VALUE");
      options.settings.push_back(value);
    } else if (name == "--program") {
      const long program = wholeNumber(name, value);
      if (program < 1) throw usageError("bad --program '" + value + "': programs count from 1");
      // Stored counting from 0, so "--program 1" becomes 0, the same as the default. The upper
      // limit is tested in execute, once the plug-in's program count is known.
      options.program = static_cast<int>(program - 1);
    } else if (name == "--block-size") {
      const long frames = wholeNumber(name, value);
      if (frames < 1 || frames > kMaxBlockSize)
        throw usageError("bad --block-size '" + value + "': must be 1 to " + std::to_string(kMaxBlockSize));
      options.blockSize = static_cast<int>(frames);
    } else if (name == "--tempo") {
      options.tempo = numberIn(name, value, 1.0, 999.0, "must be 1 to 999 quarter notes a minute");
    } else if (name == "--start") {
      options.startBeats = numberIn(name, value, 0.0, 1e6, "must be 0 to 1000000 quarter notes");
    } else if (name == "--format") {
      options.format = formatNamed(value);
      // Tells a chosen format from the default one, so checkOutputSuffix demands agreement with
      // the suffix instead of letting the suffix decide.
      options.formatGiven = true;
    } else if (name == "--preset" || name == "--save-preset") {
      (name == "--preset" ? options.preset : options.savePreset) = value;
    } else if (name == "--force") {
      options.force = true;
    }
  }

  // Returning here lets --help and --version work whatever file names stand beside them, since the
  // checks below would refuse, say, a lone IN.
  if (options.help || options.version) return options;
  // Compares the names as typed. It comes before the suffix check so that "--plot out.wav in.wav
  // out.wav" is told about the clash, not about the missing .svg.
  if (!options.plot.empty() && files.size() == 2 && options.plot == files[1])
    throw usageError("the plot and the output are the same file '" + options.plot + "'");
  // Before the files are counted: "--plot IN OUT" takes IN for the plot.
  if (!options.plot.empty() && fileSuffix(options.plot) != ".svg")
    throw usageError("the plot is an SVG picture: name it .svg, not '" + options.plot + "'");
  if (files.size() > 2)
    throw usageError("unexpected argument '" + files[2] + "' (usage: orbivane-render [options] [IN OUT])");
  if (files.size() == 1) throw usageError("no output file given for input '" + files[0] + "'");
  if (files.size() == 2) {
    options.input = files[0];
    options.output = files[1];
    // Empty names have a meaning in Options: execute takes an empty input as a request for the
    // demo or for a listing. An argument typed as "" must therefore not get through.
    if (options.input.empty() || options.output.empty()) throw usageError("empty file name");
  }
  checkOutputSuffix(options);
  return options;
}

}  // namespace render
