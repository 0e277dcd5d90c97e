#include "audio_file.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>

namespace render {

namespace {

std::string withoutFinalPeriod(std::string text) {
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  return text;
}

class SoundFileSource : public AudioSource {
 public:
  SoundFileSource(const std::string& path, int descriptor, SNDFILE* sound, const SF_INFO& info)
      : path_(path), descriptor_(descriptor), sound_(sound), info_(info) {}
  ~SoundFileSource() override {
    sf_close(sound_);
    ::close(descriptor_);
  }

  int channels() const override { return info_.channels; }
  int sampleRate() const override { return info_.samplerate; }
  int64_t frames() const override { return info_.frames == SF_COUNT_MAX ? -1 : info_.frames; }
  std::string name() const override { return path_; }

  int64_t read(float* interleaved, int64_t count) override {
    const sf_count_t got = sf_readf_float(sound_, interleaved, count);
    if (got < count && sf_error(sound_) != SF_ERR_NO_ERROR)
      throw Failure("cannot read input '" + path_ + "': " + withoutFinalPeriod(sf_strerror(sound_)));
    return got;
  }

 private:
  std::string path_;
  int descriptor_;
  SNDFILE* sound_;
  SF_INFO info_;
};

// Temporary files to remove when a signal ends the process; plain storage,
// because the handler may use nothing else.
constexpr int kSlots = 4;
constexpr size_t kSlotPathSize = PATH_MAX;
char slotPaths[kSlots][kSlotPathSize];
volatile sig_atomic_t slotUsed[kSlots];

int claimSlot(const std::string& path) {
  if (path.size() >= kSlotPathSize) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (slotUsed[i]) continue;
    std::memcpy(slotPaths[i], path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slotUsed[i] = 1;
    return i;
  }
  return -1;
}

void releaseSlot(int slot) {
  if (slot >= 0) slotUsed[slot] = 0;
}

extern "C" void removePendingAndEnd(int signal) {
  for (int i = 0; i < kSlots; ++i)
    if (slotUsed[i]) unlink(slotPaths[i]);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

int formatCode(OutputFormat format) {
  switch (format) {
    case OutputFormat::kWav16: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case OutputFormat::kWav24: return SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    case OutputFormat::kWav32f: return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    case OutputFormat::kFlac: return SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    case OutputFormat::kAiff: return SF_FORMAT_AIFF | SF_FORMAT_PCM_24;
  }
  return 0;
}

}  // namespace

std::unique_ptr<AudioSource> openAudioFile(const std::string& path) {
  auto failure = [&](const std::string& reason) {
    return Failure("cannot read input '" + path + "': " + withoutFinalPeriod(reason));
  };
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw failure(std::strerror(errno));
  struct stat status;
  if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(descriptor);
    throw failure(std::strerror(EISDIR));
  }
  SF_INFO info;
  std::memset(&info, 0, sizeof(info));
  SNDFILE* sound = sf_open_fd(descriptor, SFM_READ, &info, SF_FALSE);
  if (!sound) {
    const std::string reason = sf_strerror(nullptr);
    ::close(descriptor);
    throw failure(reason);
  }
  std::unique_ptr<AudioSource> source(new SoundFileSource(path, descriptor, sound, info));
  if (info.channels != 1 && info.channels != 2)
    throw Failure("input '" + path + "' has " + std::to_string(info.channels) +
                  " channels; only mono and stereo are rendered");
  if (info.samplerate <= 0) throw failure("no sample rate");
  return source;
}

PendingFile::PendingFile(const std::string& path, const std::string& what) : path_(path), what_(what) {
  const size_t slash = path.find_last_of('/');
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
  struct stat status;
  if (base.empty() || (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)))
    throw writeError(std::strerror(EISDIR));
  if (base.size() > 200) base = "orbivane-render";  // room for the suffix within a file name's limit
  const std::string prefix = directory + "." + base + "." + std::to_string(getpid()) + "-";
  for (int attempt = 0;; ++attempt) {
    temporary_ = prefix + std::to_string(attempt) + ".tmp";
    descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ >= 0) break;
    if (errno != EEXIST || attempt == 1000) throw writeError(std::strerror(errno));
  }
  slot_ = claimSlot(temporary_);
}

PendingFile::~PendingFile() {
  if (committed_) return;
  if (descriptor_ >= 0) ::close(descriptor_);
  unlink(temporary_.c_str());
  releaseSlot(slot_);
}

int PendingFile::takeDescriptor() {
  const int descriptor = descriptor_;
  descriptor_ = -1;
  return descriptor;
}

Failure PendingFile::writeError(const std::string& reason) const {
  return Failure("cannot write " + what_ + " '" + path_ + "': " + withoutFinalPeriod(reason));
}

void PendingFile::commit() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
    descriptor_ = -1;
  }
  if (rename(temporary_.c_str(), path_.c_str()) != 0) throw writeError(std::strerror(errno));
  committed_ = true;
  releaseSlot(slot_);
}

void PendingFile::removeCommitted() {
  if (committed_) unlink(path_.c_str());
}

void closeDescriptor(const PendingFile& file, int* descriptor) {
  const int d = *descriptor;
  *descriptor = -1;
  // Synced before the rename, so a crash cannot leave a replaced file empty.
  const bool ok = fsync(d) == 0;
  const int syncError = errno;
  if (::close(d) != 0 || !ok) throw file.writeError(std::strerror(ok ? errno : syncError));
}

void writeWholeFile(PendingFile& file, const std::string& data) {
  int descriptor = file.takeDescriptor();
  for (size_t done = 0; done < data.size();) {
    const ssize_t n = ::write(descriptor, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = errno;
      ::close(descriptor);
      throw file.writeError(std::strerror(n < 0 ? error : ENOSPC));
    }
    done += static_cast<size_t>(n);
  }
  closeDescriptor(file, &descriptor);
}

void removePendingFilesOnSignal() {
  struct sigaction action;
  std::memset(&action, 0, sizeof(action));
  action.sa_handler = removePendingAndEnd;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

AudioFileWriter::AudioFileWriter(PendingFile& file, OutputFormat format, int sampleRate, int channels)
    : file_(file), channels_(channels), integer_(format != OutputFormat::kWav32f) {
  SF_INFO info;
  std::memset(&info, 0, sizeof(info));
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = formatCode(format);
  descriptor_ = file.takeDescriptor();
  sound_ = sf_open_fd(descriptor_, SFM_WRITE, &info, SF_FALSE);
  if (!sound_) throw file.writeError(sf_strerror(nullptr));
  // Without this, libsndfile wraps samples beyond full scale around.
  if (integer_) sf_command(sound_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // The peak chunk carries the time of writing; without it equal renders give equal files.
  sf_command(sound_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
}

AudioFileWriter::~AudioFileWriter() {
  if (sound_) sf_close(sound_);
  if (descriptor_ >= 0) ::close(descriptor_);
}

void AudioFileWriter::write(const float* interleaved, int64_t frames) {
  if (integer_)
    for (int64_t i = 0; i < frames * channels_; ++i)
      if (!(std::fabs(interleaved[i]) <= 1.0f)) ++clipped_;
  if (sf_writef_float(sound_, interleaved, frames) != frames) throw file_.writeError(sf_strerror(sound_));
}

void AudioFileWriter::close() {
  SNDFILE* sound = sound_;
  sound_ = nullptr;
  const int error = sf_close(sound);
  if (error != SF_ERR_NO_ERROR) throw file_.writeError(sf_error_number(error));
  closeDescriptor(file_, &descriptor_);
}

}  // namespace render
