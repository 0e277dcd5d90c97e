/*
 * Writes new contents to an exclusively created temporary beside the target, then renames it into
 * place. create settles the target, clears stale temporaries and opens its own; write fills it;
 * commit syncs, closes and renames. The order matters: write without a descriptor fails with
 * EBADF, commit without a temporary with ENOENT. descriptor_, temporary_ and committed_ tell
 * discard, which the destructor also runs, what is left to undo. On POSIX the PID in the name and
 * a lock on the file let removeStaleTemporaries tell an ended writer's leftovers from a live
 * one's.
 */
#include "replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <dirent.h>
#include <signal.h>
#include <sys/file.h>
#endif

namespace files {
namespace {

#ifdef _WIN32
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_BINARY;
constexpr const char* kSeparators = "/\\";
int processId() { return _getpid(); }
int flushToDisc(int descriptor) { return _commit(descriptor); }
#else
// O_EXCL gives the EEXIST that create's loop retries on. O_CLOEXEC keeps the descriptor, and the
// lock that goes with it, out of programs this process starts.
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
constexpr const char* kSeparators = "/";
int processId() { return static_cast<int>(getpid()); }
int flushToDisc(int descriptor) { return fsync(descriptor); }
#endif

bool fail(std::string* reason, int error) {
  if (reason) *reason = std::strerror(error);
  return false;
}

// The index just past the last separator: 2 for "a/b", 0 for "b". It equals the size for an empty
// path or one ending in a separator, which is how create spots a missing name.
size_t nameStart(const std::string& path) {
  const size_t slash = path.find_last_of(kSeparators);
  return slash == std::string::npos ? 0 : slash + 1;
}

#ifndef _WIN32
bool failWith(std::string* reason, const char* text) {
  if (reason) *reason = text;
  return false;
}

// Temporaries are named ".NAME.PID-N.tmp": the PID, or -1 for another name.
long temporaryOwner(const std::string& name) {
  const std::string suffix = ".tmp";
  // The size test comes first so that the subtraction in the compare cannot wrap below zero.
  if (name.size() < 1 + suffix.size() || name[0] != '.' ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return -1;
  // Parsed from the end, since NAME may itself hold dots, digits and hyphens. For
  // ".a.txt.123-0.tmp", at goes from 12 to 11 over the attempt, pidEnd is 10 at the hyphen, and at
  // stops at 7, giving 123.
  size_t at = name.size() - suffix.size();
  const size_t attemptEnd = at;
  while (at > 0 && name[at - 1] >= '0' && name[at - 1] <= '9') --at;
  if (at == attemptEnd || at == 0 || name[at - 1] != '-') return -1;
  const size_t pidEnd = --at;
  while (at > 0 && name[at - 1] >= '0' && name[at - 1] <= '9') --at;
  // A start below 2 would make the leading dot the one before the PID, leaving no room for NAME.
  // Nine digits at most keep the number within a 32-bit long.
  if (at == pidEnd || at < 2 || name[at - 1] != '.' || pidEnd - at > 9) return -1;
  return std::strtol(name.substr(at, pidEnd - at).c_str(), nullptr, 10);
}
#endif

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
  // Kept because the calls below may change errno, and the caller reports the first rename's
  // error.
  const int error = errno;
  if (!isRegularFile(to) || std::remove(to.c_str()) != 0) {
    errno = error;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

#ifndef _WIN32
// The file a path names once every symbolic link on its last part is
// followed (a link's relative target counts from the link's folder); the
// path itself where it is no link. False, with errno, for a loop.
bool followLinks(const std::string& path, std::string* target) {
  std::string at = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat status;
    // A name that does not exist ends the walk too, so a dangling link yields the file it would
    // name, and create makes it there.
    if (lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      *target = at;
      return true;
    }
    char link[4096];
    const ssize_t n = readlink(at.c_str(), link, sizeof link);
    // readlink does not report truncation, so a result that fills the buffer counts as cut short.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof link) return false;
    const std::string named(link, static_cast<size_t>(n));
    // A link "a/b" holding "c/d" leads to "a/c/d".
    at = named[0] == '/' ? named : at.substr(0, nameStart(at)) + named;
  }
  errno = ELOOP;
  return false;
}

// Signal 0 only checks for the process. Any error but ESRCH, such as EPERM for another user's
// process, means it exists. Zero and negative numbers would address process groups.
bool processRuns(long pid) { return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH); }
#endif

}  // namespace

int removeStaleTemporaries(const std::string& folder) {
#ifdef _WIN32
  (void)folder;
  return 0;
#else
  DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
  if (!listing) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    const long pid = temporaryOwner(name);
    if (pid < 0 || processRuns(pid)) continue;
    // The folder must be empty or end in a separator, as the prefix create passes does.
    const std::string path = folder + name;
    // O_NOFOLLOW refuses a symbolic link under such a name, and O_NONBLOCK keeps a FIFO from
    // stalling the open.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) continue;
    struct stat status;
    // A writer holds its temporary's lock until the rename, whatever its PID says here.
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == getuid() &&
        flock(descriptor, LOCK_EX | LOCK_NB) == 0 && unlink(path.c_str()) == 0)
      ++removed;
    ::close(descriptor);
  }
  closedir(listing);
  return removed;
