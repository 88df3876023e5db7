#pragma once
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::zip {

// An archive that cannot be opened or read, or an entry that cannot be written.
class ZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Entry {
  std::string name;
  std::string data;
  // Unix file mode stored with the entry (0: a plain file with default mode).
  uint32_t unixMode = 0;
};

struct ExtractResult {
  std::vector<std::string> extracted;  // entry names written under the folder
  std::vector<std::string> refused;    // entries that would leave the folder or are links
};

// Unpacks every entry of `archive` into `folder`. Names that are absolute,
// climb with "..", use backslashes to do so, or are symbolic links are never
// written; they are listed in `refused`. Each file is written beside its
// final name and renamed into place, so a kill mid-way never leaves a
// half-written file under the entry's own name.
ExtractResult unzip(const std::filesystem::path& archive, const std::filesystem::path& folder);

// True when an entry name stays inside the folder it is unpacked into.
bool isSafeEntryName(const std::string& name);

// Writes a new archive (replacing any file at the path). Entries carry a fixed
// time stamp so the same input gives the same bytes.
void write(const std::filesystem::path& archive, const std::vector<Entry>& entries);

}  // namespace platform::zip
