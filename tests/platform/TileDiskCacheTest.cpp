// The tile cache's file under injected faults: SQLite's own writes,
// truncations and fsyncs fail, once or for good, at every step of storing a
// tile and closing; a cache that cannot be opened is set aside only when it
// is damaged.
#include "platform/TileDiskCache.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/FaultInjector.h"
#include "support/TemporaryFolder.h"

namespace halden::platform {
namespace {

// The default file system of SQLite with every write, truncation and fsync
// (of the database, its log and its journal) counted by a fault injector, and
// failed when it says so, as a full or failing disk would.
class FaultySqliteFiles {
  public:
    explicit FaultySqliteFiles(FaultInjector& faults) : real_(sqlite3_vfs_find(nullptr)) {
        injector_ = &faults;
        vfs_ = *real_;
        vfs_.zName = "halden-faulty";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = real_;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultySqliteFiles() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        injector_ = nullptr;
        writeFailure_ = SQLITE_IOERR_WRITE;
        refuseOpening_ = false;
    }
    FaultySqliteFiles(const FaultySqliteFiles&) = delete;
    FaultySqliteFiles& operator=(const FaultySqliteFiles&) = delete;

    // What a failed write answers: a failing disk's error, or a full disk's.
    void FailWritesWith(int code) { writeFailure_ = code; }
    // Every file is refused, as to a user without the permission to open it.
    void RefuseOpening(bool refuse) { refuseOpening_ = refuse; }

  private:
    // Our header, then the real file's state in the same allocation.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
        auto* ours = reinterpret_cast<File*>(file);
        ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
        ours->base.pMethods = nullptr;
        if (refuseOpening_) {
            return SQLITE_CANTOPEN;
        }
        const int code = real->xOpen(real, name, ours->real, flags, outFlags);
        if (ours->real->pMethods) {
            methods_ = *ours->real->pMethods;
            methods_.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
            methods_.xRead = [](sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
                return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
            };
            methods_.xWrite = [](sqlite3_file* f, const void* data, int amount,
                                 sqlite3_int64 offset) {
                return injector_->ShouldFail()
                           ? writeFailure_
                           : Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
            };
            methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                return injector_->ShouldFail() ? SQLITE_IOERR_TRUNCATE
                                               : Real(f)->pMethods->xTruncate(Real(f), size);
            };
            methods_.xSync = [](sqlite3_file* f, int flags) {
                return injector_->ShouldFail() ? SQLITE_IOERR_FSYNC
                                               : Real(f)->pMethods->xSync(Real(f), flags);
            };
            methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
                return Real(f)->pMethods->xFileSize(Real(f), size);
            };
            methods_.xLock = [](sqlite3_file* f, int lock) {
                return Real(f)->pMethods->xLock(Real(f), lock);
            };
            methods_.xUnlock = [](sqlite3_file* f, int lock) {
                return Real(f)->pMethods->xUnlock(Real(f), lock);
            };
            methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
            };
            methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return Real(f)->pMethods->xFileControl(Real(f), op, arg);
            };
            methods_.xSectorSize = [](sqlite3_file* f) {
                return Real(f)->pMethods->xSectorSize(Real(f));
            };
            methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
                return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
            };
            methods_.xShmMap = [](sqlite3_file* f, int region, int size, int extend,
                                  void volatile** out) {
                return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
            };
            methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
            };
            methods_.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
            methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
                return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
            };
            // Memory-mapped pages would bypass the counted reads and writes.
            methods_.iVersion = 2;
            ours->base.pMethods = &methods_;
        }
        return code;
    }

    static inline FaultInjector* injector_ = nullptr;
    static inline int writeFailure_ = SQLITE_IOERR_WRITE;
    static inline bool refuseOpening_ = false;
    static inline sqlite3_io_methods methods_{};
    sqlite3_vfs* real_;
    sqlite3_vfs vfs_{};
};

class TileDiskCacheTest : public ::testing::Test {
  protected:
    test::TemporaryFolder folder_;
    const std::filesystem::path file_ = folder_ / "tiles.mbtiles";
    FaultInjector faults_;
    FaultySqliteFiles files_{faults_};
};

