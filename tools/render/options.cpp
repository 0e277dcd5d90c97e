#include <cerrno>
#include <climits>
#include <cstdlib>

#include "render.h"

namespace render {

namespace {

constexpr int kMaxBlockSize = 1 << 20;  // frames

Failure usageError(const std::string& message) { return Failure(message, kUsageExit); }

long wholeNumber(const std::string& option, const std::string& text) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
    throw usageError("bad " + option + " '" + text + "': not a whole number");
  return value;
}

bool endsWith(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = text[text.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

OutputFormat formatNamed(const std::string& name) {
  static const struct {
    const char* name;
    OutputFormat format;
  } kFormats[] = {{"wav16", OutputFormat::kWav16}, {"wav24", OutputFormat::kWav24},
                  {"wav32f", OutputFormat::kWav32f}, {"flac", OutputFormat::kFlac},
                  {"aiff", OutputFormat::kAiff}};
  for (const auto& f : kFormats)
    if (name == f.name) return f.format;
  throw usageError("unknown --format '" + name + "' (wav16, wav24, wav32f, flac or aiff)");
}

}  // namespace

std::string usage() {
  return "usage: orbivane-render [options] [IN OUT]\n"
         "Renders the audio file IN (WAV, AIFF, FLAC; mono or stereo) through the plug-in\n"
         "into OUT, at IN's sample rate. Without IN and OUT it renders a built-in 8-second\n"
         "demo to orbivane-demo.wav and orbivane-demo.svg in the current directory.\n"
         "\n"
         "options:\n"
         "  --plugin PATH      the plug-in module to load (default: the one beside this tool)\n"
         "  --program N        select program N first (0 is the first)\n"
         "  --set NAME=VALUE   set a parameter, named as --list shows it or by index, to a\n"
         "                     normalised value from 0 to 1; repeatable, applied in order\n"
         "  --block-size N     frames per processing call (default 512)\n"
         "  --format F         OUT's format: wav16, wav24, wav32f (default; flac or aiff\n"
         "                     when OUT ends in .flac or .aif/.aiff), flac, aiff\n"
         "  --plot FILE.svg    also draw the pan position and both channel gains over time\n"
         "  --list             print the parameters and programs after --program and --set;\n"
         "                     without IN and OUT nothing is rendered\n"
         "  -h, --help         show this text\n"
         "  --version          print the version\n";
}

Options parseArguments(const std::vector<std::string>& args) {
  Options options;
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = arg;
    std::string value;
    bool hasValue = false;
    const size_t equals = arg.find('=');
    if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
      hasValue = true;
    }
    auto takeValue = [&]() -> const std::string& {
      if (!hasValue) {
        if (i + 1 >= args.size()) throw usageError("option '" + name + "' needs a value");
        value = args[++i];
        hasValue = true;
      }
      return value;
    };

    const bool flag = name == "-h" || name == "--help" || name == "--list" || name == "--version";
    if (flag && hasValue) throw usageError("option '" + name + "' takes no value");
    if (name == "-h" || name == "--help") {
      options.help = true;
    } else if (name == "--version") {
      options.version = true;
    } else if (name == "--list") {
      options.list = true;
    } else if (name == "--plugin") {
      options.plugin = takeValue();
    } else if (name == "--plot") {
      options.plot = takeValue();
    } else if (name == "--set") {
      const std::string& setting = takeValue();
      if (setting.find('=') == std::string::npos)
        throw usageError("bad --set '" + setting + "': expected NAME=VALUE");
      options.settings.push_back(setting);
    } else if (name == "--program") {
      const long program = wholeNumber(name, takeValue());
      if (program < 0) throw usageError("bad --program '" + value + "': programs count from 0");
      options.program = static_cast<int>(program);
    } else if (name == "--block-size") {
      const long frames = wholeNumber(name, takeValue());
      if (frames < 1 || frames > kMaxBlockSize)
        throw usageError("bad --block-size '" + value + "': must be 1 to " + std::to_string(kMaxBlockSize));
      options.blockSize = static_cast<int>(frames);
    } else if (name == "--format") {
      options.format = formatNamed(takeValue());
      options.formatGiven = true;
    } else {
      throw usageError("unknown option '" + name + "' (see --help)");
    }
    if (!flag && value.empty()) throw usageError("option '" + name + "' needs a value");
  }

  if (files.size() > 2)
    throw usageError("unexpected argument '" + files[2] + "' (usage: orbivane-render [options] [IN OUT])");
  if (files.size() == 1) throw usageError("no output file given for input '" + files[0] + "'");
  if (files.size() == 2) {
    options.input = files[0];
    options.output = files[1];
    if (options.input.empty() || options.output.empty()) throw usageError("empty file name");
  }
  if (!options.formatGiven) {
    if (endsWith(options.output, ".flac")) options.format = OutputFormat::kFlac;
    if (endsWith(options.output, ".aif") || endsWith(options.output, ".aiff")) options.format = OutputFormat::kAiff;
  }
  if (!options.plot.empty() && options.plot == options.output)
    throw usageError("the plot and the output are the same file '" + options.plot + "'");
  return options;
}

}  // namespace render
