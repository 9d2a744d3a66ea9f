// An environment variable set for the life of a test, as a setting's
// run-time override, and removed again after it.
#pragma once

#include <cstdlib>
#include <string>

namespace halden::test {

class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() { unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    void Set(const std::string& value) const { setenv(name_, value.c_str(), 1); }

  private:
    const char* name_;
};

}  // namespace halden::test
