// A temporary folder for the player's runs in a test, with the app's cache
// folder inside it (XDG_CACHE_HOME, for the life of the object, seen also by
// the processes the test starts): a run neither reads what earlier runs left
// in the user's cache nor races another test process writing there.
#pragma once

#include "support/ScopedVariable.h"
#include "support/TemporaryFolder.h"

namespace halden::test {

class SessionFolder : public TemporaryFolder {
  public:
    SessionFolder() : cache_("XDG_CACHE_HOME", (*this / "cache").string()) {}

  private:
    ScopedVariable cache_;
};

}  // namespace halden::test
