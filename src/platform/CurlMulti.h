// Owns one libcurl multi handle; move-only.
#pragma once

#include <curl/curl.h>

namespace halden::platform {

// Gives one multi handle a single owner: copying is deleted because two owners would clean up the
// same handle, and Get lends it without passing ownership.
class CurlMulti {
  public:
    CurlMulti();
    ~CurlMulti();
    CurlMulti(CurlMulti&& other) noexcept;
    CurlMulti& operator=(CurlMulti&& other) noexcept;
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

    CURLM* Get() const { return handle_; }

  private:
    CURLM* handle_;
};

}  // namespace halden::platform
