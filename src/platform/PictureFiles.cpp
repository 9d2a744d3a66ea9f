// The writer threads of the app's own picture files.
#include "platform/PictureFiles.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "platform/BackgroundWriter.h"
#include "platform/Services.h"
#include "platform/Storage.h"

namespace halden::platform {

namespace {

// A writer, for the storage it was started on.
struct Writer {
    const Storage* storage = nullptr;
    std::unique_ptr<BackgroundWriter> thread;

    bool Holds(const std::filesystem::path& path, const Storage& on) const {
        return storage == &on && thread->Holds(path);
    }
    void Flush() const {
        if (thread) {
            thread->Flush();
        }
    }
    void Finish() {
        thread.reset();
        storage = nullptr;
    }
};

// One for each kind, so the drawing waits only for the pictures it draws,
// and a reader never waits for the files written behind.
std::array<Writer, 3>& Writers() {
    static std::array<Writer, 3> writers;
    return writers;
}

Writer& TheWriter(PictureFiles::Kind kind) {
    return Writers()[static_cast<size_t>(kind)];
}

// The cache pictures the drawing waits for: one is counted from its asking
// until its write is done or a newer write of its file took its place,
// which is when the writer lets its job go.
std::atomic<int>& Awaited() {
    static std::atomic<int> awaited{0};
    return awaited;
}
struct AwaitedPicture {
    AwaitedPicture() { ++Awaited(); }
    ~AwaitedPicture() { --Awaited(); }
    AwaitedPicture(const AwaitedPicture&) = delete;
    AwaitedPicture& operator=(const AwaitedPicture&) = delete;
};

bool WriteFile(Storage& storage, const std::filesystem::path& path, const std::string& bytes,
               PictureFiles::Kind kind) {
    using std::filesystem::perms;
    constexpr perms kPrivate = perms::owner_read | perms::owner_write;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    if (kind == PictureFiles::Kind::Kept) {
        return storage.WriteFileAtomically(path, bytes, kPrivate);
    }
    // A cache picture is asked for only when its file differs; a file
    // written behind is asked for at every start.
    if (kind == PictureFiles::Kind::Behind && storage.ReadFile(path, bytes.size()) == bytes) {
        return true;
    }
    return storage.WriteCacheFile(path, bytes, kPrivate);
}

// A storage installed since the last write gets a writer of its own, once
// the old one has finished.
BackgroundWriter& WriterFor(Storage& storage, PictureFiles::Kind kind) {
    Writer& writer = TheWriter(kind);
    if (writer.storage != &storage) {
        writer.Finish();
        writer.thread = std::make_unique<BackgroundWriter>(storage);
        writer.storage = &storage;
    }
    return *writer.thread;
}

}  // namespace

void PictureFiles::Write(const std::filesystem::path& path, std::string bytes, std::string failure,
                         Kind kind) {
    Storage& storage = Services::GetStorage();
    auto awaited = kind == Kind::Cache ? std::make_shared<AwaitedPicture>() : nullptr;
    WriterFor(storage, kind)
        .Queue(path, [&storage, path, bytes = std::move(bytes), failure = std::move(failure), kind,
                      awaited = std::move(awaited)] {
            if (!WriteFile(storage, path, bytes, kind)) {
                engine::Log::Warning(failure);
            }
        });
}

bool PictureFiles::Writing(const std::filesystem::path& path) {
    const Storage& storage = Services::GetStorage();
    return std::ranges::any_of(Writers(),
                               [&](const Writer& writer) { return writer.Holds(path, storage); });
}

bool PictureFiles::Waiting() {
    return Awaited() > 0;
}

void PictureFiles::Flush() {
    TheWriter(Kind::Kept).Flush();
    TheWriter(Kind::Cache).Flush();
}

void PictureFiles::Finish() {
    for (Writer& writer : Writers()) {
        writer.Finish();
    }
}

void PictureFiles::FinishOn(const Storage& storage) {
    for (Writer& writer : Writers()) {
        if (writer.storage == &storage) {
            writer.Finish();
        }
    }
}

}  // namespace halden::platform
