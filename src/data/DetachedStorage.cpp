// The in-memory files of a detached storage.
#include "data/DetachedStorage.h"

#include <mutex>

namespace halden {

std::optional<std::string> DetachedStorage::ReadFile(const std::filesystem::path& path,
                                                     std::size_t maxBytes) const {
    const std::lock_guard lock(mutex_);
    const auto file = files_.find(path);
    // The limit is inclusive: a file of exactly maxBytes is returned, one a byte longer is not. A
    // file over the limit and a missing one both give nullopt, so the caller can't tell them
    // apart.
    if (file == files_.end() || file->second.size() > maxBytes) {
        return std::nullopt;
    }
    return file->second;
}

bool DetachedStorage::WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                          std::filesystem::perms) {
    const std::lock_guard lock(mutex_);
    files_[path] = std::string(bytes);
    return true;
}

bool DetachedStorage::AppendToFile(const std::filesystem::path& path, std::string_view bytes,
                                   std::filesystem::perms) {
    const std::lock_guard lock(mutex_);
    // The index operator creates an empty entry for an unknown path, so appending to a missing
    // file creates it.
    files_[path] += bytes;
    return true;
}

bool DetachedStorage::FileExists(const std::filesystem::path& path) const {
    const std::lock_guard lock(mutex_);
    return files_.count(path) > 0;
}

bool DetachedStorage::DeleteFile(const std::filesystem::path& path) {
    const std::lock_guard lock(mutex_);
    return files_.erase(path) > 0;
}

bool DetachedStorage::MoveFile(const std::filesystem::path& from, const std::filesystem::path& to,
                               std::filesystem::perms) {
    const std::lock_guard lock(mutex_);
    // The entry leaves the map before the insert, so a file moved onto its own path survives. A
    // missing source returns before the destination is touched.
    auto file = files_.extract(from);
    if (!file) {
        return false;
    }
    files_.insert_or_assign(to, std::move(file.mapped()));
    return true;
}

std::vector<std::string> DetachedStorage::FileNames(const std::filesystem::path& folder) const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [path, bytes] : files_) {
        // Only direct children match, and paths compare element by element: a folder passed with a
        // trailing slash matches nothing.
        if (path.parent_path() == folder) {
            names.push_back(path.filename().string());
        }
    }
    return names;
}

}  // namespace halden
