#include "platform/Zip.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "platform/Text.h"

namespace fs = std::filesystem;

namespace platform::zip {

namespace {

struct ArchiveCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

std::string openError(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string s = zip_error_strerror(&e);
  zip_error_fini(&e);
  return s;
}

bool isLink(zip_t* z, zip_uint64_t i) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(z, i, 0, &opsys, &attributes) != 0) return false;
  return opsys == ZIP_OPSYS_UNIX && S_ISLNK((attributes >> 16) & 0xFFFF);
}

// 1980-01-01, the earliest time a zip entry can hold.
constexpr time_t kFixedTime = 315532800;

}  // namespace

bool isSafeEntryName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // "C:..." from a Windows archiver
  std::string unified = text::replaceAll(name, "\\", "/");
  for (const auto& part : text::split(unified, '/'))
    if (part == "..") return false;
  return true;
}

ExtractResult unzip(const fs::path& archive, const fs::path& folder, const std::vector<std::string>& only) {
  int code = 0;
  std::unique_ptr<zip_t, ArchiveCloser> z(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!z) throw ZipError("Cannot open archive " + archive.string() + ": " + openError(code));

  ExtractResult result;
  zip_int64_t count = zip_get_num_entries(z.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(z.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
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
    fs::path target = folder / fs::path(name).relative_path();
    std::error_code ec;
    if (name.back() == '/') {
      fs::create_directories(target, ec);
      if (ec) throw ZipError("Cannot create folder " + target.string() + ": " + ec.message());
      continue;
    }
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);

    std::unique_ptr<zip_file_t, FileCloser> in(zip_fopen_index(z.get(), i, 0));
    if (!in) throw ZipError("Cannot read " + name + " in " + archive.string() + ": " + zip_strerror(z.get()));
    fs::path part = target;
    part += kPartSuffix;
    {
      std::ofstream out(part, std::ios::binary | std::ios::trunc);
      if (!out) throw ZipError("Cannot write " + part.string());
      char buffer[64 * 1024];
      zip_uint64_t total = 0;
      for (;;) {
        zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
        if (n < 0) {
          out.close();
          fs::remove(part, ec);
          throw ZipError("Cannot read " + name + " in " + archive.string() + ": " + zip_file_strerror(in.get()));
        }
        if (n == 0) break;
        out.write(buffer, n);
        total += static_cast<zip_uint64_t>(n);
      }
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

void write(const fs::path& archive, const std::vector<Entry>& entries) {
  int code = 0;
  std::unique_ptr<zip_t, ArchiveCloser> z(zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
  if (!z) throw ZipError("Cannot create archive " + archive.string() + ": " + openError(code));
  for (const auto& e : entries) {
    zip_source_t* src = zip_source_buffer(z.get(), e.data.data(), e.data.size(), 0);
    if (!src) throw ZipError("Cannot add " + e.name + ": " + zip_strerror(z.get()));
    zip_int64_t index = zip_file_add(z.get(), e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(src);
      throw ZipError("Cannot add " + e.name + ": " + zip_strerror(z.get()));
    }
    zip_file_set_mtime(z.get(), index, kFixedTime, 0);
    if (e.unixMode != 0)
      zip_file_set_external_attributes(z.get(), index, 0, ZIP_OPSYS_UNIX, e.unixMode << 16);
  }
  // zip_close frees the archive on success only; on failure the closer discards it.
  if (zip_close(z.get()) != 0) throw ZipError("Cannot write archive " + archive.string() + ": " + zip_strerror(z.get()));
  z.release();
}

}  // namespace platform::zip
