// The player's event stream: one JSON object a line, each with the clock
// time "t" and a "kind" (analytics, open_url, http, screen, topic, share,
// log). Secrets (the maps key) never reach it: every text is masked, and so
// is the value of a "key" parameter in an address.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/FormFields.h"
#include "data/json/JsonWriter.h"
#include "engine/Log.h"

namespace halden {

class EventStream {
  public:
    using Clock = std::function<double()>;

    static constexpr std::string_view kMask = "***";

    // `secrets` are texts that never appear in a line (empty ones are
    // ignored); DefaultSecrets() holds the configured maps key.
    EventStream(std::ostream& out, Clock clock, std::vector<std::string> secrets);
    static std::vector<std::string> DefaultSecrets();

    // One event each.
    void Analytics(const std::string& name, const std::string& parameter, const std::string& value);
    void OpenUrl(const std::string& url);
    // `form` only for form posts.
    void Http(const std::string& method, const std::string& url, long status,
              const FormFields::Fields* form);
    void Screen(std::string_view event, const std::string& className);
    void Topic(std::string_view action, const std::string& topic);
    void Share(const std::string& file, const std::string& result);
    void LogLine(engine::LogLevel level, const std::string& text);

    // A line of another kind (a dump), kept whole among the events.
    void WriteLine(const std::string& line);

    // Every line of the engine log becomes an event while this lives.
    void FollowLog();

    // A clock time as the player prints it: to the millisecond, which is as
    // fine as a frame needs (a sum of frame lengths would print as
    // 0.016666668).
    static float Seconds(double time);

    // The address with the value of each "key" query parameter masked.
    static std::string MaskKeyParameter(const std::string& url);

  private:
    using TextField = std::pair<std::string_view, std::string_view>;

    // An event whose fields are all texts.
    void Texts(std::string_view kind, std::initializer_list<TextField> fields);
    json::JsonWriter Begin(std::string_view kind) const;
    void Field(json::JsonWriter& writer, std::string_view key, std::string_view value) const;
    void End(json::JsonWriter& writer);
    std::string Masked(std::string_view text) const;

    std::ostream& out_;
    Clock clock_;
    std::vector<std::string> secrets_;
    std::mutex mutex_;  // the log may be written from other threads
    std::unique_ptr<engine::LogSubscription> logSubscription_;
};

}  // namespace halden
