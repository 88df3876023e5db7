/*
 * Replaces a file so that a crash leaves either the old content or the new, not a mix. The bytes
 * go to a temporary file, which is synced, closed and renamed over the target, and then the folder
 * is synced. The rename happens only if every step before it succeeded.
 */
#include "platform/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace platform {

namespace {
SyncFunction& syncFunction() {
  static SyncFunction f;
  return f;
}

int syncFd(int fd) {
  if (const SyncFunction& f = syncFunction()) return f(fd);
  return ::fsync(fd);
}

std::string failure(const std::string& what, const fs::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}
}  // namespace

void setSyncFunctionForTests(SyncFunction sync) { syncFunction() = std::move(sync); }

// The temporary sits beside the target, save.dat giving save.dat.tmp, because rename can't cross
// file systems.
fs::path durableTemporary(const fs::path& file) {
  fs::path tmp = file;
  tmp += ".tmp";
  return tmp;
}

bool replaceFileDurably(const fs::path& file, std::string_view bytes, std::string& why) {
  fs::path tmp = durableTemporary(file);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    why = failure("cannot create", tmp);
    return false;
  }
  bool ok = true;
  // write may take fewer bytes than asked: if 4 of 10 go through, the next call starts at byte 4
  // with 6 left.
  for (size_t done = 0; ok && done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      why = failure("cannot write", tmp);
    } else {
      done += static_cast<size_t>(n);
    }
  }
  // Synced before the rename: otherwise a power cut can leave the new name
  // on an empty file.
  if (ok && syncFd(fd) != 0) {
    ok = false;
    why = failure("cannot sync", tmp);
  }
  // The descriptor is closed even after a failure, but the first reason is kept.
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = failure("cannot close", tmp);
  }
  if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
    ok = false;
    why = failure("cannot replace", file);
  }
  // No rename took place, so the target keeps its old content and only the temporary is removed.
  if (!ok) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    return false;
  }
  // The rename lives in the folder: it is on disk once the folder is synced.
  return syncFolder(file.parent_path().empty() ? fs::path(".") : file.parent_path(), why);
}

bool syncFile(const fs::path& file, std::string& why) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    why = failure("cannot open", file);
    return false;
  }
  bool ok = syncFd(fd) == 0;
  if (!ok) why = failure("cannot sync", file);
  ::close(fd);
  return ok;
}

// When this fails after a rename, the new content is already in place but may not survive a power
// cut.
bool syncFolder(const fs::path& folder, std::string& why) {
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || syncFd(dir) != 0) {
    why = failure("cannot sync the folder", folder);
    if (dir >= 0) ::close(dir);
    return false;
  }
  ::close(dir);
  return true;
}

}  // namespace platform
