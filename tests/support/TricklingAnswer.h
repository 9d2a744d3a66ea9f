// An answer sent two bytes a second for ever, as a failing or hostile server
// sends it, for GETs and POSTs at one path of a loopback server. Declare it
// after the server: it stops sending when it goes, so the server's threads
// can end.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>

namespace halden::test {

class TricklingAnswer {
  public:
    TricklingAnswer() = default;
    ~TricklingAnswer();
    TricklingAnswer(const TricklingAnswer&) = delete;
    TricklingAnswer& operator=(const TricklingAnswer&) = delete;

    void ServeAt(httplib::Server& server, const std::string& path);

  private:
    bool SendSome(httplib::DataSink& sink);

    std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
};

}  // namespace halden::test
