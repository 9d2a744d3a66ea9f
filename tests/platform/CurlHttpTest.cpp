// The libcurl web-request service against a real server on loopback.
#include "platform/CurlHttp.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "support/LoopbackServer.h"
#include "support/TemporaryFolder.h"
#include "support/TricklingAnswer.h"

namespace halden::platform {
namespace {

using Result = HttpResponse::Result;

// Sends requests through the curl client to a real server on loopback and checks how each outcome
// is classified, which body survives and what the error text says. Requests are built by GetOf;
// Await then alternates WaitForActivity and Poll until the id is done, and takes the response. The
// fixture owns the server, and a stalling handler sleeps on its condition variable until Release
// sets the shared flag. Handlers are registered before the server starts, and the server starts
// before anything is sent to it.
HttpRequest GetOf(const std::string& url) {
    HttpRequest request;
    request.url = url;
    return request;
}

// Drives the transfers the way the frame loop does, with a real-time bound so
// a broken transfer fails the test instead of hanging it.
HttpResponse Await(Http& http, Http::Id id) {
    // The steady clock keeps a change of the wall time from shortening or stretching the bound.
    // Twenty seconds is far above the one-second limits some tests set, so the bound ends only a
    // transfer that is stuck.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!http.IsDone(id) && std::chrono::steady_clock::now() < deadline) {
        // Waiting before polling keeps the loop from spinning while nothing has arrived.
        http.WaitForActivity(0.1);
        http.Poll();
    }
    // This has to be an EXPECT: a fatal ASSERT returns without a value, so it does not compile in
    // a function that must hand back a response.
    EXPECT_TRUE(http.IsDone(id)) << "transfer did not finish";
    return http.Take(id);
}

class CurlHttpTest : public ::testing::Test {
  protected:
    // Frees a handler parked in StallAfter before the members go away. Without it the server's
    // thread would wait for a flag that nobody sets.
    ~CurlHttpTest() override { Release(); }

    // The flag changes under the mutex, so a waiter cannot test it, miss the notification and then
    // sleep for good. It stays true, so a handler that reaches the wait later passes straight
    // through.
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        wake_.notify_all();
    }

    // Sends `bytes` of a body, then waits until the test ends.
    void StallAfter(httplib::Response& response, std::size_t bytes) {
        // Declares twice what will be sent, so the client keeps expecting more:
        // StallAfter(response, 10) announces 20 bytes and delivers 10.
        response.set_content_provider(bytes * 2, "text/plain",
                                      [this, bytes](std::size_t offset, std::size_t, auto& sink) {
                                          // The provider is called again with the offset moved on
                                          // by what was written. The call at offset 0 sends the
                                          // bytes and the next one blocks.
                                          if (offset == 0) {
                                              sink.write(std::string(bytes, 'a').data(), bytes);
                                              return true;
                                          }
                                          std::unique_lock lock(mutex_);
                                          // The predicate covers spurious wake-ups and a release
                                          // that came before the wait began.
                                          wake_.wait(lock, [this] { return released_; });
                                          return false;
                                      });
    }

    // Starts the server itself, so a test registers its handler first. The client lives for this
    // one request, which lets each test pass its own limits.
    HttpResponse Get(const std::string& path, CurlHttp::Limits limits = {}) {
        server_.Start();
        CurlHttp http(limits);
        return Await(http, http.Send(GetOf(server_.Url(path))));
    }

    test::LoopbackServer server_;
    test::TricklingAnswer trickle_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // Guarded by mutex_, and it only ever goes from false to true.
    bool released_ = false;
};

// One client serves all three requests in turn. An error status keeps its body: 404 gives
// ProtocolError, the text "HTTP 404" and still the body "body 404".
TEST_F(CurlHttpTest, StatusDecidesTheResult) {
    struct Case {
        int status;
        Result result;
        const char* error;
    };
    const Case cases[] = {
        {200, Result::Success, ""},
        {404, Result::ProtocolError, "HTTP 404"},
        {500, Result::ProtocolError, "HTTP 500"},
    };
    // The digits in the path choose the status. matches[0] would be the whole path, and matches[1]
    // is the group with the number.
    server_.Server().Get(R"(/status/(\d+))", [](const auto& request, auto& response) {
        response.status = std::stoi(request.matches[1]);
        response.set_content("body " + std::string(request.matches[1]), "text/plain");
    });
    server_.Start();
    CurlHttp http;
    for (const Case& c : cases) {
        const auto response =
            Await(http, http.Send(GetOf(server_.Url("/status/" + std::to_string(c.status)))));
        EXPECT_EQ(response.result, c.result) << c.status;
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, "body " + std::to_string(c.status));
        EXPECT_EQ(response.error, c.error);
    }
    // All three responses have been taken, so nothing may still count as running.
    EXPECT_FALSE(http.InFlight());
}

