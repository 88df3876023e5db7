/*
 * Reads and writes zip archives through libzip, which is bound at run time. unzip() walks the
 * entries in index order, sorts out refused and unrequested names, and streams each remaining file
 * to a part file that is then renamed. entryInfo() reads only the recorded metadata, and write()
 * builds a new archive from memory. Archives are opened through openArchive() and held by a
 * unique_ptr that discards them on every early exit, and failures surface as ZipError.
 */
#include "platform/Zip.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>

#include "platform/SharedLibrary.h"
#include "platform/Sonames.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace platform::zip {

namespace {

// libzip, opened when an archive is first read or written: a start opens
// none, and the library with its compression and crypto libraries stays out
// of it.
struct Api {
  decltype(&::zip_close) close = nullptr;
  decltype(&::zip_discard) discard = nullptr;
  decltype(&::zip_error_fini) error_fini = nullptr;
  decltype(&::zip_error_init_with_code) error_init_with_code = nullptr;
  decltype(&::zip_error_strerror) error_strerror = nullptr;
  decltype(&::zip_fclose) fclose = nullptr;
  decltype(&::zip_file_add) file_add = nullptr;
  decltype(&::zip_file_get_external_attributes) file_get_external_attributes = nullptr;
  decltype(&::zip_file_set_external_attributes) file_set_external_attributes = nullptr;
  decltype(&::zip_file_set_mtime) file_set_mtime = nullptr;
  decltype(&::zip_file_strerror) file_strerror = nullptr;
  decltype(&::zip_fopen_index) fopen_index = nullptr;
  decltype(&::zip_fread) fread = nullptr;
  decltype(&::zip_get_num_entries) get_num_entries = nullptr;
  decltype(&::zip_open) open = nullptr;
  decltype(&::zip_source_buffer) source_buffer = nullptr;
  decltype(&::zip_source_free) source_free = nullptr;
  decltype(&::zip_stat_index) stat_index = nullptr;
  decltype(&::zip_strerror) strerror = nullptr;
  bool ok = false;
  std::string error;
};

// The load is tried once and its outcome kept, so after a failure every later call throws the same
// ZipError. Callers therefore never see a partly bound table.
const Api& api() {
  static const Api loaded = [] {
    static SharedLibrary lib(VORLA_SONAME_ZIP);
    Api a;
    a.ok = VORLA_BIND(lib, a.close, zip_close) &&
           VORLA_BIND(lib, a.discard, zip_discard) &&
           VORLA_BIND(lib, a.error_fini, zip_error_fini) &&
           VORLA_BIND(lib, a.error_init_with_code, zip_error_init_with_code) &&
           VORLA_BIND(lib, a.error_strerror, zip_error_strerror) &&
           VORLA_BIND(lib, a.fclose, zip_fclose) &&
           VORLA_BIND(lib, a.file_add, zip_file_add) &&
           VORLA_BIND(lib, a.file_get_external_attributes, zip_file_get_external_attributes) &&
           VORLA_BIND(lib, a.file_set_external_attributes, zip_file_set_external_attributes) &&
           VORLA_BIND(lib, a.file_set_mtime, zip_file_set_mtime) &&
           VORLA_BIND(lib, a.file_strerror, zip_file_strerror) &&
           VORLA_BIND(lib, a.fopen_index, zip_fopen_index) &&
           VORLA_BIND(lib, a.fread, zip_fread) &&
           VORLA_BIND(lib, a.get_num_entries, zip_get_num_entries) &&
           VORLA_BIND(lib, a.open, zip_open) &&
           VORLA_BIND(lib, a.source_buffer, zip_source_buffer) &&
           VORLA_BIND(lib, a.source_free, zip_source_free) &&
           VORLA_BIND(lib, a.stat_index, zip_stat_index) &&
           VORLA_BIND(lib, a.strerror, zip_strerror);
    if (!a.ok) a.error = lib.error();
    return a;
  }();
  if (!loaded.ok) throw ZipError("No archives: " + loaded.error);
  return loaded;
}

// Frees the archive without writing changes. It runs only for a non-null archive, by which time
// api() has loaded successfully and cannot throw from a destructor.
struct ArchiveCloser {
  void operator()(zip_t* z) const { api().discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const { api().fclose(f); }
};

// zip_open sets up tables of its own on first use without a lock: two
// threads opening their first archives together could see a half-made one
// and take a new archive for a read-only one. Opening is one at a time.
zip_t* openArchive(const fs::path& archive, int flags, int* code) {
  static std::mutex opening;
  std::lock_guard<std::mutex> lock(opening);
  return api().open(archive.c_str(), flags, code);
}

// The text belongs to the error object, so it is copied into a string before error_fini() releases
// it.
std::string openError(int code) {
  zip_error_t e;
  api().error_init_with_code(&e, code);
  std::string s = api().error_strerror(&e);
  api().error_fini(&e);
  return s;
}

// For entries made on Unix, the upper 16 bits of the external attributes hold the file mode. For
// example, 0xA1FF0000 shifts down to 0xA1FF, octal 120777, whose type bits mark a symbolic link.
bool isLink(zip_t* z, zip_uint64_t i) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (api().file_get_external_attributes(z, i, 0, &opsys, &attributes) != 0) return false;
  return opsys == ZIP_OPSYS_UNIX && S_ISLNK((attributes >> 16) & 0xFFFF);
}

// 1980-01-01, the earliest time a zip entry can hold.
constexpr time_t kFixedTime = 315532800;

}  // namespace

