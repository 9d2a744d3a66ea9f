// The app's folders on a desktop (XDG data home + "/halden", or a folder given
// on the command line, and XDG cache home + "/halden", both mode 0700) and
// atomic, durable file replacement in them.
#pragma once

#include "platform/FaultInjector.h"
#include "platform/Storage.h"

namespace halden::platform {

class DesktopStorage : public Storage {
  public:
    static std::filesystem::path DefaultPersistentPath();
    static std::filesystem::path DefaultCachePath();

    // Creates the folders when missing, closed to other users; folders that
    // exist are left as they are (a warning says when others may write to
    // them).
    DesktopStorage();
    explicit DesktopStorage(std::filesystem::path persistentPath);
    DesktopStorage(std::filesystem::path persistentPath, std::filesystem::path cachePath);

    std::filesystem::path PersistentDataPath() const override { return persistentPath_; }
    std::filesystem::path TemporaryCachePath() const override { return cachePath_; }

    std::optional<std::string> ReadFile(const std::filesystem::path& path,
                                        std::size_t maxBytes) const override;
    // Temporary file in the same folder (locked while it is written), write,
    // fsync, rename over the old file, fsync of the folder. False when the old file was left, or
    // when the new one may not have reached the disk (the folder's fsync failed).
    bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                             std::filesystem::perms mode) override;
    // Neither counted nor failed by the fault injector, which stands for the
    // saves' disk.
    bool WriteCacheFile(const std::filesystem::path& path, std::string_view bytes,
                        std::filesystem::perms mode) override;
    // One write with O_APPEND, so the lines of two runs never interleave
    // (the rest of a short one follows in another). Counted and failed by
    // the fault injector as one write.
    bool AppendToFile(const std::filesystem::path& path, std::string_view bytes,
                      std::filesystem::perms mode) override;
    bool FileExists(const std::filesystem::path& path) const override;
    bool DeleteFile(const std::filesystem::path& path) override;
    // A rename, then the mode, then an fsync of the folder.
    bool MoveFile(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::filesystem::perms mode) override;
    std::vector<std::string> FileNames(const std::filesystem::path& folder) const override;
    // The temporaries of `path` (".NAME.XXXXXX" beside it) whose writer is
    // gone: a save holds a lock on its temporary until it ends.
    void RemoveStaleTemporaries(const std::filesystem::path& path) override;

    // Test hook: counts and fails the writes, fsyncs and renames (of saves
    // and moves).
    FaultInjector& Faults() { return faults_; }

  private:
    static constexpr std::size_t kChunkBytes = 64 * 1024;
    enum class Counting { Counted, Ignored };
    bool WriteAll(int fd, std::string_view bytes, Counting counting = Counting::Counted,
                  std::size_t chunkBytes = kChunkBytes);
    bool Sync(int fd);
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    bool SyncFolder(const std::filesystem::path& folder);

    std::filesystem::path persistentPath_;
    std::filesystem::path cachePath_;
    FaultInjector faults_;
};

}  // namespace halden::platform
