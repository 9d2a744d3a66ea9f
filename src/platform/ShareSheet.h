// The share sheet: hands one file to the user's choice of app and reports
// the result and the chosen target.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace halden::platform {

class ShareSheet {
  public:
    enum class Result { Unknown, Shared, NotShared };
    // `target` is the chosen app as the platform names it, possibly empty.
    using Callback = std::function<void(Result result, const std::string& target)>;

    virtual ~ShareSheet() = default;

    // "shared", "not shared", "unknown".
    static std::string_view ResultName(Result result);

    virtual void ShareFile(const std::filesystem::path& file, Callback onResult) = 0;
};

}  // namespace halden::platform
