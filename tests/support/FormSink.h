// A form address on a loopback server that keeps every URL-encoded form
// posted to it, each with its fields in the order they travelled.
#pragma once

#include <httplib.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/LoopbackServer.h"

namespace halden::test {

class FormSink {
  public:
    using Form = std::vector<std::pair<std::string, std::string>>;

    // Call before the server starts. The server's handler shares what it
    // received, so a form arriving while the test ends finds it still there.
    FormSink(LoopbackServer& server, const std::string& path) {
        server.Server().Post(path, [received = received_](const httplib::Request& request,
                                                          httplib::Response& response) {
            std::lock_guard lock(received->mutex);
            received->forms.push_back(Read(request.body));
            response.set_content("ok", "text/plain");
        });
    }

    size_t Count() const {
        std::lock_guard lock(received_->mutex);
        return received_->forms.size();
    }
    std::vector<Form> Forms() const {
        std::lock_guard lock(received_->mutex);
        return received_->forms;
    }

    // The value of the first field named `key`; empty when there is none.
    static std::string Value(const Form& form, const std::string& key) {
        auto found = std::ranges::find(form, key, &std::pair<std::string, std::string>::first);
        return found == form.end() ? std::string() : found->second;
    }

  private:
    static Form Read(const std::string& body) {
        Form form;
        size_t at = 0;
        while (at < body.size()) {
            const size_t end = std::min(body.find('&', at), body.size());
            const std::string entry = body.substr(at, end - at);
            const size_t equals = std::min(entry.find('='), entry.size());
            form.emplace_back(httplib::detail::decode_url(entry.substr(0, equals), true),
                              httplib::detail::decode_url(
                                  equals < entry.size() ? entry.substr(equals + 1) : "", true));
            at = end + 1;
        }
        return form;
    }

    struct Received {
        std::mutex mutex;
        std::vector<Form> forms;
    };
    std::shared_ptr<Received> received_ = std::make_shared<Received>();
};

}  // namespace halden::test