// For a fault at every step of storing a tile and closing the cache, once or
// for good, the next start opens a cache whose tiles are whole: the old one,
// and the new one unless its store failed. It keeps working after that.
TEST_F(TileDiskCacheTest, FailedStoreAtAnyStepLeavesAWorkingCacheOfWholeTiles) {
    const TileKey kept{10, 500, 300}, added{10, 501, 300}, later{10, 502, 300};
    const std::string keptData(5000, 'k'), addedData(70000, 'a'), laterData(300, 'l');
    for (const auto persistence :
         {FaultInjector::Persistence::Once, FaultInjector::Persistence::ForGood}) {
        for (int step = 1;; ++step) {
            std::filesystem::remove_all(folder_.Path());
            std::filesystem::create_directories(folder_.Path());
            {
                TileDiskCache cache(file_, TileDiskCache::Mode::Cache);
                cache.Put(kept, keptData, 1e12);
                faults_.Arm(step, persistence);
                cache.Put(added, addedData, 1e12);
            }
            const bool fired = faults_.HasFired();
            faults_.Disarm();
            TileDiskCache restarted(file_, TileDiskCache::Mode::Cache);
            ASSERT_TRUE(restarted.IsOpen()) << "step " << step;
            const auto old = restarted.Get(kept);
            const auto fresh = restarted.Get(added);
            EXPECT_TRUE(!old || old->data == keptData) << "step " << step;
            EXPECT_TRUE(!fresh || fresh->data == addedData) << "step " << step;
            restarted.Put(later, laterData, 1e12);
            const auto stored = restarted.Get(later);
            ASSERT_TRUE(stored) << "step " << step;
            EXPECT_EQ(stored->data, laterData);
            if (!fired) {
                EXPECT_TRUE(old && fresh) << "step " << step;
                EXPECT_GT(step, 2);
                break;
            }
        }
    }
}

// A full disk or a refused permission is no damage: the file is left as it
// is, one warning says why, and the map runs on without a disk cache; a
// damaged file is set aside and a new cache started.
TEST_F(TileDiskCacheTest, OnlyADamagedCacheIsSetAside) {
    const TileKey kept{10, 500, 300};
    const std::string keptData(5000, 'k');
    const struct {
        const char* name;
        std::function<void()> spoil;
        bool setAside;
        bool tilesAfter;  // once the fault is gone
    } cases[] = {
        {"full disk, no cache yet",
         [&] {
             std::filesystem::remove(file_);
             files_.FailWritesWith(SQLITE_FULL);
             faults_.Arm(1, FaultInjector::Persistence::ForGood);
         },
         false, false},
        {"permission refused", [&] { files_.RefuseOpening(true); }, false, true},
        {"not a database",
         [&] { std::ofstream(file_, std::ios::binary | std::ios::trunc) << "not a database"; },
         true, true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder_.Path());
        std::filesystem::create_directories(folder_.Path());
        TileDiskCache(file_, TileDiskCache::Mode::Cache).Put(kept, keptData, 1e12);
        c.spoil();
        std::vector<std::string> warnings;
        {
            const engine::LogSubscription log(
                [&](engine::LogLevel, const std::string& line) { warnings.push_back(line); });
            TileDiskCache cache(file_, TileDiskCache::Mode::Cache);
            EXPECT_EQ(cache.IsOpen(), c.setAside) << c.name;
            EXPECT_EQ(cache.Get(kept), std::nullopt) << c.name;
            cache.Put(kept, keptData, 1e12);
        }
        faults_.Disarm();
        files_.FailWritesWith(SQLITE_IOERR_WRITE);
        files_.RefuseOpening(false);
        EXPECT_EQ(std::filesystem::exists(file_.string() + ".corrupt"), c.setAside) << c.name;
        ASSERT_EQ(warnings.size(), 1u) << c.name;
        EXPECT_NE(warnings[0].find(c.setAside ? "set aside" : "network and memory alone"),
                  std::string::npos)
            << c.name << ": " << warnings[0];
        TileDiskCache later(file_, TileDiskCache::Mode::Cache);
        ASSERT_TRUE(later.IsOpen()) << c.name;
        const auto stored = later.Get(kept);
        ASSERT_EQ(stored.has_value(), c.tilesAfter) << c.name;
        if (stored) {
            EXPECT_EQ(stored->data, keptData) << c.name;
        }
    }
}

}  // namespace
}  // namespace halden::platform
