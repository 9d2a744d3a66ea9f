// The app's log: every line goes to each subscriber (the player's standard
// error, the debug pop-up, tests).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace halden::engine {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

class Log {
  public:
    using Subscriber = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for Unsubscribe. Subscribers are called in the order they
    // subscribed, on the thread that logs.
    static int Subscribe(Subscriber subscriber);
    // Once this returns the subscriber is never called again: a call under
    // way on another thread is waited for (one under way on this thread, the
    // subscriber unsubscribing from inside its own call, is not).
    //
    // Since it waits, two rules keep it from waiting for ever:
    // - a subscriber's call never unsubscribes another subscriber, nor waits
    //   for a thread that may be doing so: two calls on two threads that
    //   each ended the other's subscription would each wait for the other;
    // - no thread unsubscribes while it holds a lock that a subscriber's
    //   call takes: the call, stopped on that lock, would never end.
    // The app's subscribers (the player's error stream, the event stream,
    // the monkey's watch for errors, the debug pop-ups) each only hand the
    // line to a stream or a list under a lock of their own, which no
    // unsubscribe is made under, and end only their own subscription.
    static void Unsubscribe(int id);
};

// Subscribes for the lifetime of the object (tests, the debug pop-up).
class LogSubscription {
  public:
    explicit LogSubscription(Log::Subscriber subscriber);
    ~LogSubscription();
    LogSubscription(const LogSubscription&) = delete;
    LogSubscription& operator=(const LogSubscription&) = delete;

  private:
    int id_;
};

}  // namespace halden::engine
