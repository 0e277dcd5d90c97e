// The output formats orbivane-render writes: one row each, read by the
// command line (--format and the output's suffix), the writer and the
// messages.
#pragma once

#include <string>

#include "render.h"

namespace render {

struct OutputFormatRow {
  OutputFormat format;
  const char* name;         // as --format takes it
  const char* suffixes[2];  // of the output file, lower case; the first names the demo file
  const char* description;  // for the line that reports the file
  int sndfileFormat;        // libsndfile major format | subtype
};

const OutputFormatRow& outputFormatRow(OutputFormat format);
// Null where no format has this name.
const OutputFormatRow* outputFormatNamed(const std::string& name);
// The suffix of a path's file name from its last '.', lower case; empty where
// the name has none (a leading '.' starts no suffix).
std::string fileSuffix(const std::string& path);
bool formatTakesSuffix(const OutputFormatRow& row, const std::string& suffix);
// The format a suffix picks when --format is not given; null for none.
const OutputFormatRow* outputFormatForSuffix(const std::string& suffix);
// "wav16, wav24, ..." and ".wav, .flac, ..." for messages.
std::string outputFormatNames();
std::string outputSuffixes();

}  // namespace render
