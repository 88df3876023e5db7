/*
 * Puts a layer of its own between SQLite and the default VFS, so that tests can make writes fail
 * and see what a sync made durable. The constructor registers the wrapper as the default VFS, and
 * databases opened after that reach xOpen, which places a File in front of the real file's memory.
 * SQLite then calls the wrappers, which find the real file through realOf and, where a fault
 * applies, look first at process-wide flags set by the static setters. Each successful sync of a
 * named file leaves a copy beside it, and afterPowerCut builds a store from those copies.
 */
#include "tests/support/FaultyVfs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

namespace testing_support {

namespace {
std::atomic<bool> g_full{false};
std::atomic<bool> g_readOnly{false};
std::atomic<int> g_syncs{0};
sqlite3_vfs* g_real = nullptr;
// SQLite keeps the pointer it is given at registration, so this needs static storage.
sqlite3_vfs g_vfs;
// One table serves all open files. That works because the wrappers hold no state and look up the
// real method through the file they are given.
sqlite3_io_methods g_methods;

// SQLite allocates szOsFile bytes and treats them as a sqlite3_file, so base must stay the first
// member. The real layer's file begins right behind this struct: with two 8-byte pointers, at
// offset 16.
struct File {
  sqlite3_file base;
  const char* name;  // SQLite keeps it for as long as the file is open
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }

int xClose(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return realOf(f)->pMethods->xRead(realOf(f), b, n, o); }
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  // The full disk wins when both flags are set. Neither case reaches the real file, so its
  // contents stay as they were.
  if (g_full) return SQLITE_FULL;
  if (g_readOnly) return SQLITE_READONLY;
  return realOf(f)->pMethods->xWrite(realOf(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 s) {
  if (g_readOnly) return SQLITE_READONLY;
  return realOf(f)->pMethods->xTruncate(realOf(f), s);
}
int xSync(sqlite3_file* f, int flags) {
  int rc = realOf(f)->pMethods->xSync(realOf(f), flags);
  const char* name = reinterpret_cast<File*>(f)->name;
  // The copy is taken only after the real sync succeeded, so it holds nothing from a failed one.
  // Files without a name count as syncs but are not copied, and the error_code keeps a failed copy
  // from throwing through SQLite's C code.
  if (rc == SQLITE_OK) {
    ++g_syncs;
    if (name) {
      std::error_code ec;
      std::filesystem::copy_file(name, std::string(name) + ".synced",
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
  }
  return rc;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return realOf(f)->pMethods->xFileSize(realOf(f), s); }
int xLock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); }
int xUnlock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* r) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), r); }
int xFileControl(sqlite3_file* f, int op, void* a) {
  // The WAL handed out must be the wrapped one, so its syncs pass here too.
  return realOf(f)->pMethods->xFileControl(realOf(f), op, a);
}
int xSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int xShmMap(sqlite3_file* f, int i, int sz, int ext, void volatile** p) {
  return realOf(f)->pMethods->xShmMap(realOf(f), i, sz, ext, p);
}
int xShmLock(sqlite3_file* f, int o, int n, int fl) { return realOf(f)->pMethods->xShmLock(realOf(f), o, n, fl); }
void xShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int xShmUnmap(sqlite3_file* f, int d) { return realOf(f)->pMethods->xShmUnmap(realOf(f), d); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return realOf(f)->pMethods->xFetch(realOf(f), o, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return realOf(f)->pMethods->xUnfetch(realOf(f), o, p); }

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  if (g_readOnly && (flags & SQLITE_OPEN_READWRITE)) {
    // A temporary file has no name and would have to be created, so it is refused like a missing
    // one.
    if (!name || access(name, F_OK) != 0) return SQLITE_CANTOPEN;
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  File* w = reinterpret_cast<File*>(f);
  w->name = name;
  int rc = g_real->xOpen(g_real, name, w->real(), flags, outFlags);
  if (rc != SQLITE_OK) {
    w->base.pMethods = nullptr;
    return rc;
  }
  g_methods = *w->real()->pMethods;
  g_methods.xClose = xClose;
  g_methods.xRead = xRead;
  g_methods.xWrite = xWrite;
  g_methods.xTruncate = xTruncate;
  g_methods.xSync = xSync;
  g_methods.xFileSize = xFileSize;
  g_methods.xLock = xLock;
  g_methods.xUnlock = xUnlock;
  g_methods.xCheckReservedLock = xCheckReservedLock;
  g_methods.xFileControl = xFileControl;
  g_methods.xSectorSize = xSectorSize;
  g_methods.xDeviceCharacteristics = xDeviceCharacteristics;
  // The shared-memory methods exist from version 2 of the table and the fetch pair from version 3.
  // The version copied from the real table decides which of them SQLite may call.
  if (g_methods.iVersion >= 2) {
    g_methods.xShmMap = xShmMap;
    g_methods.xShmLock = xShmLock;
    g_methods.xShmBarrier = xShmBarrier;
    g_methods.xShmUnmap = xShmUnmap;
  }
  if (g_methods.iVersion >= 3) {
    g_methods.xFetch = xFetch;
    g_methods.xUnfetch = xUnfetch;
  }
  w->base.pMethods = &g_methods;
  return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
  if (g_readOnly) return SQLITE_IOERR_DELETE;
  return g_real->xDelete(g_real, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g_real->xFullPathname(g_real, name, n, out);
}
}  // namespace

// Construct it before opening the database under test, and keep one instance at a time: a second
// would find this wrapper as the default and wrap it in itself.
FaultyVfs::FaultyVfs() {
  g_syncs = 0;
  sqlite3_initialize();
  g_real = sqlite3_vfs_find(nullptr);
  g_vfs = *g_real;
  g_vfs.zName = "vorla-faulty";
  // Room for both halves of an open file: our File, then whatever the real layer needs.
  g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
  g_vfs.pNext = nullptr;
  g_vfs.xOpen = xOpen;
  g_vfs.xDelete = xDelete;
  g_vfs.xAccess = xAccess;
  g_vfs.xFullPathname = xFullPathname;
  sqlite3_vfs_register(&g_vfs, 1);
}

FaultyVfs::~FaultyVfs() {
  g_full = false;
  g_readOnly = false;
  sqlite3_vfs_unregister(&g_vfs);
  sqlite3_vfs_register(g_real, 1);
}

void FaultyVfs::setDiskFull(bool full) { g_full = full; }
void FaultyVfs::setReadOnlyFolder(bool readOnly) { g_readOnly = readOnly; }
int FaultyVfs::syncs() { return g_syncs; }

std::filesystem::path FaultyVfs::afterPowerCut(const std::filesystem::path& store, const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  fs::path out = folder / store.filename();
  for (const char* suffix : {"", "-wal"}) {
    fs::path synced = store.string() + suffix + ".synced";
    fs::path to = out.string() + suffix;
    std::error_code ec;
    // An older copy goes first, so a WAL left by an earlier call cannot end up beside a newer
    // database. A file that was never synced stays absent.
    fs::remove(to, ec);
    if (fs::exists(synced)) fs::copy_file(synced, to);
  }
  return out;
}

}  // namespace testing_support
