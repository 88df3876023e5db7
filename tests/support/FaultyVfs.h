#pragma once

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
};

}  // namespace testing_support
