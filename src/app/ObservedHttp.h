// The web-request service as the player runs it: every call goes to the real
// service, and each finished transfer is told to the event stream (method,
// address, status, and the fields of a form post) when the app takes it.
#pragma once

#include <map>

#include "app/EventStream.h"
#include "platform/Http.h"

namespace halden {

class ObservedHttp : public platform::Http {
  public:
    ObservedHttp(platform::Http& inner, EventStream& events) : inner_(inner), events_(events) {}

    Id Send(platform::HttpRequest request) override;
    bool IsDone(Id id) const override { return inner_.IsDone(id); }
    platform::HttpResponse Take(Id id) override;
    void Cancel(Id id) override {
        inner_.Cancel(id);
        sent_.erase(id);
    }

    void Poll() override { inner_.Poll(); }
    bool InFlight() const override { return inner_.InFlight(); }
    void WaitForActivity(double seconds) override { inner_.WaitForActivity(seconds); }

  private:
    struct Sent {
        std::string method;
        std::string url;
        bool isForm = false;
        std::string body;
    };

    platform::Http& inner_;
    EventStream& events_;
    std::map<Id, Sent> sent_;
};

}  // namespace halden
