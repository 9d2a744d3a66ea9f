// Owns one libcurl easy handle and the header list it was given, so that no
// early return leaks either; move-only.
#pragma once

#include <curl/curl.h>

#include <string>

namespace halden::platform {

class CurlEasy {
  public:
    CurlEasy();
    ~CurlEasy();
    CurlEasy(CurlEasy&& other) noexcept;
    CurlEasy& operator=(CurlEasy&& other) noexcept;
    CurlEasy(const CurlEasy&) = delete;
    CurlEasy& operator=(const CurlEasy&) = delete;

    CURL* Get() const { return handle_; }
    // The list stays alive as long as the handle that uses it.
    void AddHeader(const std::string& line);

  private:
    void Release();

    CURL* handle_;
    curl_slist* headers_ = nullptr;
};

}  // namespace halden::platform
