// The one-string binary-serialisation stream of the persisted data file.
#include "data/NrbfString.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace halden {

namespace {

constexpr char kHeaderRecord = 0x00;
constexpr char kStringRecord = 0x06;
constexpr char kEndRecord = 0x0B;
constexpr std::int32_t kObjectId = 1;
constexpr std::size_t kMaxLengthBytes = 5;

void AppendInt32(std::string& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((bits >> shift) & 0xFF);
    }
}

// The header record as this app (and every writer of one string) makes it.
std::string Header() {
    std::string header(1, kHeaderRecord);
    AppendInt32(header, kObjectId);  // root id
    AppendInt32(header, -1);         // header id
    AppendInt32(header, 1);          // major version
    AppendInt32(header, 0);          // minor version
    return header;
}

bool ReadInt32(std::string_view& in, std::int32_t& value) {
    if (in.size() < 4) {
        return false;
    }
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    }
    value = static_cast<std::int32_t>(bits);
    in.remove_prefix(4);
    return true;
}

// At most five groups; the value must fit a non-negative 32-bit integer.
bool ReadLength(std::string_view& in, std::size_t& length) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < kMaxLengthBytes && i < in.size(); ++i) {
        const auto byte = static_cast<unsigned char>(in[i]);
        value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) {
            in.remove_prefix(i + 1);
            length = static_cast<std::size_t>(value);
            return value <= std::numeric_limits<std::int32_t>::max();
        }
    }
    return false;
}

}  // namespace

std::string NrbfString::Encode(std::string text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("a text this long has no stream form");
    }
    std::string records = Header();
    records += kStringRecord;
    AppendInt32(records, kObjectId);
    for (std::size_t rest = text.size();; rest >>= 7) {
        const auto group = static_cast<char>(rest & 0x7F);
        if (rest < 0x80) {
            records += group;
            break;
        }
        records += static_cast<char>(group | 0x80);
    }
    // In place: a state's text is megabytes, and a copy of it would cost
    // as much as writing it.
    text.insert(0, records);
    text += kEndRecord;
    return text;
}

std::optional<std::string_view> NrbfString::Decode(std::string_view stream) {
    static const std::string kHeader = Header();
    if (!stream.starts_with(kHeader)) {
        return std::nullopt;
    }
    stream.remove_prefix(kHeader.size());
    std::int32_t objectId = 0;
    std::size_t length = 0;
    if (stream.empty() || stream.front() != kStringRecord) {
        return std::nullopt;
    }
    stream.remove_prefix(1);
    if (!ReadInt32(stream, objectId) || objectId != kObjectId || !ReadLength(stream, length) ||
        stream.size() != length + 1 || stream.back() != kEndRecord) {
        return std::nullopt;
    }
    return stream.substr(0, length);
}

}  // namespace halden
