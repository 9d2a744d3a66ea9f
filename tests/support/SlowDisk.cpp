// The disk that waits for the test.
#include "support/SlowDisk.h"

#include <chrono>

namespace halden::test {

namespace {

// Bounds both sides: an operation waiting for the release and a test waiting for an operation.
constexpr auto kPatience = std::chrono::seconds(10);

}  // namespace

// Holds first and calls the real storage afterwards, so the file is untouched until the release or
// the time limit.
bool SlowDisk::WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                   std::filesystem::perms mode) {
    const std::string kept(bytes);
    Hold(&kept);
    return DesktopStorage::WriteFileAtomically(path, bytes, mode);
}

bool SlowDisk::WriteCacheFile(const std::filesystem::path& path, std::string_view bytes,
                              std::filesystem::perms mode) {
    const std::string kept(bytes);
    Hold(&kept);
    return DesktopStorage::WriteCacheFile(path, bytes, mode);
}

bool SlowDisk::AppendToFile(const std::filesystem::path& path, std::string_view bytes,
                            std::filesystem::perms mode) {
    const std::string kept(bytes);
    Hold(&kept);
    return DesktopStorage::AppendToFile(path, bytes, mode);
}

bool SlowDisk::DeleteFile(const std::filesystem::path& path) {
    // No bytes to keep, but the deletion still counts as waiting, so WaitForAWrite returns for it
    // too.
    Hold(nullptr);
    return DesktopStorage::DeleteFile(path);
}

bool SlowDisk::MoveFile(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::filesystem::perms mode) {
    Hold(nullptr);
    return DesktopStorage::MoveFile(from, to, mode);
}

void SlowDisk::Hold(const std::string* bytes) {
    std::unique_lock lock(mutex_);
    if (bytes) {
        arrived_.push_back(*bytes);
    }
    ++waiting_;
    // Held operations and the test wait on the same condition variable, so all are woken; waking
    // just one could reach another held operation and leave the test asleep.
    changed_.notify_all();
    // The wait lets go of the mutex, so other operations can arrive meanwhile. After the time
    // limit the operation goes ahead all the same, with gaveUp_ set.
    if (!changed_.wait_for(lock, kPatience, [this] { return open_; })) {
        gaveUp_ = true;
    }
    --waiting_;
}

void SlowDisk::Release() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
}

// Call this before Release: once the disk is open, a new operation passes through Hold without
// letting go of the mutex, so its count is not seen here.
bool SlowDisk::WaitForAWrite() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [this] { return waiting_ > 0; });
}

bool SlowDisk::GaveUp() {
    std::lock_guard lock(mutex_);
    return gaveUp_;
}

std::vector<std::string> SlowDisk::Arrived() {
    std::lock_guard lock(mutex_);
    return arrived_;
}

}  // namespace halden::test
