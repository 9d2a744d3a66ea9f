/*
 * Turns what happens in the player into lines of JSON on one output stream. An event is opened by
 * Begin, which stamps the time and kind, filled with masked texts and closed by End, which passes
 * the finished line to WriteLine. Events made only of texts share Texts for this path, while Http
 * walks it itself to add a number and a list. WriteLine holds the lock, so lines from different
 * threads do not mix, but it does no masking: a line handed to it directly is written as it
 * stands.
 */
#include "app/EventStream.h"

#include <cmath>

#include "platform/Settings.h"

namespace halden {

EventStream::EventStream(std::ostream& out, Clock clock, std::vector<std::string> secrets)
    : out_(out), clock_(std::move(clock)), secrets_(std::move(secrets)) {
    // An empty secret would match at every position, and Masked would insert masks without end.
    std::erase_if(secrets_, [](const std::string& secret) { return secret.empty(); });
}

std::vector<std::string> EventStream::DefaultSecrets() {
    return {platform::Settings::Get("HALDEN_MAPS_API_KEY")};
}

void EventStream::Analytics(const std::string& name, const std::string& parameter,
                            const std::string& value) {
    Texts("analytics", {{"name", name}, {"parameter", parameter}, {"value", value}});
}

void EventStream::OpenUrl(const std::string& url) {
    // The parameter is masked by its name here, and Field then masks the known secrets, so a key
    // that is not among the secrets is hidden too.
    Texts("open_url", {{"url", MaskKeyParameter(url)}});
}

void EventStream::Http(const std::string& method, const std::string& url, long status,
                       const FormFields::Fields* form) {
    json::JsonWriter writer = Begin("http");
    Field(writer, "method", method);
    Field(writer, "url", MaskKeyParameter(url));
    writer.Key("status");
    writer.Int(status);
    if (form) {
        writer.Key("form");
        writer.BeginArray();
        // Pairs in an array rather than members of an object keep the order of the fields and any
        // repeated names.
        for (const auto& [key, value] : *form) {
            writer.BeginArray();
            writer.String(Masked(key));
            writer.String(Masked(value));
            writer.EndArray();
        }
        writer.EndArray();
    }
    End(writer);
}

void EventStream::Screen(std::string_view event, const std::string& className) {
    Texts("screen", {{"event", event}, {"class", className}});
}

void EventStream::Topic(std::string_view action, const std::string& topic) {
    Texts("topic", {{"action", action}, {"topic", topic}});
}

void EventStream::Share(const std::string& file, const std::string& result) {
    Texts("share", {{"file", file}, {"result", result}});
}

void EventStream::LogLine(engine::LogLevel level, const std::string& text) {
    Texts("log", {{"level", engine::LogLevelName(level)}, {"text", text}});
}

void EventStream::Texts(std::string_view kind, std::initializer_list<TextField> fields) {
    json::JsonWriter writer = Begin(kind);
    for (const auto& [key, value] : fields) {
        Field(writer, key, value);
    }
    End(writer);
}

void EventStream::FollowLog() {
    logSubscription_ = std::make_unique<engine::LogSubscription>(
        [this](engine::LogLevel level, const std::string& text) { LogLine(level, text); });
}

std::string EventStream::MaskKeyParameter(const std::string& url) {
    const size_t query = url.find('?');
    if (query == std::string::npos) {
        return url;
    }
    std::string masked = url.substr(0, query);
    size_t at = query;
    while (at < url.size()) {
        // The search starts one past the current separator, so each piece runs from its own ? or &
        // up to the next. In /p?a=1&key=XY#f the pieces are ?a=1 and &key=XY, giving
        // /p?a=1&key=***#f. The name must match exactly: mykey= is left alone.
        const size_t end = std::min(url.find_first_of("&#", at + 1), url.size());
        const std::string_view piece = std::string_view(url).substr(at, end - at);
        // piece is "?name=value" or "&name=value"
        masked += piece.substr(1).starts_with("key=")
                      ? std::string(piece.substr(0, 5)) + std::string(kMask)
                      : std::string(piece);
        at = end;
        if (end < url.size() && url[end] == '#') {
            masked += url.substr(end);
            break;
        }
    }
    return masked;
}

float EventStream::Seconds(double time) {
    // For example, 0.016666668 becomes 17 thousandths and prints as 0.017.
    return static_cast<float>(std::round(time * 1000) / 1000);
}

json::JsonWriter EventStream::Begin(std::string_view kind) const {
    json::JsonWriter writer;
    writer.BeginObject();
    writer.Key("t");
    writer.Float(Seconds(clock_()));
    writer.Key("kind");
    writer.String(kind);
    return writer;
}

void EventStream::Field(json::JsonWriter& writer, std::string_view key,
                        std::string_view value) const {
    writer.Key(key);
    writer.String(Masked(value));
}

void EventStream::End(json::JsonWriter& writer) {
    writer.EndObject();
    WriteLine(writer.Take());
}

void EventStream::WriteLine(const std::string& line) {
    std::lock_guard lock(mutex_);
    out_ << line << '\n';
    // Flushed for each line, so a reader following the stream sees an event at once.
    out_.flush();
}

std::string EventStream::Masked(std::string_view text) const {
    std::string masked(text);
    for (const std::string& secret : secrets_) {
        // The search resumes after the inserted mask; otherwise a secret such as a single * would
        // be found in the mask again and again.
        for (size_t at = masked.find(secret); at != std::string::npos;
             at = masked.find(secret, at + kMask.size())) {
            masked.replace(at, secret.size(), kMask);
        }
    }
    return masked;
}

}  // namespace halden
