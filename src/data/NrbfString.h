// The persisted data file's container: a binary-serialisation stream in the
// [MS-NRBF] record format whose root object is one string. Byte for byte:
// the header record (0x00, root id 1, header id -1, version 1.0), the string
// record (0x06, object id 1, the UTF-8 text prefixed with its length in
// 7-bit groups, low first), and the end record (0x0B).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace halden {

class NrbfString {
  public:
    static std::string Encode(std::string text);
    // The text of a stream of exactly that shape, or empty. The length
    // prefix is checked against the bytes that are there before anything
    // is taken, so a forged length cannot make the reader allocate.
    static std::optional<std::string_view> Decode(std::string_view stream);
};

}  // namespace halden
