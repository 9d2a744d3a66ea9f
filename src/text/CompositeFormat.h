// Positional composite formatting, the one way the app fills texts such as
// "B_{0}" or "{0:0000}-{1:00}": items {n}, {n,alignment} and {n:format} with
// the numeric formats "F2" (fixed decimals), "D4" (minimum digits) and custom
// zero patterns ("00", "0.##"); doubled braces stand for single ones. The
// result never depends on the process locale: "." is always the decimal
// separator.
#pragma once

#include <concepts>
#include <span>
#include <string>
#include <string_view>

#include "text/FormatArgument.h"

namespace halden {

class CompositeFormat {
  public:
    // An item that names a missing argument or cannot be read is kept as
    // written, so a translation with one placeholder too many still shows.
    static std::string Format(std::string_view format, std::span<const FormatArgument> arguments);

    template <class... Arguments>
    requires(std::constructible_from<FormatArgument, const Arguments&>&&...) static std::string
        Format(std::string_view format, const Arguments&... arguments) {
        return Format(format, FormatArguments(arguments...));
    }

    // One value in one format ("" is the plain form: shortest round-trip
    // digits for floats, "True"/"False" for flags). A format that does not
    // apply to the value gives the plain form.
    static std::string FormatValue(const FormatArgument& value, std::string_view format = {});
};

}  // namespace halden
