// A disk that can run out of room or turn read-only, under SQLite: its default file system layer
// wrapped, and made the default while the object lives. Only the files of one folder count: together
// they may hold `capacity` bytes, and a write that would take them past it fails whole with
// SQLITE_FULL, as a full disk refuses it; writes inside a file's present size always fit.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>

namespace platform::testing {

class FaultyDisk {
  public:
    static constexpr std::uintmax_t kUnlimited = std::numeric_limits<std::uintmax_t>::max();

    explicit FaultyDisk(const std::filesystem::path& folder)
        : folder_(std::filesystem::weakly_canonical(folder)) {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_.iVersion = 2;
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.mxPathname = real_->mxPathname;
        vfs_.zName = "faulty-disk";
        vfs_.pAppData = this;
        vfs_.xOpen = &FaultyDisk::Open;
        vfs_.xDelete = [](sqlite3_vfs* vfs, const char* name, int syncDir) {
            if (Of(vfs).readOnly_) return SQLITE_IOERR_DELETE;
            return Of(vfs).real_->xDelete(Of(vfs).real_, name, syncDir);
        };
        vfs_.xAccess = [](sqlite3_vfs* vfs, const char* name, int flags, int* result) {
            int rc = Of(vfs).real_->xAccess(Of(vfs).real_, name, flags, result);
            if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && Of(vfs).readOnly_) *result = 0;
            return rc;
        };
        vfs_.xFullPathname = [](sqlite3_vfs* vfs, const char* name, int size, char* out) {
            return Of(vfs).real_->xFullPathname(Of(vfs).real_, name, size, out);
        };
        vfs_.xDlOpen = [](sqlite3_vfs* vfs, const char* name) {
            return Of(vfs).real_->xDlOpen(Of(vfs).real_, name);
        };
        vfs_.xDlError = [](sqlite3_vfs* vfs, int size, char* out) {
            Of(vfs).real_->xDlError(Of(vfs).real_, size, out);
        };
        vfs_.xDlSym = [](sqlite3_vfs* vfs, void* lib, const char* name) {
            return Of(vfs).real_->xDlSym(Of(vfs).real_, lib, name);
        };
        vfs_.xDlClose = [](sqlite3_vfs* vfs, void* lib) { Of(vfs).real_->xDlClose(Of(vfs).real_, lib); };
        vfs_.xRandomness = [](sqlite3_vfs* vfs, int size, char* out) {
            return Of(vfs).real_->xRandomness(Of(vfs).real_, size, out);
        };
        vfs_.xSleep = [](sqlite3_vfs* vfs, int micros) {
            return Of(vfs).real_->xSleep(Of(vfs).real_, micros);
        };
        vfs_.xCurrentTime = [](sqlite3_vfs* vfs, double* now) {
            return Of(vfs).real_->xCurrentTime(Of(vfs).real_, now);
        };
        vfs_.xGetLastError = [](sqlite3_vfs* vfs, int size, char* out) {
            return Of(vfs).real_->xGetLastError(Of(vfs).real_, size, out);
        };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* vfs, sqlite3_int64* now) {
            return Of(vfs).real_->xCurrentTimeInt64(Of(vfs).real_, now);
        };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // Bytes the folder's files hold now.
    std::uintmax_t Used() const {
        std::uintmax_t used = 0;
        std::error_code ec;
        for (auto& entry : std::filesystem::directory_iterator(folder_, ec))
            if (entry.is_regular_file(ec)) used += entry.file_size(ec);
        return used;
    }
    // The disk holds what it holds now and `room` bytes more.
    void LeaveRoom(std::uintmax_t room) { capacity_ = Used() + room; }
    void SetCapacity(std::uintmax_t bytes) { capacity_ = bytes; }
    void Free() { capacity_ = kUnlimited; }
    // Files open for reading only, and none can be made or removed.
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    int RefusedWrites() const { return refused_; }
    std::uintmax_t MostUsed() const { return mostUsed_; }

  private:
    struct File {
        sqlite3_file base;
        FaultyDisk* disk;
        bool counted;  // in the folder
        sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static FaultyDisk& Of(sqlite3_vfs* vfs) { return *static_cast<FaultyDisk*>(vfs->pAppData); }
    static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    static sqlite3_file* Real(sqlite3_file* file) { return Of(file).Real(); }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        FaultyDisk& disk = Of(vfs);
        File& our = Of(file);
        our.base.pMethods = nullptr;
        our.disk = &disk;
        our.counted = name && std::filesystem::path(name).parent_path() == disk.folder_;
        if (disk.readOnly_ && name && (flags & SQLITE_OPEN_READWRITE)) {
            std::error_code ec;
            if (!std::filesystem::exists(name, ec)) return SQLITE_CANTOPEN;
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        int rc = disk.real_->xOpen(disk.real_, name, our.Real(), flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        static const sqlite3_io_methods methods = MakeMethods();
        our.base.pMethods = &methods;
        return SQLITE_OK;
    }

    static sqlite3_io_methods MakeMethods() {
        sqlite3_io_methods m{};
        m.iVersion = 2;
        m.xClose = [](sqlite3_file* f) {
            sqlite3_file* real = Real(f);
            int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
            return rc;
        };
        m.xRead = [](sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
            return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
        };
        m.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
            FaultyDisk& disk = *Of(f).disk;
            sqlite3_int64 size = 0;
            Real(f)->pMethods->xFileSize(Real(f), &size);
            std::uintmax_t end = std::uintmax_t(offset) + std::uintmax_t(amount);
            if (Of(f).counted && end > std::uintmax_t(size)) {
                std::uintmax_t after = disk.Used() - std::uintmax_t(size) + end;
                if (after > disk.capacity_) {
                    ++disk.refused_;
                    return SQLITE_FULL;
                }
                if (after > disk.mostUsed_) disk.mostUsed_ = after;
            }
            return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
        };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return Real(f)->pMethods->xTruncate(Real(f), size);
        };
        m.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Real(f)->pMethods->xFileSize(Real(f), size);
        };
        m.xLock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); };
        m.xUnlock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        };
        // Size hints would let the real layer grow a file behind the disk's back.
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            if (op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE) return SQLITE_OK;
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        m.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
        };
        m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
        };
        return m;
    }

    std::filesystem::path folder_;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    std::uintmax_t capacity_ = kUnlimited;
    std::uintmax_t mostUsed_ = 0;
    int refused_ = 0;
    bool readOnly_ = false;
};

}  // namespace platform::testing