// Backslashes are unified first, so "a\..\b" becomes "a/../b" and is refused. Only a whole part
// equal to ".." counts, so "a..b/c" passes. The colon test refuses any name with a colon as its
// second character, not just drive letters.
bool isSafeEntryName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // "C:..." from a Windows archiver
  std::string unified = text::replaceAll(name, "\\", "/");
  for (const auto& part : text::split(unified, '/'))
    if (part == "..") return false;
  return true;
}

// The safety test comes before the filter, so an unsafe name ends up in refused even when it was
// asked for. An exception stops the run but leaves the files already unpacked in place.
ExtractResult unzip(const fs::path& archive, const fs::path& folder, const std::vector<std::string>& only,
                    const std::string& suffix) {
  int code = 0;
  // ZIP_CHECKCONS adds consistency checks on opening, so a damaged archive can fail here before
  // anything is written.
  std::unique_ptr<zip_t, ArchiveCloser> z(openArchive(archive, ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!z) throw ZipError("Cannot open archive " + archive.string() + ": " + openError(code));

  ExtractResult result;
  zip_int64_t count = api().get_num_entries(z.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    // libzip fills in only the fields whose bits are set in valid, so the name is tested before
    // use.
    if (api().stat_index(z.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
      throw ZipError("Cannot read entry " + std::to_string(i) + " of " + archive.string());
    std::string name = st.name;
    if (!isSafeEntryName(name) || isLink(z.get(), i)) {
      result.refused.push_back(name);
      continue;
    }
    if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) {
      result.skipped.push_back(name);
      continue;
    }
    // += appends plain text without a separator: entry "a/b.txt" with suffix ".new" becomes
    // a/b.txt.new under the folder.
    fs::path target = folder / fs::path(name).relative_path();
    target += suffix;
    std::error_code ec;
    // A trailing slash marks a folder entry. It is created but not listed in extracted, which
    // names files only.
    if (name.back() == '/') {
      fs::create_directories(target, ec);
      if (ec) throw ZipError("Cannot create folder " + target.string() + ": " + ec.message());
      continue;
    }
    // An archive need not list its folders, so each file makes its own parents. A failure here
    // shows up when the part file cannot be opened.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);

    // Declared after the archive, so it is closed before the archive is discarded.
    std::unique_ptr<zip_file_t, FileCloser> in(api().fopen_index(z.get(), i, 0));
    if (!in) throw ZipError("Cannot read " + name + " in " + archive.string() + ": " + api().strerror(z.get()));
    fs::path part = target;
    part += kPartSuffix;
    {
      // The stream lives in an inner scope so that it is closed before the rename.
      std::ofstream out(part, std::ios::binary | std::ios::trunc);
      if (!out) throw ZipError("Cannot write " + part.string());
      char buffer[64 * 1024];
      zip_uint64_t total = 0;
      for (;;) {
        zip_int64_t n = api().fread(in.get(), buffer, sizeof buffer);
        // Damaged data is also reported here: libzip checks the CRC once the whole entry has been
        // read.
        if (n < 0) {
          out.close();
          fs::remove(part, ec);
          throw ZipError("Cannot read " + name + " in " + archive.string() + ": " + api().file_strerror(in.get()));
        }
        if (n == 0) break;
        out.write(buffer, n);
        total += static_cast<zip_uint64_t>(n);
      }
      // Pushes out buffered bytes so that a full disk shows in the stream state tested next. The
      // byte count is compared as well, so an entry that ends short of its recorded size is not
      // moved into place.
      out.flush();
      if (!out || ((st.valid & ZIP_STAT_SIZE) && total != st.size)) {
        out.close();
        fs::remove(part, ec);
        throw ZipError("Cannot write " + target.string());
      }
    }
    fs::rename(part, target, ec);
    if (ec) {
      fs::remove(part, ec);
      throw ZipError("Cannot move " + part.string() + " into place");
    }
    result.extracted.push_back(name);
  }
  return result;
}

// Compares names exactly and goes through the entries in order, without unpacking data. The first
// match decides: if its size or CRC is not recorded, the result is empty, just as for a missing
// name. Entries whose metadata cannot be read are passed over.
std::optional<EntryInfo> entryInfo(const fs::path& archive, const std::string& name) {
  int code = 0;
  std::unique_ptr<zip_t, ArchiveCloser> z(openArchive(archive, ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!z) throw ZipError("Cannot open archive " + archive.string() + ": " + openError(code));
  zip_int64_t count = api().get_num_entries(z.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (api().stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        name != st.name)
      continue;
    if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_CRC)) return std::nullopt;
    return EntryInfo{st.size, st.crc};
  }
  return std::nullopt;
}

// Entries are only queued in the loop; their data is read and the file written by the close at the
// end. An exception before that discards the queued work.
void write(const fs::path& archive, const std::vector<Entry>& entries) {
  int code = 0;
  std::unique_ptr<zip_t, ArchiveCloser> z(openArchive(archive, ZIP_CREATE | ZIP_TRUNCATE, &code));
  if (!z) throw ZipError("Cannot create archive " + archive.string() + ": " + openError(code));
  for (const auto& e : entries) {
    // The final 0 tells libzip not to free the buffer. It does not copy it either, so the entries
    // must stay unchanged until the close.
    zip_source_t* src = api().source_buffer(z.get(), e.data.data(), e.data.size(), 0);
    if (!src) throw ZipError("Cannot add " + e.name + ": " + api().strerror(z.get()));
    // With ZIP_FL_OVERWRITE a repeated name replaces the earlier entry, so the last one wins. On
    // success the archive takes over the source; on failure it is still ours to free.
    zip_int64_t index = api().file_add(z.get(), e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      api().source_free(src);
      throw ZipError("Cannot add " + e.name + ": " + api().strerror(z.get()));
    }
    api().file_set_mtime(z.get(), index, kFixedTime, 0);
    // The mode goes into the upper half, where isLink() looks for it: octal 100755 is 0x81ED and
    // is stored as 0x81ED0000.
    if (e.unixMode != 0)
      api().file_set_external_attributes(z.get(), index, 0, ZIP_OPSYS_UNIX, e.unixMode << 16);
  }
  // zip_close frees the archive on success only; on failure the closer discards it.
  if (api().close(z.get()) != 0) throw ZipError("Cannot write archive " + archive.string() + ": " + api().strerror(z.get()));
  z.release();
}

}  // namespace platform::zip
