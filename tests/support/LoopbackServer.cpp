// A real cpp-httplib server on loopback for tests.
#include "support/LoopbackServer.h"

#include <stdexcept>

namespace halden::test {

LoopbackServer::LoopbackServer(int threads)
    : LoopbackServer(std::make_unique<httplib::Server>(), threads) {}

LoopbackServer::LoopbackServer(std::unique_ptr<httplib::Server> server, int threads)
    : server_(std::move(server)) {
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
}

LoopbackServer::~LoopbackServer() {
    server_->stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void LoopbackServer::Start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("cannot bind a loopback port");
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Stopping a server whose loop has not begun would leave the thread
    // waiting for ever; the socket already listens, so this is brief.
    while (!server_->is_running()) {
        std::this_thread::yield();
    }
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace halden::test
