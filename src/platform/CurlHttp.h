// The web-request service on libcurl's multi interface: transfers run without
// threads and advance when the frame loop calls Poll.
#pragma once

#include <cstddef>
#include <map>
#include <memory>

#include "platform/CurlMulti.h"
#include "platform/Http.h"

namespace halden::platform {

class CurlHttp : public Http {
  public:
    struct Limits {
        long connectTimeoutSeconds = 15;
        // A transfer slower than this many bytes a second for that long is
        // aborted, so a server that stops sending cannot hold a request open.
        long lowSpeedBytesPerSecond = 1;
        long lowSpeedSeconds = 30;
        // A larger body is aborted and reported as a failure.
        std::size_t maxBodyBytes = std::size_t{64} << 20;
    };

    CurlHttp();
    explicit CurlHttp(Limits limits);
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    Id Send(HttpRequest request) override;
    bool IsDone(Id id) const override;
    HttpResponse Take(Id id) override;
    void Cancel(Id id) override;

    void Poll() override;
    bool InFlight() const override;
    void WaitForActivity(double seconds) override;

  private:
    struct Transfer;
    static constexpr std::size_t kMaxHeaders = 100;

    static std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* transfer);
    static std::size_t WriteHeader(char* data, std::size_t size, std::size_t count, void* transfer);
    void Configure(Transfer& transfer) const;
    void Finish(CURL* handle, CURLcode code);
    void Fail(Id id, std::string error);

    Limits limits_;
    CurlMulti multi_;
    Id nextId_ = 1;
    std::map<Id, std::unique_ptr<Transfer>> running_;
    std::map<Id, HttpResponse> finished_;
};

}  // namespace halden::platform
