// A small streaming JSON writer: values go out in the order they are given
// (so a record's keys keep their declaration order), texts with RFC 8259
// escaping, floats in their shortest round-trip form. Records are written
// from their Fields() list.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/json/Field.h"
#include "engine/Vector2.h"

namespace halden::json {

class JsonWriter {
  public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // A member's key: a field name, written without escaping.
    void Key(std::string_view key);

    void String(std::string_view text);
    void Int(long long value);
    void Float(float value);
    void Bool(bool value);
    void Null();

    // Any value of a record: texts, numbers, flags, enumerations (as their
    // integer values), points, arrays and nested records.
    template <class T>
    void Value(const T& value);

    std::string_view Text() const { return {text_.data(), used_}; }
    std::string Take();

  private:
    void Separate();
    void Open(char bracket);
    void Close(char bracket);
    // Room for `count` more characters at the end of the text; Commit says
    // where the writing into it stopped. Large states are written at the
    // speed of a copy this way, without a size check per character.
    char* Reserve(size_t count);
    void Commit(const char* end) { used_ = end - text_.data(); }
    void Append(std::string_view piece);

    std::string text_;  // the first used_ characters are written
    size_t used_ = 0;
    bool needsComma_ = false;
};

// The JSON text of one value.
template <class T>
std::string ToJson(const T& value) {
    JsonWriter writer;
    writer.Value(value);
    return writer.Take();
}

template <class T>
void JsonWriter::Value(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        String(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        Bool(value);
    } else if constexpr (std::is_same_v<T, float>) {
        Float(value);
    } else if constexpr (std::is_integral_v<T>) {
        Int(value);
    } else if constexpr (std::is_enum_v<T>) {
        Int(static_cast<long long>(value));
    } else if constexpr (std::is_same_v<T, engine::Vector2>) {
        BeginObject();
        Key("x");
        Float(value.x);
        Key("y");
        Float(value.y);
        EndObject();
    } else if constexpr (requires {
                             value.begin();
                             value.end();
                         }) {
        BeginArray();
        for (const auto& element : value) {
            Value(element);
        }
        EndArray();
    } else {
        static_assert(Record<T>, "no JSON form for this type");
        BeginObject();
        std::apply(
            [&](const auto&... field) { ((Key(field.name), Value(value.*(field.member))), ...); },
            T::Fields());
        EndObject();
    }
}

}  // namespace halden::json
