// Audio in and out through libsndfile, and output files that appear only
// once they are complete.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "render.h"
#include "replacing_file.h"

struct sf_private_tag;

namespace render {

// Interleaved 32-bit float frames, read in order.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  virtual int channels() const = 0;
  virtual int sampleRate() const = 0;  // Hz
  virtual int64_t frames() const = 0;  // -1 when unknown
  virtual std::string name() const = 0;
  // What the file's header says it holds, which can be more than a cut file
  // gives; -1 when unknown.
  virtual int64_t announcedFrames() const { return frames(); }
  // Up to `count` frames; fewer only at the end.
  virtual int64_t read(float* interleaved, int64_t count) = 0;
};

// Whether two paths name the same file: through links and any spelling of
// the path where both exist, by directory and name where one does not yet.
bool sameFile(const std::string& a, const std::string& b);

// Throws Failure "cannot read input ..." when the file cannot be opened or decoded.
std::unique_ptr<AudioSource> openAudioFile(const std::string& path);

// A files::ReplacingFile whose errors are Failures naming the file, and whose
// temporary also goes on SIGINT/SIGTERM once removePendingFilesOnSignal() is
// in force.
class PendingFile {
 public:
  // `what` names the file in messages: "output", "plot".
  PendingFile(const std::string& path, const std::string& what);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  const std::string& path() const { return file_.path(); }
  // The replaced file's other hard links, which keep its old contents.
  unsigned otherLinks() const { return file_.otherLinks(); }
  // The open descriptor of the temporary file; the caller takes it over.
  int takeDescriptor();
  Failure writeError(const std::string& reason) const;
  // All of data onto the file, ready for commit().
  void writeAll(const std::string& data);
  void commit();
  // Undoes a commit, for when a later file of the same render cannot be committed.
  void removeCommitted();

 private:
  files::ReplacingFile file_;
  std::string what_;
  int slot_ = -1;
};

// Syncs and closes a descriptor taken from `file`, which gets -1.
void closeDescriptor(const PendingFile& file, int* descriptor);

// Float WAVs are written here, in the canonical form other readers expect
// (an 18-byte fmt chunk with cbSize 0 and a fact chunk with the frame
// count), the samples' bits as they are; the other formats by libsndfile.
class AudioFileWriter {
 public:
  AudioFileWriter(PendingFile& file, OutputFormat format, int sampleRate, int channels);
  ~AudioFileWriter();
  void write(const float* interleaved, int64_t frames);
  // Flushes and closes; must succeed before the file is committed.
  void close();
  // Samples beyond full scale, clipped by an integer format.
  int64_t clippedSamples() const { return clipped_; }

 private:
  void writeBytes(const void* data, size_t size);
  std::string floatWavHeader() const;

  PendingFile& file_;
  sf_private_tag* sound_ = nullptr;
  int descriptor_ = -1;
  int channels_;
  int sampleRate_;  // Hz
  bool integer_;
  bool floatWav_;
  int64_t frames_ = 0;
  int64_t clipped_ = 0;
  std::string bytes_;  // a block's samples, little-endian
};

}  // namespace render
