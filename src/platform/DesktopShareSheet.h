// The share sheet on a desktop: the file is copied to an outbox folder and
// the share reports "shared", with that folder as the target.
#pragma once

#include <filesystem>

#include "platform/ObserverList.h"
#include "platform/ShareSheet.h"

namespace halden::platform {

class Storage;

class DesktopShareSheet : public ShareSheet {
  public:
    static constexpr const char* kOutboxFolderName = "outbox";
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

    // The outbox is a private folder in the persistent folder.
    explicit DesktopShareSheet(Storage& storage);

    void ShareFile(const std::filesystem::path& file, Callback onResult) override;

    std::filesystem::path OutboxFolder() const { return outbox_; }
    // Every share and its result (the driver prints them).
    ObserverList<const std::filesystem::path&, Result>& Shares() { return observers_; }

  private:
    Result Copy(const std::filesystem::path& file);

    Storage& storage_;
    std::filesystem::path outbox_;
    ObserverList<const std::filesystem::path&, Result> observers_;
};

}  // namespace halden::platform
