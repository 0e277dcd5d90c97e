/*
 * Turns raw command-line words into one ordered list of option and file entries, and helps the
 * tools print their help. Option names are looked up in the caller's two lists, and splitting
 * stops at the first problem, whose text is returned; entries split before it stay in the output
 * list. The help check reads that finished list, while the line wrapping stands alone.
 */
#include "arguments.h"

#include <algorithm>

namespace cli {

std::string splitArguments(const std::vector<std::string>& args, const std::vector<std::string>& flags,
                           const std::vector<std::string>& withValue, std::vector<Argument>* split) {
  auto among = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is too short to be an option and passes as a file name.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      split->push_back({"", arg});
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = arg, value;
    bool hasValue = false;
    const size_t equals = arg.find('=');
    // Only a double dash splits at '=', and at the first one: "--out=a=b" gives "--out" and "a=b",
    // but "-o=x" is looked up whole.
    if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
      hasValue = true;
    }
    if (among(flags, name)) {
      if (hasValue) return "option '" + name + "' takes no value";
    } else if (among(withValue, name)) {
      if (!hasValue) {
        if (i + 1 >= args.size()) return "option '" + name + "' needs a value";
        value = args[++i];
      }
      if (value.empty()) return "option '" + name + "' needs a value";
    } else {
      return "unknown option '" + name + "' (see --help)";
    }
    split->push_back({name, value});
  }
  return "";
}

std::string wrapped(const std::string& text, size_t width) {
  std::string result, line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The 1 is the joining space. A word longer than width is not cut but gets its own line.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      result += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (!line.empty()) result += line + "\n";
  return result;
}

bool asksForHelp(const std::vector<Argument>& split) {
  size_t files = 0;
  bool help = false;
  for (const Argument& argument : split) {
    if (!argument.option.empty()) continue;
    ++files;
    help = argument.value == "help";
  }
  return files == 1 && help;
}

}  // namespace cli
