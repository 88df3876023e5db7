#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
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
  std::vector<std::string> skipped;    // safe entries that were not asked for
};

// The suffix of a file being unpacked; one left behind by a kill is junk.
inline constexpr const char* kPartSuffix = ".part";

// Unpacks every entry of `archive` into `folder`. Names that are absolute,
// climb with "..", use backslashes to do so, or are symbolic links are never
// written; they are listed in `refused`. Each file is written beside its
// final name and renamed into place, so a kill mid-way never leaves a
// half-written file under the entry's own name. With `only` given, just the
// entries of those names are unpacked; the others are listed in `skipped`.
// Each file is named after its entry followed by `suffix`.
ExtractResult unzip(const std::filesystem::path& archive, const std::filesystem::path& folder,
                    const std::vector<std::string>& only = {}, const std::string& suffix = "");

// What the archive records of one entry: its size and CRC-32. Two archives
// whose entry has the same of both hold the same file, almost surely.
struct EntryInfo {
  uint64_t size = 0;
  uint32_t crc = 0;
};
// None when the archive has no entry of that name; ZipError when it cannot be opened.
std::optional<EntryInfo> entryInfo(const std::filesystem::path& archive, const std::string& name);

// True when an entry name stays inside the folder it is unpacked into.
bool isSafeEntryName(const std::string& name);

// Writes a new archive (replacing any file at the path). Entries carry a fixed
// time stamp so the same input gives the same bytes.
void write(const std::filesystem::path& archive, const std::vector<Entry>& entries);

}  // namespace platform::zip
