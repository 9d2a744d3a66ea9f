// The app's folders on a desktop and atomic, durable file replacement.
#include "platform/DesktopStorage.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "engine/FramePhases.h"
#include "engine/Log.h"
#include "platform/FileDescriptor.h"
#include "platform/PrivateFolder.h"

namespace halden::platform {

namespace fs = std::filesystem;

namespace {

// A bare name such as "save.json" has an empty parent, which cannot be opened for an fsync; "."
// names the same folder and can.
fs::path FolderOf(const fs::path& path) {
    return path.parent_path().empty() ? fs::path(".") : path.parent_path();
}

// A new file beside `path`, under a name no other writer picks, to be renamed
// over `path` in one step once written.
struct Temporary {
    // The name as mkostemp filled it in, needed for the rename or, after a failure, the unlink.
    std::string path;
    FileDescriptor file;
};

// The temporary sits in the target's folder because a rename replaces a file in one step only
// within one file system. For "save.json" the template is ".save.json.XXXXXX"; mkostemp overwrites
// the X's in the string's own buffer, so the name is moved out only after the call.
// RemoveStaleTemporaries looks for this same pattern, so the two must change together. When no
// file can be made the descriptor is not open, which callers check first.
Temporary TemporaryBeside(const fs::path& path) {
    std::string name = (FolderOf(path) / ("." + path.filename().string() + ".XXXXXX")).string();
    FileDescriptor file(mkostemp(name.data(), O_CLOEXEC));
    return {std::move(name), std::move(file)};
}

// An unset or empty HOME falls back to the user's entry in the password database, and without one
// to the system's temporary folder.
fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? fs::path(user->pw_dir) : fs::temp_directory_path();
}

// XDG asks to ignore a relative path in these variables.
fs::path XdgFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    const fs::path base =
        value && fs::path(value).is_absolute() ? fs::path(value) : HomeFolder() / underHome;
    return base / "halden";
}

}  // namespace

fs::path DesktopStorage::DefaultPersistentPath() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

fs::path DesktopStorage::DefaultCachePath() {
    return XdgFolder("XDG_CACHE_HOME", ".cache");
}

DesktopStorage::DesktopStorage() : DesktopStorage(DefaultPersistentPath()) {}

DesktopStorage::DesktopStorage(fs::path persistentPath)
    : DesktopStorage(std::move(persistentPath), DefaultCachePath()) {}

DesktopStorage::DesktopStorage(fs::path persistentPath, fs::path cachePath)
    : persistentPath_(std::move(persistentPath)), cachePath_(std::move(cachePath)) {
    PrivateFolder::Make(persistentPath_);
    PrivateFolder::Make(cachePath_);
}

std::optional<std::string> DesktopStorage::ReadFile(const fs::path& path,
                                                    std::size_t maxBytes) const {
    const engine::FramePhases::Scope phase(engine::FramePhase::Disk);
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    // The order matters: status is filled only once the open and fstat succeed. A folder can be
    // opened for reading too, hence the test for a regular file, whose size is also meaningful to
    // compare with the cap.
    if (!file.IsOpen() || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::size_t>(status.st_size) > maxBytes) {
        return std::nullopt;
    }
    // The size is only a hint: the file may change while it is read, so the
    // cap is checked again on what actually arrives.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[kChunkBytes];
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        // A signal arrived before any data was read; nothing is lost, so the read is simply
        // repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // The negative case is tested first, since the cast would turn -1 into a huge number. The
        // cap is checked before the append, so bytes never grows past maxBytes, and a file of
        // exactly maxBytes is still accepted.
        if (got < 0 || bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            return std::nullopt;
        }
        // End of file. An empty file therefore yields an empty string, not nullopt.
        if (got == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

bool DesktopStorage::WriteFileAtomically(const fs::path& path, std::string_view bytes,
                                         fs::perms mode) {
    const engine::FramePhases::Scope phase(engine::FramePhase::Disk);
    auto [temporary, file] = TemporaryBeside(path);
    if (!file.IsOpen()) {
        return false;
    }
    // Held until the file is closed or its writer dies: a temporary nobody
    // holds is one a save cut short left behind.
    ::flock(file.Get(), LOCK_EX);
    // The chain stops at the first failure, so the old file is replaced only if every earlier step
    // worked. The mode is set before any data is written, the data is synced before the rename so
    // that the final name never refers to contents still missing from the disk, and the close
    // comes before the rename because it can still report a write error.
    const bool written = fchmod(file.Get(), static_cast<mode_t>(mode)) == 0 &&
                         WriteAll(file.Get(), bytes) && Sync(file.Get()) && file.Close() &&
                         Rename(temporary, path);
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename changes the folder, not the file, so it needs an fsync of its own to survive a
    // power cut. By now the new file is already in place, even if this returns false.
    return SyncFolder(FolderOf(path));
}

bool DesktopStorage::AppendToFile(const fs::path& path, std::string_view bytes, fs::perms mode) {
    const engine::FramePhases::Scope phase(engine::FramePhase::Disk);
    // The mode applies only when this call creates the file, and the process's umask narrows it;
    // an existing file keeps its mode.
    FileDescriptor file(
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, static_cast<mode_t>(mode)));
    // Passing bytes.size() as the chunk size puts the whole text into a single write. There is no
    // fsync, so true means the system accepted the data, not that it is on the disk.
    return file.IsOpen() && WriteAll(file.Get(), bytes, Counting::Counted, bytes.size()) &&
           file.Close();
}

bool DesktopStorage::WriteCacheFile(const fs::path& path, std::string_view bytes, fs::perms mode) {
    const engine::FramePhases::Scope phase(engine::FramePhase::Disk);
    auto [temporary, file] = TemporaryBeside(path);
    if (!file.IsOpen()) {
        return false;
    }
    // No fsync here: a cache file may be lost in a power cut, while the rename still shows readers
    // either the old file or the new one. It calls ::rename directly because Rename would consult
    // the fault injector.
    const bool written = fchmod(file.Get(), static_cast<mode_t>(mode)) == 0 &&
                         WriteAll(file.Get(), bytes, Counting::Ignored) && file.Close() &&
                         ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) {
        ::unlink(temporary.c_str());
    }
    return written;
}

