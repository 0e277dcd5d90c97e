/*
 * Reads audio files through libsndfile and writes rendered ones, float WAV by its own code and the
 * other formats through libsndfile. A PendingFile creates a temporary file and enters its path in
 * a small table that the signal handler reads. AudioFileWriter takes over the descriptor, write()
 * adds blocks, and close() completes and syncs the file; only then may commit() put it in place
 * and free the table entry. Errors surface as Failure exceptions that name the file, and
 * destructors clean up whatever a throw leaves behind.
 */
#include "audio_file.h"

#include "output_formats.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace render {

namespace {

// Library messages are placed inside our own, so trailing periods and spaces go in any mix: "Bad
// format. ." becomes "Bad format".
std::string withoutFinalPeriod(std::string text) {
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  return text;
}

class SoundFileSource : public AudioSource {
 public:
  SoundFileSource(const std::string& path, int descriptor, SNDFILE* sound, const SF_INFO& info, int64_t announced)
      : path_(path), descriptor_(descriptor), sound_(sound), info_(info), announced_(announced) {}
  ~SoundFileSource() override {
    // The sound was opened with SF_FALSE, so sf_close leaves the descriptor open; it needs its own
    // close, after the sound that uses it.
    sf_close(sound_);
    ::close(descriptor_);
  }

  int channels() const override { return info_.channels; }
  int sampleRate() const override { return info_.samplerate; }
  // SF_COUNT_MAX is libsndfile's mark for an unknown length, which the interface expresses as -1.
  int64_t frames() const override { return info_.frames == SF_COUNT_MAX ? -1 : info_.frames; }
  std::string name() const override { return path_; }
  int64_t announcedFrames() const override { return announced_ >= 0 ? announced_ : frames(); }

  int64_t read(float* interleaved, int64_t count) override {
    const sf_count_t got = sf_readf_float(sound_, interleaved, count);
    // A short count is normal at the end of the file; it is an error only if libsndfile has
    // recorded one as well.
    if (got < count && sf_error(sound_) != SF_ERR_NO_ERROR)
      throw Failure("cannot read input '" + path_ + "': " + withoutFinalPeriod(sf_strerror(sound_)));
    return got;
  }

 private:
  std::string path_;
  int descriptor_;
  SNDFILE* sound_;
  SF_INFO info_;
  int64_t announced_;
};

// Temporary files to remove when a signal ends the process; plain storage,
// because the handler may use nothing else.
constexpr int kSlots = 4;
constexpr size_t kSlotPathSize = PATH_MAX;
char slotPaths[kSlots][kSlotPathSize];
// volatile sig_atomic_t is the type a signal handler may read while the interrupted code writes
// it.
volatile sig_atomic_t slotUsed[kSlots];

// Returns the slot's index, or -1 when the path with its final zero does not fit or every slot is
// taken. The file can still be written then, but the handler does not know of it.
int claimSlot(const std::string& path) {
  if (path.size() >= kSlotPathSize) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (slotUsed[i]) continue;
    std::memcpy(slotPaths[i], path.c_str(), path.size() + 1);
    // The fence keeps the compiler from setting the flag before the path is copied, so a signal at
    // any point finds either a free slot or a whole path.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slotUsed[i] = 1;
    return i;
  }
  return -1;
}

// Takes -1 as well, which is what a failed claim or an earlier commit leaves in slot_.
void releaseSlot(int slot) {
  if (slot >= 0) slotUsed[slot] = 0;
}

