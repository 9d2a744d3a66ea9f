// The share sheet on a desktop.
#include "platform/DesktopShareSheet.h"

#include "engine/Log.h"
#include "platform/PrivateFolder.h"
#include "platform/Storage.h"

namespace halden::platform {

namespace fs = std::filesystem;

DesktopShareSheet::DesktopShareSheet(Storage& storage)
    : storage_(storage),
      outbox_(storage.PersistentDataPath() / kOutboxFolderName),
      writer_(storage) {
    PrivateFolder::Make(outbox_);
}

void DesktopShareSheet::ShareFile(const fs::path& file, Callback onResult) {
    // Copy only reads the file and queues the write, so observers, and after them the callback,
    // hear Shared while the copy may still be on its way to the outbox.
    const Result result = Copy(file);
    observers_.Notify(file, result);
    if (onResult) {
        onResult(result, result == Result::Shared ? outbox_.string() : std::string());
    }
}

ShareSheet::Result DesktopShareSheet::Copy(const fs::path& file) {
    // Built before the read because the writer needs the same text for a failure that comes later.
    const std::string failure = "The file " + file.filename().string() + " could not be shared";
    auto bytes = storage_.ReadFile(file, kMaxFileBytes);
    if (!bytes) {
        engine::Log::Warning(failure);
        return Result::NotShared;
    }
    // Only the file name is kept, so two files of the same name from different folders go to one
    // outbox path.
    writer_.Write(outbox_ / file.filename(), std::move(*bytes),
                  fs::perms::owner_read | fs::perms::owner_write, failure);
    return Result::Shared;
}

}  // namespace halden::platform
