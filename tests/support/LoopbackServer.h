// A real cpp-httplib server on 127.0.0.1 with a port of its own, listening on
// a background thread for the lifetime of the object; tests add their
// handlers before Start.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace halden::test {

class LoopbackServer {
  public:
    // The pool is sized for the test, so the server is never what times out.
    explicit LoopbackServer(int threads = 4);
    // Serves through the given server (an httplib::SSLServer, say).
    LoopbackServer(std::unique_ptr<httplib::Server> server, int threads);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Server() { return *server_; }
    void Start();
    int Port() const { return port_; }
    std::string Url(const std::string& path) const;

  private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace halden::test
