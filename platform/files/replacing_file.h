// A file that appears at its path only once it is complete: written under a
// temporary name in the same folder (so the rename cannot cross file
// systems), synced, then renamed over the path. Until then, and whenever a
// step fails, whatever was at the path stays as it was, and the temporary
// goes when the object does. Used by every writer of the tools, whose errors
// must leave no half-written or overwritten file.
//
// On POSIX systems a replaced file is treated as cp treats it: refused where
// its user could not open it for writing, its mode (and owner and group,
// where the system lets us) kept, a symbolic link written through to the
// file it names. A replaced file with other hard links is replaced all the
// same (they keep the old contents: see otherLinks()). The temporary holds a
// lock while the object lives, so that a later writer into the same folder
// removes the temporaries of writers that were killed, and only theirs.
#pragma once

#include <cstddef>
#include <string>

namespace files {

class ReplacingFile {
 public:
  explicit ReplacingFile(const std::string& path);
  // Removes the temporary unless committed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary, exclusively, first removing stale ones of ours in
  // its folder. False with the system's reason in *reason; a path that names a
  // folder (or ends in '/'), something other than a regular file, or a file
  // its user may not write is refused.
  bool create(std::string* reason);

  const std::string& path() const { return path_; }
  // Where the file is written: the path, or the file a symbolic link there names.
  const std::string& target() const { return target_; }
  const std::string& temporaryPath() const { return temporary_; }
  // The other hard links of the file being replaced, which keep its old
  // contents; 0 where there are none or nothing is replaced.
  unsigned otherLinks() const { return otherLinks_; }

  // The temporary's open descriptor, which the caller then owns (and closes
  // with syncAndClose); -1 when there is none.
  int takeDescriptor();
  // All of data onto the temporary.
  bool write(const void* data, size_t size, std::string* reason);
  // Closes the temporary if still open, then renames it over the path.
  bool commit(std::string* reason);
  // Closes and removes the temporary now, unless committed.
  void discard();
  // Removes the committed file again, for a set of files that must all appear or none.
  void removeCommitted();

 private:
  void releaseLock();

  std::string path_, target_, temporary_;
  int descriptor_ = -1;
  int lock_ = -1;  // a second descriptor of the temporary, holding its lock until the rename
  unsigned otherLinks_ = 0;
  bool committed_ = false;
};

// Flushes a descriptor's data to the disc and closes it; false with the
// reason if either fails. Before a rename, so a crash cannot leave a replaced
// file empty.
bool syncAndClose(int descriptor, std::string* reason);

// Removes the temporaries of ReplacingFiles in `folder` ("" for the current
// one) whose writer has ended without removing them: named as ours, owned by
// this user, not locked, and of a process that no longer runs. Returns how
// many went. Does nothing on Windows.
int removeStaleTemporaries(const std::string& folder);

// The one line a tool says about a replaced file with other hard links, or
// empty where it had none.
std::string otherLinksNote(const std::string& path, unsigned otherLinks);

// The whole of data as the file at path, through a ReplacingFile.
bool replaceFile(const std::string& path, const void* data, size_t size, std::string* reason);

}  // namespace files
