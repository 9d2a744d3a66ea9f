// Owns one libcurl easy handle and its header list.
#include "platform/CurlEasy.h"

#include <new>
#include <utility>

namespace halden::platform {

// Throws rather than keeping a null handle, so only a moved-from object has none.
CurlEasy::CurlEasy() : handle_(curl_easy_init()) {
    if (!handle_) {
        throw std::bad_alloc();
    }
}

CurlEasy::~CurlEasy() {
    Release();
}

CurlEasy::CurlEasy(CurlEasy&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      headers_(std::exchange(other.headers_, nullptr)) {}

CurlEasy& CurlEasy::operator=(CurlEasy&& other) noexcept {
    if (this != &other) {
        Release();
        handle_ = std::exchange(other.handle_, nullptr);
        headers_ = std::exchange(other.headers_, nullptr);
    }
    return *this;
}

void CurlEasy::AddHeader(const std::string& line) {
    // On failure libcurl returns null and leaves the old list intact, so headers_ is replaced only
    // after the check.
    curl_slist* grown = curl_slist_append(headers_, line.c_str());
    if (!grown) {
        throw std::bad_alloc();
    }
    headers_ = grown;
    // Set again after each append, because the first one creates the list's head.
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers_);
}

// The handle goes before the list it refers to. Clearing both pointers makes a second call
// harmless.
void CurlEasy::Release() {
    if (handle_) {
        curl_easy_cleanup(handle_);
    }
    curl_slist_free_all(headers_);
    handle_ = nullptr;
    headers_ = nullptr;
}

}  // namespace halden::platform