extern "C" void removePendingAndEnd(int signal) {
  for (int i = 0; i < kSlots; ++i)
    if (slotUsed[i]) unlink(slotPaths[i]);
  // With the default action restored, raising the signal again ends the process by that very
  // signal, so its parent sees the true cause.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

uint32_t littleEndian32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint32_t bigEndian32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// The frame count a WAV or AIFF header announces, which libsndfile quietly
// shortens to what a cut file holds; -1 for other files, or where the header
// leaves the length open (a streamed WAV's 0 or 0xffffffff).
int64_t announcedFrames(int descriptor) {
  unsigned char head[12];
  // pread leaves the descriptor's position alone, which matters because libsndfile reads through
  // the same descriptor.
  if (pread(descriptor, head, sizeof(head), 0) != static_cast<ssize_t>(sizeof(head))) return -1;
  const bool wav = std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
  const bool aiff = std::memcmp(head, "FORM", 4) == 0 &&
                    (std::memcmp(head + 8, "AIFF", 4) == 0 || std::memcmp(head + 8, "AIFC", 4) == 0);
  if (!wav && !aiff) return -1;
  uint32_t blockAlign = 0;  // bytes per WAV frame
  off_t at = 12;
  // The limit on chunks bounds the work on a malformed file.
  for (int chunk = 0; chunk < 64; ++chunk) {
    unsigned char header[8 + 16];
    // Reads the 8-byte chunk header and up to 16 bytes of its body. Near the end of the file fewer
    // may come, so each use below checks for the length it needs.
    const ssize_t got = pread(descriptor, header, sizeof(header), at);
    if (got < 8) return -1;
    const uint32_t size = wav ? littleEndian32(header + 4) : bigEndian32(header + 4);
    if (wav && std::memcmp(header, "fmt ", 4) == 0 && got >= 8 + 14)
      blockAlign = uint32_t{header[8 + 12]} | uint32_t{header[8 + 13]} << 8;
    // Relies on the fmt chunk having come first; otherwise blockAlign is still 0 and the length is
    // unknown. A size of 800 with 8 bytes per frame gives 100 frames.
    if (wav && std::memcmp(header, "data", 4) == 0)
      return blockAlign == 0 || size == 0 || size == 0xffffffffu ? int64_t{-1} : int64_t{size / blockAlign};
    // The COMM body starts with a 2-byte channel count, and the frame count follows it.
    if (aiff && std::memcmp(header, "COMM", 4) == 0 && got >= 8 + 6) return int64_t{bigEndian32(header + 8 + 2)};
    // For example, a chunk at 12 with size 5 is followed by one at 12 + 8 + 5 + 1 = 26.
    at += 8 + static_cast<off_t>(size) + (size & 1);  // chunks are padded to even sizes
  }
  return -1;
}

// The directory entry a path names: its directory resolved, its name kept.
std::string filePlace(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // "a.wav" gives ".", "/a.wav" gives "/" and "out/a.wav" gives "out".
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  char* real = realpath(directory.c_str(), nullptr);
  // When the directory cannot be resolved, the path stands for itself and sameFile compares it as
  // text.
  if (!real) return path;
  const std::string place = std::string(real) + "/" + name;
  std::free(real);
  return place;
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  // Device and inode together identify a file, so hard links to it count as the same file too.
  if (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  return filePlace(a) == filePlace(b);
}

std::unique_ptr<AudioSource> openAudioFile(const std::string& path) {
  auto failure = [&](const std::string& reason) {
    return Failure("cannot read input '" + path + "': " + withoutFinalPeriod(reason));
  };
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw failure(std::strerror(errno));
  struct stat status;
  // Opening a directory read-only succeeds, so it has to be caught here to get a fitting message.
  if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(descriptor);
    throw failure(std::strerror(EISDIR));
  }
  SF_INFO info;
  std::memset(&info, 0, sizeof(info));
  SNDFILE* sound = sf_open_fd(descriptor, SFM_READ, &info, SF_FALSE);
  if (!sound) {
    // The message is copied into a string before anything else is called.
    const std::string reason = sf_strerror(nullptr);
    ::close(descriptor);
    throw failure(reason);
  }
  const int64_t announced = announcedFrames(descriptor);
  // From here the source owns the sound and the descriptor, so the throws below release both
  // through its destructor.
  std::unique_ptr<AudioSource> source(new SoundFileSource(path, descriptor, sound, info, announced));
  if (info.channels != 1 && info.channels != 2)
    throw Failure("input '" + path + "' has " + std::to_string(info.channels) +
                  " channels; only mono and stereo are rendered");
  if (info.samplerate <= 0) throw failure("no sample rate");
  return source;
}

PendingFile::PendingFile(const std::string& path, const std::string& what) : file_(path), what_(what) {
  std::string reason;
  if (!file_.create(&reason)) throw writeError(reason);
  slot_ = claimSlot(file_.temporaryPath());
}

PendingFile::~PendingFile() {
  // Discarding comes before the slot is released, so a signal in between still finds the path.
  file_.discard();
  releaseSlot(slot_);
}

int PendingFile::takeDescriptor() { return file_.takeDescriptor(); }

Failure PendingFile::writeError(const std::string& reason) const {
  return Failure("cannot write " + what_ + " '" + path() + "': " + withoutFinalPeriod(reason));
}

void PendingFile::commit() {
  std::string reason;
  if (!file_.commit(&reason)) throw writeError(reason);
  // Reached only after a successful commit; if that throws, the slot stays claimed until the
  // destructor. Setting slot_ to -1 keeps the destructor from freeing a slot that another file may
  // have claimed since.
  releaseSlot(slot_);
  slot_ = -1;
}

void PendingFile::removeCommitted() { file_.removeCommitted(); }

void closeDescriptor(const PendingFile& file, int* descriptor) {
  // The caller's copy becomes -1 before the close, so that after a throw its destructor does not
  // close the same number again.
  const int d = *descriptor;
  *descriptor = -1;
  std::string reason;
  if (!files::syncAndClose(d, &reason)) throw file.writeError(reason);
}

void PendingFile::writeAll(const std::string& data) {
  std::string reason;
  if (!file_.write(data.data(), data.size(), &reason)) throw writeError(reason);
}

void removePendingFilesOnSignal() {
  struct sigaction action;
  std::memset(&action, 0, sizeof(action));
  action.sa_handler = removePendingAndEnd;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

AudioFileWriter::AudioFileWriter(PendingFile& file, OutputFormat format, int sampleRate, int channels)
    : file_(file),
      channels_(channels),
      sampleRate_(sampleRate),
      integer_(format != OutputFormat::kWav32f),
      floatWav_(format == OutputFormat::kWav32f) {
  descriptor_ = file.takeDescriptor();
  if (floatWav_) {
    // This first header holds zero sizes and reserves the space that close() overwrites.
    const std::string header = floatWavHeader();
    writeBytes(header.data(), header.size());
    return;
  }
  SF_INFO info;
  std::memset(&info, 0, sizeof(info));
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = outputFormatRow(format).sndfileFormat;
  // SF_FALSE keeps the descriptor open past sf_close, so close() can still sync it.
  sound_ = sf_open_fd(descriptor_, SFM_WRITE, &info, SF_FALSE);
  if (!sound_) throw file.writeError(sf_strerror(nullptr));
  // Without this, libsndfile wraps samples beyond full scale around.
  if (integer_) sf_command(sound_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // The peak chunk carries the time of writing; without it equal renders give equal files.
  sf_command(sound_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
}

AudioFileWriter::~AudioFileWriter() {
  // Does work only when close() was not reached or threw, since close() clears both members as it
  // goes.
  if (sound_) sf_close(sound_);
  if (descriptor_ >= 0) ::close(descriptor_);
}

namespace {

// Must equal the length of what floatWavHeader() builds, as the RIFF size and the limit in write()
// are computed from it.
constexpr uint32_t kFloatWavHeaderBytes = 58;  // RIFF 12, fmt 8 + 18, fact 8 + 4, data 8

void putLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

}  // namespace

// Sizes from the frames written so far: zero at the start, final at close().
std::string AudioFileWriter::floatWavHeader() const {
  const uint32_t blockAlign = 4 * static_cast<uint32_t>(channels_);
  // Fits 32 bits because write() refuses frames beyond that. 100 stereo frames give 8 * 100 = 800
  // bytes.
  const uint32_t dataBytes = static_cast<uint32_t>(frames_) * blockAlign;
  std::string header = "RIFF";
  // The RIFF size leaves out its own tag and size field, 8 bytes: 58 - 8 + 800 = 850 for those 100
  // frames.
  putLittleEndian(header, kFloatWavHeaderBytes - 8 + dataBytes, 4);
  header += "WAVEfmt ";
  putLittleEndian(header, 18, 4);
  putLittleEndian(header, 3, 2);  // WAVE_FORMAT_IEEE_FLOAT
  putLittleEndian(header, static_cast<uint32_t>(channels_), 2);
  putLittleEndian(header, static_cast<uint32_t>(sampleRate_), 4);
  putLittleEndian(header, static_cast<uint32_t>(sampleRate_) * blockAlign, 4);  // bytes a second
  putLittleEndian(header, blockAlign, 2);
  putLittleEndian(header, 32, 2);  // bits a sample
  putLittleEndian(header, 0, 2);   // cbSize: no extension
  header += "fact";
  putLittleEndian(header, 4, 4);
  putLittleEndian(header, static_cast<uint32_t>(frames_), 4);
  header += "data";
  putLittleEndian(header, dataBytes, 4);
  return header;
}

void AudioFileWriter::writeBytes(const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  // One ::write may take only part of the data, so the loop goes on from what was accepted.
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::write(descriptor_, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    // A return of 0 sets no errno, so it is reported as a full disk.
    if (n <= 0) throw file_.writeError(std::strerror(n < 0 ? errno : ENOSPC));
    done += static_cast<size_t>(n);
  }
}

void AudioFileWriter::write(const float* interleaved, int64_t frames) {
  if (floatWav_) {
    // A RIFF file counts its bytes in 32 bits.
    const uint64_t limit = (uint64_t{0xffffffff} - (kFloatWavHeaderBytes - 8)) / (4 * static_cast<uint64_t>(channels_));
    // Checked before any byte of the block is written. For stereo the limit is (4294967295 - 50) /
    // 8 = 536870905 frames.
    if (static_cast<uint64_t>(frames_ + frames) > limit)
      throw file_.writeError("longer than a WAV file can hold (4 GiB); choose .flac, or --format wav24 for less");
    bytes_.clear();
    for (int64_t i = 0; i < frames * channels_; ++i) {
      uint32_t bits;
      // Copying the bit pattern keeps NaN and values beyond full scale unchanged.
      std::memcpy(&bits, &interleaved[i], sizeof bits);
      putLittleEndian(bytes_, bits, 4);
    }
    writeBytes(bytes_.data(), bytes_.size());
    frames_ += frames;
    return;
  }
  // The negated comparison also counts NaN, which a plain "> 1" would miss.
  if (integer_)
    for (int64_t i = 0; i < frames * channels_; ++i)
      if (!(std::fabs(interleaved[i]) <= 1.0f)) ++clipped_;
  if (sf_writef_float(sound_, interleaved, frames) != frames) throw file_.writeError(sf_strerror(sound_));
}

void AudioFileWriter::close() {
  if (floatWav_) {
    const std::string header = floatWavHeader();
    // pwrite replaces the header at offset 0, now that frames_ is final.
    if (pwrite(descriptor_, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()))
      throw file_.writeError(std::strerror(errno));
    closeDescriptor(file_, &descriptor_);
    return;
  }
  SNDFILE* sound = sound_;
  // Cleared before sf_close, so that the destructor does not close the sound again if the error
  // below is thrown.
  sound_ = nullptr;
  const int error = sf_close(sound);
  if (error != SF_ERR_NO_ERROR) throw file_.writeError(sf_error_number(error));
  closeDescriptor(file_, &descriptor_);
}

}  // namespace render
