// `halden content check SOURCE [--json]`: runs the real loader and
// normaliser on a content document (an http(s) address, fetched through the
// web-request helper, or a file) in freshly erased state that is never
// saved to the user's data file. With --json it prints exactly the JSON text
// the loader would store; otherwise the normalised records and every problem
// found. Exit 0 when the loader accepts the document, 1 when it fails it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "data/AppSavedData.h"

namespace halden {

class ContentCheck {
  public:
    static constexpr int kAccepted = 0;
    static constexpr int kRefused = 1;
    static constexpr int kUsage = 2;

    static int Run(const std::string& source, bool json, std::ostream& out, std::ostream& err);

    // The problems an operator wants to see in what the loader stored and in
    // the document's shapes.
    static std::vector<std::string> Problems(const StoredAppData& state,
                                             const std::vector<std::string>& singleElementKeys);
    // The normalised records, one line each, by kind.
    static void PrintRecords(const StoredAppData& state, std::ostream& out);
};

// Arguments after "content check": SOURCE and an optional --json.
int RunContentCheck(const std::vector<std::string>& args);

}  // namespace halden
