// The state of an asynchronous platform operation that the app waits for
// (a routine polls IsCompleted); the status names are the ones the app
// logs ("RanToCompletion", "Faulted", "Canceled").
#pragma once

#include <string_view>

namespace halden::platform {

class PlatformTask {
  public:
    enum class Status { Running, RanToCompletion, Faulted, Canceled };

    Status GetStatus() const { return status_; }
    bool IsCompleted() const { return status_ != Status::Running; }
    bool Succeeded() const { return status_ == Status::RanToCompletion; }
    static std::string_view StatusName(Status status);

    void Complete(Status status) { status_ = status; }

  private:
    Status status_ = Status::Running;
};

}  // namespace halden::platform
