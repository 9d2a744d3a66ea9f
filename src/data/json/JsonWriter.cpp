// The writer's scalar values and separators.
#include "data/json/JsonWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace halden::json {

namespace {

// The escape of each byte below 0x20 and of '"' and '\\'; empty for the
// bytes written as they are.
constexpr std::array<std::string_view, 256> Escapes() {
    std::array<std::string_view, 256> escapes{};
    constexpr std::string_view kControls[] = {
        "\\u0000", "\\u0001", "\\u0002", "\\u0003", "\\u0004", "\\u0005", "\\u0006", "\\u0007",
        "\\b",     "\\t",     "\\n",     "\\u000b", "\\f",     "\\r",     "\\u000e", "\\u000f",
        "\\u0010", "\\u0011", "\\u0012", "\\u0013", "\\u0014", "\\u0015", "\\u0016", "\\u0017",
        "\\u0018", "\\u0019", "\\u001a", "\\u001b", "\\u001c", "\\u001d", "\\u001e", "\\u001f"};
    for (size_t byte = 0; byte < std::size(kControls); ++byte) {
        escapes[byte] = kControls[byte];
    }
    escapes['"'] = "\\\"";
    escapes['\\'] = "\\\\";
    return escapes;
}

constexpr std::array<std::string_view, 256> kEscapes = Escapes();
constexpr size_t kLongestEscape = 6;

}  // namespace

std::string JsonWriter::Take() {
    text_.resize(used_);
    used_ = 0;
    return std::move(text_);
}

char* JsonWriter::Reserve(size_t count) {
    if (text_.size() - used_ < count) {
        text_.resize(std::max(text_.size() * 2, used_ + count));
    }
    return text_.data() + used_;
}

void JsonWriter::Append(std::string_view piece) {
    char* at = Reserve(piece.size());
    Commit(std::copy(piece.begin(), piece.end(), at));
}

void JsonWriter::Separate() {
    if (needsComma_) {
        Append(",");
    }
    needsComma_ = true;
}

void JsonWriter::Open(char bracket) {
    Separate();
    Append({&bracket, 1});
    needsComma_ = false;
}

void JsonWriter::Close(char bracket) {
    Append({&bracket, 1});
    needsComma_ = true;
}

void JsonWriter::BeginObject() {
    Open('{');
}

void JsonWriter::EndObject() {
    Close('}');
}

void JsonWriter::BeginArray() {
    Open('[');
}

void JsonWriter::EndArray() {
    Close(']');
}

void JsonWriter::Key(std::string_view key) {
    // Keys are field names, plain ASCII: they need no escape scan.
    char* at = Reserve(key.size() + 4);
    if (needsComma_) {
        *at++ = ',';
    }
    *at++ = '"';
    at = std::copy(key.begin(), key.end(), at);
    *at++ = '"';
    *at++ = ':';
    Commit(at);
    needsComma_ = false;
}

void JsonWriter::String(std::string_view text) {
    Separate();
    char* at = Reserve(text.size() * kLongestEscape + 2);
    *at++ = '"';
    for (const char c : text) {
        const std::string_view escape = kEscapes[static_cast<unsigned char>(c)];
        if (escape.empty()) {
            *at++ = c;
        } else {
            at = std::copy(escape.begin(), escape.end(), at);
        }
    }
    *at++ = '"';
    Commit(at);
}

void JsonWriter::Int(long long value) {
    Separate();
    char* at = Reserve(24);
    Commit(std::to_chars(at, at + 24, value).ptr);
}

void JsonWriter::Float(float value) {
    // JSON has no infinities or NaN; they are written as null, which reads
    // back as the field's default.
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    Separate();
    // "-0" would read back as the integer 0 and lose its sign.
    if (value == 0 && std::signbit(value)) {
        Append("-0.0");
        return;
    }
    char* at = Reserve(32);
    Commit(std::to_chars(at, at + 32, value).ptr);
}

void JsonWriter::Bool(bool value) {
    Separate();
    Append(value ? "true" : "false");
}

void JsonWriter::Null() {
    Separate();
    Append("null");
}

}  // namespace halden::json
