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

    const std::string& Text() const { return text_; }
    std::string Take() { return std::move(text_); }

  private:
    void Separate();
    void Open(char bracket);
    void Close(char bracket);

    std::string text_;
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
