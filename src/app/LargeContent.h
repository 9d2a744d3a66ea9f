// A busy day's content document grown from the sample: many occurrences,
// warnings, contacts and notifications, of every kind, type and level, with
// long names and dates spread around a given moment, for measuring the
// screens under load (`halden serve --large`).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/DateTime.h"

namespace halden {

class LargeContent {
  public:
    struct Counts {
        int occurrences = 1000;
        int warnings = 200;  // not green, spread over the four sub-regions
        int contacts = 500;
        int notifications = 100;
    };

    // Each record copies one of the sample's of its kind and moves its
    // name, dates and position; what the sample has beyond the records
    // (settings, the service's contacts, empty folders) stays as it is.
    // Nothing when `sample` is no content document.
    static std::optional<std::string> Build(std::string_view sample, DateTime now, Counts counts);
    static std::optional<std::string> Build(std::string_view sample, DateTime now);
};

}  // namespace halden
