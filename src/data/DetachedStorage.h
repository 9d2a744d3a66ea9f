// Storage that keeps every file in memory and never touches the disk: the
// content check, the benchmarks and the fuzz targets run the real loader on
// it without reading or writing the user's data.
#pragma once

#include <map>
#include <mutex>

#include "platform/Storage.h"

namespace halden {

class DetachedStorage : public platform::Storage {
  public:
    std::filesystem::path PersistentDataPath() const override { return "/detached/persistent"; }
    std::filesystem::path TemporaryCachePath() const override { return "/detached/cache"; }

    std::optional<std::string> ReadFile(const std::filesystem::path& path,
                                        std::size_t maxBytes) const override;
    bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                             std::filesystem::perms mode) override;
    bool WriteCacheFile(const std::filesystem::path& path, std::string_view bytes,
                        std::filesystem::perms mode) override {
        return WriteFileAtomically(path, bytes, mode);
    }
    bool AppendToFile(const std::filesystem::path& path, std::string_view bytes,
                      std::filesystem::perms mode) override;
    bool FileExists(const std::filesystem::path& path) const override;
    bool DeleteFile(const std::filesystem::path& path) override;
    bool MoveFile(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::filesystem::perms mode) override;
    std::vector<std::string> FileNames(const std::filesystem::path& folder) const override;
    // Writes in memory are never cut short.
    void RemoveStaleTemporaries(const std::filesystem::path&) override {}

  private:
    // The app's state is saved from a writer thread of its own.
    mutable std::mutex mutex_;
    std::map<std::filesystem::path, std::string> files_;
};

}  // namespace halden
