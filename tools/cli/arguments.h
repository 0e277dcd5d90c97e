// The command-line grammar the tools share: options as --name VALUE or
// --name=VALUE, flags without a value, "--" before file names that begin
// with '-'.
#pragma once

#include <string>
#include <vector>

namespace cli {

struct Argument {
  std::string option;  // empty for a file name
  std::string value;   // the option's value, or the file name
};

// Splits args into options and files, in order. Empty on success; otherwise
// the one-line problem (an unknown option, a missing or unwanted value).
std::string splitArguments(const std::vector<std::string>& args, const std::vector<std::string>& flags,
                           const std::vector<std::string>& withValue, std::vector<Argument>* split);

// Text broken into lines of at most `width` characters at its spaces, each
// line ending in a newline, for help texts with parts known only when built.
std::string wrapped(const std::string& text, size_t width = 80);

// Whether the file names alone ask for help: the one word "help".
bool asksForHelp(const std::vector<Argument>& split);

}  // namespace cli
