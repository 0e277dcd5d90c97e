/*
 * Turns a command line into a PNG picture of a plug-in's editor. parseArguments checks the text
 * and fills one Options, which run then reads to load or link the module and create an instance.
 * Scale is set first, then the program, the settings in order, the optional listing and the silent
 * audio; only then is the editor opened and its frame's pixels written. An empty Options::output
 * ends the run after the listing.
 */
#include "vst2/host_scale.h"
#include "screenshot.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "arguments.h"
#include "module_search.h"
#include "parameter_values.h"
#include "replacing_file.h"
#include "gui/png_writer.h"
#include "gui/toolkit.h"
#include "identity.h"
#include "plus_services.h"
#include "gui_editor.h"
#include "vst2/editor_bridge.h"
#include "vst2_module.h"
#include "vst_host.h"

namespace screenshot {

namespace {

struct Options {
  std::string output;
  // Counted from 0, while the option counts from 1: --program 3 is stored as 2.
  int program = 0;
  std::vector<std::string> settings;  // NAME=VALUE, applied in this order
  std::string plugin;                 // a module file; empty: the classic plug-in linked in
  int scale = 0;                      // percent; 0: the size the plug-in opens at
  double seconds = 0.0;               // of silent audio processed before the picture
  bool list = false;
  bool force = false;                 // replace an existing file that is not a PNG
  bool help = false;
  bool version = false;
};

// Looks at the last four characters of the bare file name, lowercasing ASCII letters only. The
// name must be longer than the suffix, so shots/A.PNG passes and shots/.png does not.
bool hasPngSuffix(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.size() <= 4) return false;
  std::string suffix = name.substr(name.size() - 4);
  for (char& c : suffix)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return suffix == ".png";
}

// Whether the file starts with the PNG signature.
bool isPng(const std::string& path) {
  char head[8] = {};
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened or holds fewer than eight bytes fails the read and counts as no
  // PNG, so replacing it takes --force.
  return file.read(head, sizeof head) && std::memcmp(head, "\x89PNG\r\n\x1a\n", sizeof head) == 0;
}

// Empty on success, else the one-line problem.
std::string parseArguments(const std::vector<std::string>& args, Options* options) {
  std::vector<cli::Argument> split;
  // The first list holds options that stand alone, the second those with a value. A name added
  // here also needs a branch in the loop, since the last branch turns whatever is left over into a
  // help request.
  const std::string problem =
      cli::splitArguments(args, {"-h", "--help", "--version", "--list", "--force"},
                          {"--program", "--set", "--plugin", "--scale", "--run"}, &split);
  if (!problem.empty()) return problem;
  if (cli::asksForHelp(split)) options->help = true;
  std::vector<std::string> files;
  for (const cli::Argument& argument : split) {
    const std::string& value = argument.value;
    if (argument.option.empty()) {
      files.push_back(value);
    } else if (argument.option == "--set") {
      if (value.find('=') == std::string::npos) return "bad --set '" + value + "': expected NAME=VALUE";
      options->settings.push_back(value);
    } else if (argument.option == "--program") {
      char* end = nullptr;
      errno = 0;
      const long program = std::strtol(value.c_str(), &end, 10);
      // An empty value parses as 0 and fails the lower bound. ERANGE catches numbers too big for
      // long, INT_MAX those too big for the int that stores them.
      if (*end != '\0' || errno == ERANGE || program < 1 || program > INT_MAX)
        return "bad --program '" + value + "': programs count from 1";
      options->program = static_cast<int>(program - 1);
    } else if (argument.option == "--plugin") {
      options->plugin = value;
    } else if (argument.option == "--scale") {
      if (value != "100" && value != "150" && value != "200") return "bad --scale '" + value + "': 100, 150 or 200";
      options->scale = std::atoi(value.c_str());
    } else if (argument.option == "--run") {
      char* end = nullptr;
      const double seconds = std::strtod(value.c_str(), &end);
      // strtod reads an empty value as 0, hence the separate test. The range is a negated
      // conjunction because NaN fails both comparisons and must be refused too.
      if (value.empty() || *end != '\0' || !(seconds >= 0.0 && seconds <= 60.0))
        return "bad --run '" + value + "': seconds from 0 to 60";
      options->seconds = seconds;
    } else if (argument.option == "--version") {
      options->version = true;
    } else if (argument.option == "--list") {
      options->list = true;
    } else if (argument.option == "--force") {
      options->force = true;
    } else {
      options->help = true;
    }
  }
  // Help and version need no file, so the checks below are skipped; a bad value met in the loop
  // has already been reported.
  if (options->help || options->version) return "";
  if (files.size() > 1) return "unexpected argument '" + files[1] + "'";
  if (files.empty() && options->list) return "";
  if (files.empty() || files[0].empty()) return "no output file given (usage: orbivane-screenshot [options] FILE.png)";
  const std::string& output = files[0];
  if (std::filesystem::is_directory(output)) return "'" + output + "' is a directory";
  if (!hasPngSuffix(output)) return "the picture is a PNG: name it .png, not '" + output + "'";
  std::error_code error;
  if (!options->force && std::filesystem::exists(output, error) && !isPng(output))
    return "'" + output + "' exists and is not a PNG picture; --force replaces it";
  options->output = output;
  return "";
}

}  // namespace

