/*
 * Passes web requests to the inner service and keeps a copy of each until its response is taken,
 * when one event is written.
 */
#include "app/ObservedHttp.h"

namespace halden {

ObservedHttp::Id ObservedHttp::Send(platform::HttpRequest request) {
    // Copied first, because the call below gives the request away.
    Sent sent{request.method, request.url,
              request.method == "POST" && request.contentType.starts_with(FormFields::kContentType),
              request.body};
    const Id id = inner_.Send(std::move(request));
    sent_[id] = std::move(sent);
    return id;
}

platform::HttpResponse ObservedHttp::Take(Id id) {
    platform::HttpResponse response = inner_.Take(id);
    const auto it = sent_.find(id);
    // A transfer still in progress keeps its record; a finished one is reported once, then
    // forgotten.
    if (it != sent_.end() && response.result != platform::HttpResponse::Result::InProgress) {
        const Sent& sent = it->second;
        const FormFields::Fields form =
            sent.isForm ? FormFields::Parse(sent.body) : FormFields::Fields{};
        events_.Http(sent.method, sent.url, response.status, sent.isForm ? &form : nullptr);
        sent_.erase(it);
    }
    return response;
}

}  // namespace halden