#endif
}

ReplacingFile::ReplacingFile(const std::string& path) : path_(path), target_(path) {}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::create(std::string* reason) {
  if (path_.size() == nameStart(path_) || isFolder(path_)) return fail(reason, EISDIR);
#ifndef _WIN32
  if (!followLinks(path_, &target_)) return fail(reason, errno);
  struct stat replaced;
  const bool replacing = stat(target_.c_str(), &replaced) == 0;
  if (replacing) {
    if (S_ISDIR(replaced.st_mode)) return fail(reason, EISDIR);
    if (!S_ISREG(replaced.st_mode)) return failWith(reason, "not a regular file");
    // The rename needs write permission on the folder only, so without this test a read-only file
    // would be replaced.
    if (access(target_.c_str(), W_OK) != 0) return fail(reason, errno);
    otherLinks_ = replaced.st_nlink > 1 ? static_cast<unsigned>(replaced.st_nlink - 1) : 0;
  }
#endif
  const size_t start = nameStart(target_);
  const std::string folder = target_.substr(0, start);
  std::string name = target_.substr(start);
  if (name.size() > 200) name = "orbivane";  // room for the suffix within a file name's limit
  removeStaleTemporaries(folder);
  const std::string prefix = folder + "." + name + "." + std::to_string(processId()) + "-";
  for (int attempt = 0;; ++attempt) {
    temporary_ = prefix + std::to_string(attempt) + ".tmp";
    descriptor_ = ::open(temporary_.c_str(), kCreateFlags, 0666);
    if (descriptor_ >= 0) break;
    if (errno != EEXIST || attempt == 1000) {
      const int error = errno;
      // Cleared so that discard does not remove a file this object never created.
      temporary_.clear();
      return fail(reason, error);
    }
  }
#ifndef _WIN32
  // The duplicate shares the open file that flock locks, so the lock outlasts the closing of
  // descriptor_ in commit and ends when lock_ is closed as well.
  lock_ = fcntl(descriptor_, F_DUPFD_CLOEXEC, 0);
  if (lock_ >= 0) flock(lock_, LOCK_EX | LOCK_NB);
  if (replacing) {
    // The owner first: a change of owner may clear the mode's set-ID bits.
    if (fchown(descriptor_, replaced.st_uid, replaced.st_gid) != 0) {
      // Not ours to give away: the group where we may, else the file stays ours, as cp makes it.
      if (fchown(descriptor_, static_cast<uid_t>(-1), replaced.st_gid) != 0) errno = 0;
    }
    if (fchmod(descriptor_, replaced.st_mode & 07777) != 0) {
      const int error = errno;
      discard();
      return fail(reason, error);
    }
  }
#endif
  return true;
}

// Afterwards write fails and commit only renames, so the caller must finish with syncAndClose
// before calling commit.
int ReplacingFile::takeDescriptor() {
  const int descriptor = descriptor_;
  descriptor_ = -1;
  return descriptor;
}

bool ReplacingFile::write(const void* data, size_t size, std::string* reason) {
  if (descriptor_ < 0) return fail(reason, EBADF);
  const char* bytes = static_cast<const char*>(data);
  for (size_t done = 0; done < size;) {
    const auto n = ::write(descriptor_, bytes + done, static_cast<unsigned>(size - done));
    if (n < 0 && errno == EINTR) continue;
    // A result of zero sets no errno, so it is reported as a full disc.
    if (n <= 0) return fail(reason, n < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(n);
  }
  return true;
}

bool ReplacingFile::commit(std::string* reason) {
  if (descriptor_ >= 0 && !syncAndClose(takeDescriptor(), reason)) return false;
  if (temporary_.empty()) return fail(reason, ENOENT);
  if (!renameOver(temporary_, target_)) return fail(reason, errno);
  committed_ = true;
  releaseLock();
  return true;
}

void ReplacingFile::discard() {
  if (descriptor_ >= 0) ::close(takeDescriptor());
  if (!committed_ && !temporary_.empty()) std::remove(temporary_.c_str());
  releaseLock();
  temporary_.clear();
}

void ReplacingFile::releaseLock() {
  if (lock_ >= 0) ::close(lock_);
  lock_ = -1;
}

// Removes the target, not a symbolic link that led to it, and does not bring back replaced
// contents.
void ReplacingFile::removeCommitted() {
  if (committed_) std::remove(target_.c_str());
}

bool syncAndClose(int descriptor, std::string* reason) {
  const bool synced = flushToDisc(descriptor) == 0;
  // Saved before close can change it. The descriptor is closed even when the flush failed, and an
  // error from close is the one reported.
  const int syncError = errno;
  if (::close(descriptor) != 0) return fail(reason, errno);
  return synced || fail(reason, syncError);
}

std::string otherLinksNote(const std::string& path, unsigned otherLinks) {
  if (otherLinks == 0) return "";
  return "'" + path + "' is a new file now; its " + std::to_string(otherLinks) +
         (otherLinks == 1 ? " other hard link keeps" : " other hard links keep") + " the old contents";
}

bool replaceFile(const std::string& path, const void* data, size_t size, std::string* reason) {
  ReplacingFile file(path);
  return file.create(reason) && file.write(data, size, reason) && file.commit(reason);
}

}  // namespace files