// The options are listed by hand and must follow parseArguments; the folders in the last sentence
// come from moduleFoldersText() at run time.
std::string usage() {
  return "usage: orbivane-screenshot [options] FILE.png\n"
         "Writes the plug-in's editor, drawn offscreen, as a PNG picture.\n"
         "\n"
         "options:\n"
         "  --plugin FILE      the plug-in module to draw, by its path or its bare name\n"
         "                     (orbivane-plus.so; see below); default: the classic\n"
         "                     plug-in built into this program\n"
         "  --scale PERCENT    draw the editor at 100, 150 or 200 % (a plug-in that offers sizes)\n"
         "  --run SECONDS      process that much silent audio first (at 44.1 kHz), so a\n"
         "                     motion display has a trace to show\n"
         "  --program N        select program N first, counting from 1\n"
         "  --set NAME=VALUE   set a parameter, named as --list shows it or by index; VALUE\n"
         "                     is a bare number, the normalised value from 0 to 1, or a\n"
         "                     value with its unit (2.5 Hz, 90 deg, 40 %, 20 ms) or a\n"
         "                     choice's name (Triangle, 1/8 T) as --list shows them;\n"
         "                     repeatable, applied in order after --program\n"
         "  --list             print the parameters, with the values --set takes, and the\n"
         "                     programs, after --program and --set; without FILE.png no\n"
         "                     picture is written\n"
         "  --force            replace FILE.png even where it holds no PNG picture\n"
         "  -h, --help         show this text (also: orbivane-screenshot help)\n"
         "  --version          print the version\n"
         "\n" +
         cli::wrapped("A module named without a folder is looked for in the current folder, then " +
                      orbivane::moduleFoldersText() + ".");
}

