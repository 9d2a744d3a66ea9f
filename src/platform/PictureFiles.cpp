// The writer thread of the app's own picture files.
#include "platform/PictureFiles.h"

#include <memory>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "platform/BackgroundWriter.h"
#include "platform/Services.h"
#include "platform/Storage.h"

namespace halden::platform {

namespace {

// The writer, for the storage it was started on.
struct Writer {
    Storage* storage = nullptr;
    std::unique_ptr<BackgroundWriter> thread;
};

Writer& TheWriter() {
    static Writer writer;
    return writer;
}

// A storage installed since the last write gets a writer of its own, once
// the old one has finished.
BackgroundWriter& WriterFor(Storage& storage) {
    Writer& writer = TheWriter();
    if (writer.storage != &storage) {
        writer.thread.reset();
        writer.thread = std::make_unique<BackgroundWriter>(storage);
        writer.storage = &storage;
    }
    return *writer.thread;
}

}  // namespace

void PictureFiles::Write(const std::filesystem::path& path, std::string bytes, std::string failure,
                         Kind kind) {
    Storage& storage = Services::GetStorage();
    WriterFor(storage).Queue(
        path, [&storage, path, bytes = std::move(bytes), failure = std::move(failure), kind] {
            using std::filesystem::perms;
            constexpr perms kPrivate = perms::owner_read | perms::owner_write;
            std::error_code ignored;
            std::filesystem::create_directories(path.parent_path(), ignored);
            if (!(kind == Kind::Kept ? storage.WriteFileAtomically(path, bytes, kPrivate)
                                     : storage.WriteCacheFile(path, bytes, kPrivate))) {
                engine::Log::Warning(failure);
            }
        });
}

bool PictureFiles::Writing(const std::filesystem::path& path) {
    const Writer& writer = TheWriter();
    return writer.storage == &Services::GetStorage() && writer.thread->Holds(path);
}

bool PictureFiles::Waiting() {
    const Writer& writer = TheWriter();
    return writer.thread && writer.thread->Busy();
}

void PictureFiles::Flush() {
    if (const Writer& writer = TheWriter(); writer.thread) {
        writer.thread->Flush();
    }
}

void PictureFiles::Finish() {
    Writer& writer = TheWriter();
    writer.thread.reset();
    writer.storage = nullptr;
}

void PictureFiles::FinishOn(const Storage& storage) {
    if (TheWriter().storage == &storage) {
        Finish();
    }
}

}  // namespace halden::platform
