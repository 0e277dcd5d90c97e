/*
 * Writes a file under a hidden temporary name beside its target and renames it into place when it
 * is complete. The calls run in the order create, write, commit; replaceFile chains them and stops
 * at the first failure, and the destructor then clears up through discard. A descriptor of -1
 * means nothing is open, and an empty temporary_ means there is nothing to rename or remove.
 * Failures go through fail, which turns an errno value into the caller's text.
 */
#include "replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#endif

namespace files {
namespace {

#ifdef _WIN32
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_BINARY;
constexpr const char* kSeparators = "/\\";
int processId() { return _getpid(); }
int flushToDisc(int descriptor) { return _commit(descriptor); }
#else
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
constexpr const char* kSeparators = "/";
int processId() { return static_cast<int>(getpid()); }
int flushToDisc(int descriptor) { return fsync(descriptor); }
#endif

// Returns false so that callers can report and leave in one statement; a null reason is allowed.
bool fail(std::string* reason, int error) {
  if (reason) *reason = std::strerror(error);
  return false;
}

bool isFolder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isRegularFile(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// rename replaces a file atomically on POSIX but refuses to on Windows; only an
// existing regular file is removed for the retry there, never a folder.
bool renameOver(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  // Kept because the calls below may overwrite errno, and the caller reports the reason the first
  // rename failed.
  const int error = errno;
  if (!isRegularFile(to) || std::remove(to.c_str()) != 0) {
    errno = error;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& path) : path_(path) {}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::create(std::string* reason) {
  const size_t slash = path_.find_last_of(kSeparators);
  const std::string folder = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  std::string name = path_.substr(slash == std::string::npos ? 0 : slash + 1);
  // An empty name means that the path is empty or ends in a separator.
  if (name.empty() || isFolder(path_)) return fail(reason, EISDIR);
  if (name.size() > 200) name = "orbivane";  // room for the suffix within a file name's limit
  const std::string prefix = folder + "." + name + "." + std::to_string(processId()) + "-";
  // For "out/a.wav" in process 42 the first name tried is "out/.a.wav.42-0.tmp". O_EXCL makes open
  // fail if the name exists, and then the next number is tried, up to 1000; any other error ends
  // the search at once.
  for (int attempt = 0;; ++attempt) {
    temporary_ = prefix + std::to_string(attempt) + ".tmp";
    descriptor_ = ::open(temporary_.c_str(), kCreateFlags, 0666);
    if (descriptor_ >= 0) return true;
    if (errno != EEXIST || attempt == 1000) {
      const int error = errno;
      temporary_.clear();
      return fail(reason, error);
    }
  }
}

int ReplacingFile::takeDescriptor() {
  const int descriptor = descriptor_;
  // Forgotten here, so neither commit nor discard closes a descriptor that now belongs to the
  // caller.
  descriptor_ = -1;
  return descriptor;
}

bool ReplacingFile::write(const void* data, size_t size, std::string* reason) {
  if (descriptor_ < 0) return fail(reason, EBADF);
  const char* bytes = static_cast<const char*>(data);
  // write may accept fewer bytes than asked, so the loop goes on from where it stopped. An
  // interrupted call is repeated, and a count of zero is reported as a full disc rather than
  // retried for ever.
  for (size_t done = 0; done < size;) {
    const auto n = ::write(descriptor_, bytes + done, static_cast<unsigned>(size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(reason, n < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(n);
  }
  return true;
}

bool ReplacingFile::commit(std::string* reason) {
  // Data is synced and the descriptor closed before the rename. It may already be closed here, if
  // the caller took it with takeDescriptor.
  if (descriptor_ >= 0 && !syncAndClose(takeDescriptor(), reason)) return false;
  if (temporary_.empty()) return fail(reason, ENOENT);
  if (!renameOver(temporary_, path_)) return fail(reason, errno);
  committed_ = true;
  return true;
}

void ReplacingFile::discard() {
  if (descriptor_ >= 0) ::close(takeDescriptor());
  if (!committed_ && !temporary_.empty()) std::remove(temporary_.c_str());
  temporary_.clear();
}

void ReplacingFile::removeCommitted() {
  if (committed_) std::remove(path_.c_str());
}

bool syncAndClose(int descriptor, std::string* reason) {
  const bool synced = flushToDisc(descriptor) == 0;
  // Saved before close can change errno; it is used just when the flush failed. The descriptor is
  // closed either way.
  const int syncError = errno;
  if (::close(descriptor) != 0) return fail(reason, errno);
  return synced || fail(reason, syncError);
}

bool replaceFile(const std::string& path, const void* data, size_t size, std::string* reason) {
  // Going out of scope removes the temporary if any step failed.
  ReplacingFile file(path);
  return file.create(reason) && file.write(data, size, reason) && file.commit(reason);
}

}  // namespace files
