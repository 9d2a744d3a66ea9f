// The app's folders and the file operations on them. Writes are atomic and
// durable: temporary file in the same folder, write, fsync, rename over the
// old file, fsync of the folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halden::platform {

class Storage {
  public:
    virtual ~Storage() = default;

    virtual std::filesystem::path PersistentDataPath() const = 0;  // mode 0700
    virtual std::filesystem::path TemporaryCachePath() const = 0;

    // Empty when the file cannot be read or is larger than maxBytes.
    virtual std::optional<std::string> ReadFile(const std::filesystem::path& path,
                                                std::size_t maxBytes) const = 0;
    // Replaces the file as a whole, with the given mode, or leaves the old one.
    virtual bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                     std::filesystem::perms mode) = 0;
    // Replaces a file the app can make again from what it has: written whole
    // beside it and renamed over it, but not synced, so a crash may leave it
    // short and its reader checks what it finds.
    virtual bool WriteCacheFile(const std::filesystem::path& path, std::string_view bytes,
                                std::filesystem::perms mode) = 0;
    // Adds the bytes at the end of the file in one write, making the file
    // with the given mode when there is none. Not synced: for files whose
    // last lines a crash may cost.
    virtual bool AppendToFile(const std::filesystem::path& path, std::string_view bytes,
                              std::filesystem::perms mode) = 0;
    virtual bool FileExists(const std::filesystem::path& path) const = 0;
    virtual bool DeleteFile(const std::filesystem::path& path) = 0;
    // Gives a file another name in its folder, with the given mode.
    virtual bool MoveFile(const std::filesystem::path& from, const std::filesystem::path& to,
                          std::filesystem::perms mode) = 0;
    // The names of the files in a folder; none when it cannot be read.
    virtual std::vector<std::string> FileNames(const std::filesystem::path& folder) const = 0;
    // Deletes the temporary files that writes of `path` cut short by a kill
    // or a crash left behind; a write in progress elsewhere is left alone.
    virtual void RemoveStaleTemporaries(const std::filesystem::path& path) = 0;
};

}  // namespace halden::platform