// A response can be taken once. Afterwards the id is no longer done and a second Take reports
// InProgress, so a caller has to keep the first result.
TEST_F(CurlHttpTest, TakeForgetsTheOutcome) {
    server_.Server().Get("/",
                         [](const auto&, auto& response) { response.set_content("x", "a/b"); });
    server_.Start();
    CurlHttp http;
    const Http::Id id = http.Send(GetOf(server_.Url("/")));
    EXPECT_TRUE(http.InFlight());
    EXPECT_EQ(Await(http, id).result, Result::Success);
    EXPECT_FALSE(http.IsDone(id));
    EXPECT_EQ(http.Take(id).result, Result::InProgress);
}

TEST_F(CurlHttpTest, RefusedConnectionIsAConnectionError) {
    // A bound socket that does not listen refuses, and keeps the port ours.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the system for a free one, and getsockname below reads back which port
    // it chose.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    CurlHttp http;
    const auto response = Await(
        http, http.Send(GetOf("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)))));
    close(socket);
    EXPECT_EQ(response.result, Result::ConnectionError);
    // The first letter is left out so that both "Connect" and "connect" match.
    EXPECT_NE(response.error.find("onnect"), std::string::npos) << response.error;
}

// The answer declares 100 bytes and the provider gives up after 50, so the connection ends early.
// The 50 bytes that did arrive are dropped, so a caller cannot take part of a body for the whole.
TEST_F(CurlHttpTest, BodyCutShortIsAConnectionError) {
    server_.Server().Get("/", [](const auto&, auto& response) {
        response.set_content_provider(100, "text/plain", [](std::size_t, std::size_t, auto& sink) {
            sink.write(std::string(50, 'a').data(), 50);
            return false;
        });
    });
    const auto response = Get("/");
    EXPECT_EQ(response.result, Result::ConnectionError);
    EXPECT_FALSE(response.error.empty());
    EXPECT_TRUE(response.body.empty());
}

// The handler stays blocked until the fixture is destroyed, so it is the client's own speed limit
// that has to end this transfer.
TEST_F(CurlHttpTest, ServerThatStopsSendingIsAborted) {
    server_.Server().Get("/", [this](const auto&, auto& response) { StallAfter(response, 10); });
    const auto started = std::chrono::steady_clock::now();
    // curl averages the speed over a few seconds: a limit well above what was
    // sent makes the stall count from the first second.
    const auto response = Get("/", {.lowSpeedBytesPerSecond = 1000, .lowSpeedSeconds = 1});
    EXPECT_EQ(response.result, Result::ConnectionError);
    // The wording is curl's own and quotes the limit, which tells this abort from any other
    // connection error.
    EXPECT_NE(response.error.find("Less than 1000 bytes/sec"), std::string::npos) << response.error;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

// The server keeps sending, so the low-speed rule has no reason to act and the total time allowed
// has to stop the transfer.
TEST_F(CurlHttpTest, TricklingServerIsAbortedAtTheDeadline) {
    trickle_.ServeAt(server_.Server(), "/");
    server_.Start();
    // Two bytes a second keep clear of the default low-speed floor.
    CurlHttp http;
    HttpRequest request = GetOf(server_.Url("/"));
    // Set on the request and not in the client's limits, so it belongs to this transfer alone.
    request.deadlineSeconds = 1;
    const auto started = std::chrono::steady_clock::now();
    const auto response = Await(http, http.Send(request));
    EXPECT_EQ(response.result, Result::ConnectionError);
    EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;
    // Bytes that trickled in before the deadline are dropped, just as for a body cut short.
    EXPECT_TRUE(response.body.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

// Covers both ways a body can arrive: with its length declared up front, and in chunks whose total
// shows only as they come in. Both must end with the same text and an empty body.
TEST_F(CurlHttpTest, BodyAboveTheCapIsAFailure) {
    server_.Server().Get("/sized", [](const auto&, auto& response) {
        response.set_content(std::string(2000, 'a'), "text/plain");
    });
    server_.Server().Get("/chunked", [](const auto&, auto& response) {
        response.set_chunked_content_provider("text/plain", [](std::size_t offset, auto& sink) {
            // The offset counts the bytes written so far. Left to run, the calls at 0, 500, 1000
            // and 1500 send 500 bytes each and the call at 2000 ends the body, twice the cap.
            if (offset >= 2000) {
                sink.done();
            } else {
                sink.write(std::string(500, 'a').data(), 500);
            }
            return true;
        });
    });
    server_.Start();
    CurlHttp http({.maxBodyBytes = 1000});
    // Both paths go through one client, so the first failure must not spoil the second request.
    for (const char* path : {"/sized", "/chunked"}) {
        const auto response = Await(http, http.Send(GetOf(server_.Url(path))));
        EXPECT_EQ(response.result, Result::ConnectionError) << path;
        EXPECT_EQ(response.error, "The answer is larger than 1000 bytes") << path;
        EXPECT_TRUE(response.body.empty()) << path;
    }
}

// The cap itself is allowed: exactly 1000 bytes against a cap of 1000 succeed, with nothing cut
// off.
TEST_F(CurlHttpTest, BodyAtTheCapArrives) {
    server_.Server().Get("/", [](const auto&, auto& response) {
        response.set_content(std::string(1000, 'a'), "text/plain");
    });
    const auto response = Get("/", {.maxBodyBytes = 1000});
    EXPECT_EQ(response.result, Result::Success);
    EXPECT_EQ(response.body.size(), 1000u);
}

// The body is already percent-encoded and must arrive byte for byte. Encoding it again would turn
// %20 into %2520, and decoding it would turn %2B into a plus sign.
TEST_F(CurlHttpTest, FormPostArrivesWithItsBody) {
    std::string received;
    std::string contentType;
    // The handler fills both strings before its answer goes out, and the test reads them once
    // Await has returned that answer.
    server_.Server().Post("/form", [&](const auto& request, auto& response) {
        received = request.body;
        contentType = request.get_header_value("Content-Type");
        response.set_content("ok", "text/plain");
    });
    server_.Start();
    CurlHttp http;
    const auto response =
        Await(http, http.Send({"POST", server_.Url("/form"), "application/x-www-form-urlencoded",
                               "name=Ana%20Lima&blood=A%2B"}));
    EXPECT_EQ(response.result, Result::Success);
    EXPECT_EQ(received, "name=Ana%20Lima&blood=A%2B");
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
}

// Each address is refused inside Send, so its id is done at once without a Poll. The second one
// begins like the loopback address but is a name under another domain, so comparing only the start
// of the host would let it through.
TEST_F(CurlHttpTest, PlainHttpOnlyReachesThisMachine) {
    CurlHttp http;
    for (const char* url : {"http://example.com/", "http://127.0.0.1.example.com/",
                            "ftp://127.0.0.1/", "file:///etc/passwd", "not an address"}) {
        const Http::Id id = http.Send(GetOf(url));
        ASSERT_TRUE(http.IsDone(id)) << url;
        EXPECT_EQ(http.Take(id).result, Result::ConnectionError) << url;
    }
    EXPECT_FALSE(http.InFlight());
}

// Each address fails in its own way: a 403 answer, port 1 on loopback, plain HTTP to another host,
// and a host name with a space in it. The key is in the query of all four, so an error text that
// quoted the address would show it.
TEST_F(CurlHttpTest, ErrorTextsNeverCarryTheAddressesKey) {
    server_.Server().Get("/", [](const auto&, auto& response) { response.status = 403; });
    server_.Start();
    const std::string key = "AIzaTestKey0123456789abcdefghijklmnopq";
    CurlHttp http({.maxBodyBytes = 1});
    for (const std::string& url :
         {server_.Url("/?key=" + key), "http://127.0.0.1:1/?key=" + key,
          "http://example.com/?key=" + key, "https://bad host/?key=" + key}) {
        // For an address that Send has already refused, the loop in Await does not run and the
        // result is taken at once.
        const auto response = Await(http, http.Send(GetOf(url)));
        EXPECT_NE(response.result, Result::Success) << url;
        EXPECT_EQ(response.error.find(key), std::string::npos) << response.error;
    }
}

TEST(CurlHttpTlsTest, UntrustedCertificateIsRefused) {
    const test::TemporaryFolder folder;
    const std::string key = (folder / "key.pem").string();
    const std::string certificate = (folder / "cert.pem").string();
    const std::string makeCertificate =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        key + "' -out '" + certificate + "' 2>/dev/null";
    // Needs the openssl program on the machine. Stopping here keeps a missing certificate from
    // showing up later as a puzzling TLS failure.
    ASSERT_EQ(std::system(makeCertificate.c_str()), 0);
    test::LoopbackServer server(
        std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str()), 2);
    bool served = false;
    server.Server().Get("/", [&](const auto&, auto& response) {
        served = true;
        response.set_content("secret", "text/plain");
    });
    server.Start();
    CurlHttp http;
    const auto response =
        Await(http, http.Send(GetOf("https://127.0.0.1:" + std::to_string(server.Port()) + "/")));
    EXPECT_EQ(response.result, Result::ConnectionError);
    EXPECT_NE(response.error.find("certificate"), std::string::npos) << response.error;
    // An error alone would not show that the request stayed unsent. The handshake has to fail
    // first, so the handler must not have run.
    EXPECT_FALSE(served);
}

}  // namespace
}  // namespace halden::platform
