// Owns one libcurl multi handle.
#include "platform/CurlMulti.h"

#include <new>
#include <utility>

namespace halden::platform {

// Ties a libcurl multi handle to an object's lifetime: creation throws when it fails, and a move
// leaves the source with null, which the destructor skips.
CurlMulti::CurlMulti() : handle_(curl_multi_init()) {
    if (!handle_) {
        throw std::bad_alloc();
    }
}

CurlMulti::~CurlMulti() {
    if (handle_) {
        curl_multi_cleanup(handle_);
    }
}

CurlMulti::CurlMulti(CurlMulti&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

CurlMulti& CurlMulti::operator=(CurlMulti&& other) noexcept {
    if (this != &other) {
        // The handle held so far is cleaned up first, or it would leak.
        if (handle_) {
            curl_multi_cleanup(handle_);
        }
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

}  // namespace halden::platform