// Returns 2 for a request that cannot be met as given, such as a bad option, program, setting or
// size, and 1 when loading, creating the instance or writing the picture fails.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  const std::string problem = parseArguments(args, &options);
  if (!problem.empty()) {
    err << "orbivane-screenshot: " << problem << "\n";
    return 2;
  }
  if (options.help) {
    out << usage();
    return 0;
  }
  if (options.version) {
    out << "orbivane-screenshot " << contract::kVersionString << "\n";
    return 0;
  }
  std::string error;
  std::unique_ptr<vsthost::Module> module;
  if (options.plugin.empty()) {
    module = vsthost::Module::linked(VSTPluginMain, "orbivane");
  } else {
    const std::string path = orbivane::findModule(options.plugin);
    std::error_code same;
    // With an error code, equivalent returns false on failure, as when the picture does not exist
    // yet. A picture path that links to the module's file is caught as well.
    if (!options.output.empty() && std::filesystem::equivalent(path, options.output, same)) {
      err << "orbivane-screenshot: the picture '" << options.output << "' is the module '" << path
          << "'; choose another file\n";
      return 2;
    }
    module = vsthost::Module::load(path, &error);
    if (!module) {
      err << "orbivane-screenshot: " << error << "\n";
      return 1;
    }
  }
  // Declared after module and so destroyed before it on every return: the Module object outlives
  // its instance.
  auto plugin = vsthost::Plugin::create(*module, vsthost::HostOptions(), &error);
  if (!plugin) {
    err << "orbivane-screenshot: " << error << "\n";
    return 1;
  }
  if (options.program >= plugin->effect()->numPrograms) {
    err << "orbivane-screenshot: program " << options.program + 1 << " does not exist (1 to "
        << plugin->effect()->numPrograms << ")\n";
    return 2;
  }
  // All settings are parsed before the first is applied, so a bad one ends the run before
  // setProgram is called.
  std::vector<vsthost::ParameterSetting> settings;
  for (const std::string& text : options.settings) {
    vsthost::ParameterSetting setting;
    if (!values::parseSetting(*plugin, text, &setting, &error)) {
      err << "orbivane-screenshot: " << error << "\n";
      return 2;
    }
    settings.push_back(setting);
  }
  // The size as a host with that UI scale asks for it.
  if (options.scale &&
      plugin->dispatch(effVendorSpecific, kHostScaleIndex, kHostScaleValue, nullptr, options.scale / 100.0f) == 0) {
    // An answer of 0 counts as a refusal. The scale is sent as a factor, 150 as 1.5.
    err << "orbivane-screenshot: the plug-in offers no size " << options.scale << " %\n";
    return 2;
  }
  // The program goes first so that a setting overrides the program's value; of two settings for
  // one parameter, the later wins.
  plugin->setProgram(options.program);
  for (const vsthost::ParameterSetting& s : settings) plugin->setParameter(s.index, s.value);
  if (options.list) values::printListing(*module, *plugin, out);
  if (options.output.empty()) return 0;

  if (options.seconds > 0.0) {
    constexpr int kBlock = 512;  // frames
    std::vector<float> silence(kBlock, 0.0f), left(kBlock), right(kBlock);
    float* in[2] = {silence.data(), silence.data()};
    float* out[2] = {left.data(), right.data()};
    // Sample rate and block size are set before effMainsChanged switches processing on, the usual
    // order for a VST 2 host.
    plugin->setSampleRate(44100.0f);
    plugin->setBlockSize(kBlock);
    plugin->dispatch(effMainsChanged, 0, 1);
    // Whole blocks, rounded up: one second takes 87 blocks or 44544 frames, since 86 cover only
    // about 0.998 s.
    for (double done = 0.0; done < options.seconds; done += kBlock / 44100.0) plugin->processReplacing(in, out, kBlock);
  }
  // No parent: the offscreen back end ignores it, a window system's one
  // makes no window, and the frame still draws into its pixels.
  plugin->openEditor(nullptr);
  plugin->idleEditor();
  // The module is one of ours: its editor is the toolkit's, behind the VST 2 bridge.
  auto* bridge = static_cast<EditorBridge*>(static_cast<AudioEffect*>(plugin->effect()->object)->getEditor());
  // A missing bridge becomes a null editor, which skips the write and ends in the message that the
  // editor did not open.
  auto* editor = bridge ? static_cast<AEffGUIEditor*>(bridge->getEditor()) : nullptr;
  unsigned otherLinks = 0;
  const bool written = editor && editor->getFrame() &&
                       gui::writePng(options.output, editor->getFrame()->pixels(), &error, &otherLinks);
  // Closed only after writePng, which reads the pixels of the open editor's frame, and before the
  // result is tested, so a failed write closes the editor too.
  plugin->closeEditor();
  if (!written) {
    err << "orbivane-screenshot: " << (error.empty() ? "the editor did not open" : error) << "\n";
    return 1;
  }
  if (otherLinks > 0) err << "orbivane-screenshot: warning: " << files::otherLinksNote(options.output, otherLinks) << "\n";
  return 0;
}

}  // namespace screenshot
