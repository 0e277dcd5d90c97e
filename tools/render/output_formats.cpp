/*
 * Answers each lookup about output formats by scanning one constant table, which also carries the
 * libsndfile codes. Row order has meaning: it decides which format a shared suffix picks and how
 * names are ordered in messages. Rows handed out by pointer or reference last as long as the
 * program, so callers may keep them.
 */
#include "output_formats.h"

#include <sndfile.h>

#include <algorithm>
#include <vector>

namespace render {

namespace {

// A suffix alone picks the first row that takes it.
const OutputFormatRow kOutputFormats[] = {
    {OutputFormat::kWav32f, "wav32f", {".wav", nullptr}, "32-bit float WAV", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
    {OutputFormat::kWav16, "wav16", {".wav", nullptr}, "16-bit WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    {OutputFormat::kWav24, "wav24", {".wav", nullptr}, "24-bit WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
    {OutputFormat::kFlac, "flac", {".flac", nullptr}, "24-bit FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
    {OutputFormat::kAiff, "aiff", {".aiff", ".aif"}, "24-bit AIFF", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
};

}  // namespace

// A value without a row gets the first one, 32-bit float WAV, so the reference is valid for any
// argument.
const OutputFormatRow& outputFormatRow(OutputFormat format) {
  for (const OutputFormatRow& row : kOutputFormats)
    if (row.format == format) return row;
  return kOutputFormats[0];
}

const OutputFormatRow* outputFormatNamed(const std::string& name) {
  for (const OutputFormatRow& row : kOutputFormats)
    if (name == row.name) return &row;
  return nullptr;
}

std::string fileSuffix(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.find_last_of('.');
  // "/a.b/mix" has its last dot before the file name and ".flac" has it at the name's start, so
  // both give no suffix; "mix.FLAC" goes on and gives ".flac".
  if (dot == std::string::npos || dot <= start) return "";
  std::string suffix = path.substr(dot);
  for (char& c : suffix)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return suffix;
}

const OutputFormatRow* outputFormatForSuffix(const std::string& suffix) {
  for (const OutputFormatRow& row : kOutputFormats)
    if (formatTakesSuffix(row, suffix)) return &row;
  return nullptr;
}

bool formatTakesSuffix(const OutputFormatRow& row, const std::string& suffix) {
  // Unused suffix slots are null and must be skipped before the comparison.
  for (const char* s : row.suffixes)
    if (s && suffix == s) return true;
  return false;
}

std::string outputFormatNames() {
  std::string names;
  for (const OutputFormatRow& row : kOutputFormats) names += (names.empty() ? "" : ", ") + std::string(row.name);
  return names;
}

// Three rows share .wav, which is listed once: ".wav, .flac, .aiff, .aif".
std::string outputSuffixes() {
  std::vector<std::string> seen;
  for (const OutputFormatRow& row : kOutputFormats)
    for (const char* s : row.suffixes)
      if (s && std::find(seen.begin(), seen.end(), s) == seen.end()) seen.push_back(s);
  std::string list;
  for (const std::string& s : seen) list += (list.empty() ? "" : ", ") + s;
  return list;
}

}  // namespace render
