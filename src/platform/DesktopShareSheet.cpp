// The share sheet on a desktop.
#include "platform/DesktopShareSheet.h"

#include "engine/Log.h"
#include "platform/PrivateFolder.h"
#include "platform/Storage.h"

namespace halden::platform {

namespace fs = std::filesystem;

DesktopShareSheet::DesktopShareSheet(Storage& storage)
    : storage_(storage), outbox_(storage.PersistentDataPath() / kOutboxFolderName) {
    PrivateFolder::Make(outbox_);
}

void DesktopShareSheet::ShareFile(const fs::path& file, Callback onResult) {
    const Result result = Copy(file);
    observers_.Notify(file, result);
    if (onResult) {
        onResult(result, result == Result::Shared ? outbox_.string() : std::string());
    }
}

ShareSheet::Result DesktopShareSheet::Copy(const fs::path& file) {
    const auto bytes = storage_.ReadFile(file, kMaxFileBytes);
    if (bytes && storage_.WriteFileAtomically(outbox_ / file.filename(), *bytes,
                                              fs::perms::owner_read | fs::perms::owner_write)) {
        return Result::Shared;
    }
    engine::Log::Warning("The file " + file.filename().string() + " could not be shared");
    return Result::NotShared;
}

}  // namespace halden::platform
