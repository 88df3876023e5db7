#pragma once
#include <filesystem>

namespace platform {

// One running copy of the game owns its data folder for its whole life: an
// advisory lock (flock) on a file in the folder, let go when the process
// ends however it ends. A second copy on the same folder finds it taken and
// must write nothing there.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "vorla-trivia.lock";

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the folder (making it when missing), waiting up to waitMs for a
  // copy that is quitting. False when another copy holds it. A folder where
  // no lock can be taken at all (read-only, no locks on that file system)
  // counts as owned: nothing can tell another copy apart there.
  bool acquire(const std::filesystem::path& folder, int waitMs);
  bool owned() const { return owned_; }
  void release();

 private:
  int fd_ = -1;
  bool owned_ = false;
};

}  // namespace platform
