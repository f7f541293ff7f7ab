/*
 * Wraps the default SQLite file system so that each file opened through it carries the real file
 * right behind a small header, and every I/O method passes straight through to it. Only a file
 * sync, and a delete that syncs its folder, go through `timed`, which adds the elapsed seconds and
 * one count to a single process-wide total. `installSyncTimer` must run before the connections it
 * should time are opened. Callers read `syncTime()` before and after an action and subtract.
 */
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstring>

// A pass-through SQLite file system, made the default, that times what the disk's sync costs:
// every file sync and every delete that syncs its folder (the rollback journal's end under
// synchronous=EXTRA). The work of a commit is its time less this.
namespace tav::bench {

// Running totals that nothing here resets, so readers take differences between two reads rather
// than zeroing them.
struct SyncTime {
    double seconds = 0;
    long count = 0;
};

inline SyncTime& syncTime() {
    static SyncTime total;
    return total;
}

namespace sync_timer_detail {

// The file system that was the default at install time; it stays null until `installSyncTimer`,
// which uses that null as its once-only guard.
inline sqlite3_vfs*& real() {
    static sqlite3_vfs* vfs = nullptr;
    return vfs;
}

// SQLite hands over `szOsFile` bytes per open file; `base` comes first so the `sqlite3_file*` it
// passes can be cast to `File`, and the real file lives in the bytes just past this struct.
struct File {
    sqlite3_file base;
    sqlite3_file* inner;
};

inline sqlite3_file* in(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

template <class F>
int timed(F&& call) {
    const auto start = std::chrono::steady_clock::now();
    const int rc = call();
    // A steady clock cannot step backwards, so one sync never adds a negative time; the count
    // rises even when the call fails.
    syncTime().seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++syncTime().count;
    return rc;
}

inline int close(sqlite3_file* f) { return in(f)->pMethods->xClose(in(f)); }
inline int read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return in(f)->pMethods->xRead(in(f), b, n, o);
}
inline int write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return in(f)->pMethods->xWrite(in(f), b, n, o);
}
inline int truncate(sqlite3_file* f, sqlite3_int64 n) { return in(f)->pMethods->xTruncate(in(f), n); }
inline int sync(sqlite3_file* f, int flags) {
    return timed([&] { return in(f)->pMethods->xSync(in(f), flags); });
}
inline int fileSize(sqlite3_file* f, sqlite3_int64* n) { return in(f)->pMethods->xFileSize(in(f), n); }
inline int lock(sqlite3_file* f, int l) { return in(f)->pMethods->xLock(in(f), l); }
inline int unlock(sqlite3_file* f, int l) { return in(f)->pMethods->xUnlock(in(f), l); }
inline int reserved(sqlite3_file* f, int* r) { return in(f)->pMethods->xCheckReservedLock(in(f), r); }
inline int control(sqlite3_file* f, int op, void* a) { return in(f)->pMethods->xFileControl(in(f), op, a); }
inline int sector(sqlite3_file* f) { return in(f)->pMethods->xSectorSize(in(f)); }
inline int device(sqlite3_file* f) { return in(f)->pMethods->xDeviceCharacteristics(in(f)); }

// Version 1: no shared memory and no memory mapping, which a rollback journal does not use.
inline const sqlite3_io_methods methods = {1,       close,   read,     write,   truncate, sync,   fileSize,
                                           lock,    unlock,  reserved, control, sector,   device, nullptr,
                                           nullptr, nullptr, nullptr,  nullptr, nullptr};

inline int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // `file + 1` is the first byte past the header, inside the extra room reserved at install
    // time.
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    std::memset(file->inner, 0, static_cast<std::size_t>(real()->szOsFile));
    const int rc = real()->xOpen(real(), name, file->inner, flags, outFlags);
    // If the real open left no methods, the wrapper reports none too, so SQLite does not treat an
    // unopened file as open.
    file->base.pMethods = file->inner->pMethods != nullptr ? &methods : nullptr;
    return rc;
}
inline int remove(sqlite3_vfs*, const char* name, int syncDir) {
    // A delete without a folder sync is neither timed nor counted.
    if (!syncDir) return real()->xDelete(real(), name, 0);
    return timed([&] { return real()->xDelete(real(), name, syncDir); });
}
inline int access(sqlite3_vfs*, const char* n, int flags, int* out) {
    return real()->xAccess(real(), n, flags, out);
}
inline int fullPath(sqlite3_vfs*, const char* n, int size, char* out) {
    return real()->xFullPathname(real(), n, size, out);
}
inline int randomness(sqlite3_vfs*, int n, char* out) { return real()->xRandomness(real(), n, out); }
inline int sleep(sqlite3_vfs*, int us) { return real()->xSleep(real(), us); }
inline int currentTime(sqlite3_vfs*, double* t) { return real()->xCurrentTime(real(), t); }
inline int lastError(sqlite3_vfs*, int n, char* out) { return real()->xGetLastError(real(), n, out); }
inline int currentTime64(sqlite3_vfs*, sqlite3_int64* t) { return real()->xCurrentTimeInt64(real(), t); }

}  // namespace sync_timer_detail

// Makes the timing file system the default for every connection opened after it.
inline void installSyncTimer() {
    namespace d = sync_timer_detail;
    static sqlite3_vfs vfs;
    // Without this guard, a second call would find the wrapper itself as the default and wrap
    // itself.
    if (d::real() != nullptr) return;
    d::real() = sqlite3_vfs_find(nullptr);
    vfs.iVersion = 2;
    // For example, a 16-byte `File` plus a 100-byte real file asks SQLite for 116 bytes per open
    // file.
    vfs.szOsFile = static_cast<int>(sizeof(d::File)) + d::real()->szOsFile;
    vfs.mxPathname = d::real()->mxPathname;
    vfs.zName = "sync-timer";
    vfs.xOpen = d::open;
    vfs.xDelete = d::remove;
    vfs.xAccess = d::access;
    vfs.xFullPathname = d::fullPath;
    vfs.xRandomness = d::randomness;
    vfs.xSleep = d::sleep;
    vfs.xCurrentTime = d::currentTime;
    vfs.xGetLastError = d::lastError;
    vfs.xCurrentTimeInt64 = d::currentTime64;
    // The second argument makes this the default, so later opens that name no file system use it;
    // connections already open keep theirs.
    sqlite3_vfs_register(&vfs, 1);
}

}  // namespace tav::bench
