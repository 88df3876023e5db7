/*
 * Holds an exclusive flock on a file in the data folder for as long as the descriptor stays open.
 * Taking it never blocks in the kernel: acquire tries, sleeps and tries again until the deadline.
 * Releasing it, which the destructor also does, is just closing the descriptor.
 */
#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/Log.h"

namespace platform {

DataFolderLock::~DataFolderLock() { release(); }

void DataFolderLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
  fd_ = -1;
  owned_ = false;
}

bool DataFolderLock::acquire(const std::filesystem::path& folder, int waitMs) {
  // An earlier lock of this object goes first, since flock treats a second open of the same file
  // as a rival even within one process.
  release();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::filesystem::path file = folder / kFileName;
  // Opening an existing file writes nothing; only the first copy ever makes it.
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // flock needs no write access, so a read-only descriptor will do.
  if (fd_ < 0) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    Log::warning("Cannot open " + file.string() + " (" + std::strerror(errno) + "); another copy of the game would not be noticed");
    owned_ = true;
    return true;
  }
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      owned_ = true;
      return true;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      Log::warning("Cannot lock " + file.string() + " (" + std::strerror(errno) + "); another copy of the game would not be noticed");
      owned_ = true;
      return true;
    }
    // Checked after a try, so waitMs 0 still makes one attempt.
    if (std::chrono::steady_clock::now() >= giveUp) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::close(fd_);
  fd_ = -1;
  owned_ = false;
  Log::error("Another copy of the game is using " + folder.string() + "; this one writes nothing there");
  return false;
}

}  // namespace platform
