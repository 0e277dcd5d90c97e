// A file that appears at its path only once it is complete: written under a
// temporary name in the same folder (so the rename cannot cross file
// systems), synced, then renamed over the path. Until then, and whenever a
// step fails, whatever was at the path stays as it was, and the temporary
// goes when the object does. Used by every writer of the tools, whose errors
// must leave no half-written or overwritten file.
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

  // Creates the temporary, exclusively. False with the system's reason in
  // *reason; a path that names a folder (or ends in '/') is refused.
  bool create(std::string* reason);

  const std::string& path() const { return path_; }
  const std::string& temporaryPath() const { return temporary_; }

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
  std::string path_, temporary_;
  int descriptor_ = -1;
  bool committed_ = false;
};

// Flushes a descriptor's data to the disc and closes it; false with the
// reason if either fails. Before a rename, so a crash cannot leave a replaced
// file empty.
bool syncAndClose(int descriptor, std::string* reason);

// The whole of data as the file at path, through a ReplacingFile.
bool replaceFile(const std::string& path, const void* data, size_t size, std::string* reason);

}  // namespace files
