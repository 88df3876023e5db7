#pragma once
#include <filesystem>

namespace testing_support {

// Makes SQLite's files misbehave the way a full disk or a read-only folder
// does, even when the tests run as root (where permissions do not bite).
// While an instance lives it is SQLite's default file layer.
class FaultyVfs {
 public:
  FaultyVfs();
  ~FaultyVfs();
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  // Every write fails with SQLITE_FULL.
  static void setDiskFull(bool full);
  // Files open read-only; files that do not exist cannot be made.
  static void setReadOnlyFolder(bool readOnly);
  // Durable syncs so far. Each sync also copies its file to FILE.synced:
  // what a power cut at this moment would leave (see afterPowerCut).
  static int syncs();
  // The preference store as a power cut now would leave it: from the
  // synced copies, into `folder`. Answers the file to open there.
  static std::filesystem::path afterPowerCut(const std::filesystem::path& store, const std::filesystem::path& folder);
};

}  // namespace testing_support
