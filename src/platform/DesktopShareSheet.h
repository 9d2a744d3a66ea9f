// The share sheet on a desktop: the file is copied to an outbox folder and
// the share reports "shared", with that folder as the target. The copy is
// written on a thread of its own, as a phone's share sheet hands the file
// over without holding up the app; a copy that then fails is logged.
#pragma once

#include <filesystem>

#include "platform/BackgroundWriter.h"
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
    // Returns once every copy asked for so far is in the outbox.
    void Flush() { writer_.Flush(); }
    // Every share and its result (the driver prints them).
    ObserverList<const std::filesystem::path&, Result>& Shares() { return observers_; }

  private:
    Result Copy(const std::filesystem::path& file);

    Storage& storage_;
    std::filesystem::path outbox_;
    ObserverList<const std::filesystem::path&, Result> observers_;
    BackgroundWriter writer_;
};

}  // namespace halden::platform
