// Case-insensitive comparison of enumeration names through ICU case folding.
#include "text/EnumNames.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace halden {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    const icu::UnicodeString left = icu::UnicodeString::fromUTF8(a);
    const icu::UnicodeString right = icu::UnicodeString::fromUTF8(b);
    return left.caseCompare(right, U_FOLD_CASE_DEFAULT) == 0;
}

}  // namespace halden