// Writes in chunks, each counted as one operation when counting is on: 150,000 bytes at the
// default size become writes of 65,536, 65,536 and 18,928 bytes. Empty input writes nothing,
// counts nothing and succeeds.
bool DesktopStorage::WriteAll(int fd, std::string_view bytes, Counting counting,
                              std::size_t chunkBytes) {
    while (!bytes.empty()) {
        const std::size_t chunk = std::min(bytes.size(), chunkBytes);
        if (counting == Counting::Counted && faults_.ShouldFail()) {
            // A failing disk may still have taken part of the data.
            [[maybe_unused]] const ssize_t torn = ::write(fd, bytes.data(), chunk / 2);
            return false;
        }
        const ssize_t written = ::write(fd, bytes.data(), chunk);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes counts as a failure, as retrying it could loop forever.
        if (written <= 0) {
            return false;
        }
        // A write may take less than it was offered; only what was taken is dropped, and the next
        // round goes on from there.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The injector is asked first, so an injected failure skips the real call. An atomic save that
// fits in one chunk counts four operations: the write, the file's fsync, the rename and the
// folder's fsync.
bool DesktopStorage::Sync(int fd) {
    return !faults_.ShouldFail() && ::fsync(fd) == 0;
}

bool DesktopStorage::Rename(const fs::path& from, const fs::path& to) {
    return !faults_.ShouldFail() && ::rename(from.c_str(), to.c_str()) == 0;
}

// A folder is synced through a descriptor of its own, for which opening it read-only is enough.
bool DesktopStorage::SyncFolder(const fs::path& folder) {
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return directory.IsOpen() && Sync(directory.Get());
}

// The error_code overload turns a missing or unreachable path into false instead of an exception.
bool DesktopStorage::FileExists(const fs::path& path) const {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool DesktopStorage::DeleteFile(const fs::path& path) {
    const engine::FramePhases::Scope phase(engine::FramePhase::Disk);
    std::error_code error;
    // Also false when there was nothing to delete, so false alone does not mean that the file is
    // still there.
    return fs::remove(path, error);
}

bool DesktopStorage::MoveFile(const fs::path& from, const fs::path& to, fs::perms mode) {
    const engine::FramePhases::Scope phase(engine::FramePhase::Disk);
    // Past this point the file has its new name, so a false from the steps below does not mean it
    // is still at `from`.
    if (!Rename(from, to)) {
        return false;
    }
    std::error_code error;
    fs::permissions(to, mode, fs::perm_options::replace, error);
    return !error && SyncFolder(to.parent_path().empty() ? fs::path(".") : to.parent_path());
}

std::vector<std::string> DesktopStorage::FileNames(const fs::path& folder) const {
    const engine::FramePhases::Scope phase(engine::FramePhase::Disk);
    std::vector<std::string> names;
    std::error_code error;
    // A folder that is missing or cannot be read gives an empty list, not an exception. The names
    // come in whatever order the file system returns them.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_regular_file(error)) {
            names.push_back(entry->path().filename().string());
        }
    }
    return names;
}

void DesktopStorage::RemoveStaleTemporaries(const fs::path& path) {
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string prefix = "." + path.filename().string() + ".";
    // For "save.json" the prefix is ".save.json.", so ".save.json.a1B2c3" matches; the exact
    // length rules out longer names that merely start alike.
    for (const std::string& name : FileNames(folder)) {
        // mkostemp puts six letters or digits in place of the XXXXXX.
        const bool temporary =
            name.size() == prefix.size() + 6 && name.starts_with(prefix) &&
            std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                        [](unsigned char c) { return std::isalnum(c); });
        if (!temporary) {
            continue;
        }
        const fs::path file = folder / name;
        // A lock from flock belongs to the opened file, not to the process, so this second
        // descriptor also notices a writer in this same process. O_NOFOLLOW refuses a symbolic
        // link.
        FileDescriptor held(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        // LOCK_NB makes the attempt fail at once while a writer holds the lock, so a save in
        // progress is skipped rather than waited for.
        if (held.IsOpen() && ::flock(held.Get(), LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(file.c_str()) == 0) {
            engine::Log::Info("Removed " + name + ", left by a save that was cut short");
        }
    }
}

}  // namespace halden::platform
