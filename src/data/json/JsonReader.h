// Reads JSON text into records through their Fields() lists: absent keys keep
// the defaults, unknown keys are ignored, a value of the wrong type leaves
// its field at the default, and an object where an array is expected (a
// feed's element that occurs once) reads as a one-element array. Nesting is
// limited, so no document can exhaust the stack.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <simdjson.h>

#include "data/json/Field.h"
#include "engine/Vector2.h"
#include "text/EnumNames.h"

namespace halden::json {

class JsonReader {
  public:
    static constexpr size_t kMaxDepth = 64;
    static constexpr size_t kMaxBytes = 64 * 1024 * 1024;

    JsonReader();

    // False, with `record` untouched, when the text is not JSON or its top
    // value is not of the record's shape.
    template <class T>
    bool Read(std::string_view text, T& record);

    // The parse alone, for callers that only validate.
    bool IsValid(std::string_view text);

    // From now on, the key of every object read as a one-element array is
    // appended to `keys` (a tool that reports a feed's shapes); null stops it.
    void ReportSingleElementArrays(std::vector<std::string>* keys) { singleElementKeys_ = keys; }

  private:
    using Element = simdjson::dom::element;

    bool Parse(std::string_view text, Element& root);
    // Equality of a key and a field name, written out so it inlines: it
    // runs for every member of every record read.
    static bool SameKey(std::string_view key, std::string_view name) {
        if (key.size() != name.size()) {
            return false;
        }
        for (size_t i = 0; i < key.size(); ++i) {
            if (key[i] != name[i]) {
                return false;
            }
        }
        return true;
    }

    template <class T>
    void Map(Element element, T& value, std::string_view key) const;
    template <class T>
    void MapElement(Element element, T& value) const;

    simdjson::dom::parser parser_;
    std::vector<std::string>* singleElementKeys_ = nullptr;
};

template <class T>
bool JsonReader::Read(std::string_view text, T& record) {
    Element root;
    if (!Parse(text, root)) {
        return false;
    }
    const bool isObject = root.type() == simdjson::dom::element_type::OBJECT;
    if (Record<T> != isObject) {
        return false;
    }
    T read{};
    Map(root, read, "");
    record = std::move(read);
    return true;
}

template <class T>
void JsonReader::Map(Element element, T& value, std::string_view key) const {
    using simdjson::dom::element_type;
    if constexpr (requires { value.push_back(std::declval<typename T::value_type>()); } &&
                  !std::is_same_v<T, std::string>) {
        static_assert(Record<typename T::value_type>, "arrays hold records");
        if (element.type() == element_type::ARRAY) {
            const simdjson::dom::array items = element.get_array().value_unsafe();
            value.reserve(value.size() + items.size());
            for (Element item : items) {
                // An element that is not an object is no record; it is skipped
                // rather than read as an empty one.
                if (item.type() == element_type::OBJECT) {
                    MapElement(item, value.emplace_back());
                }
            }
        } else if (element.type() == element_type::OBJECT) {
            MapElement(element, value.emplace_back());
            if (singleElementKeys_) {
                singleElementKeys_->emplace_back(key);
            }
        }
    } else {
        MapElement(element, value);
    }
}

template <class T>
void JsonReader::MapElement(Element element, T& value) const {
    using simdjson::dom::element_type;
    const element_type type = element.type();
    if constexpr (std::is_same_v<T, std::string>) {
        if (type == element_type::STRING) {
            value.assign(element.get_string().value_unsafe());
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        if (type == element_type::BOOL) {
            value = element.get_bool().value_unsafe();
        }
    } else if constexpr (std::is_same_v<T, float>) {
        double number = 0;
        if (element.get_double().get(number) == simdjson::SUCCESS &&
            std::fabs(number) <= std::numeric_limits<float>::max()) {
            value = static_cast<float>(number);
        }
    } else if constexpr (std::is_integral_v<T>) {
        int64_t number = 0;
        if (type == element_type::INT64 && element.get_int64().get(number) == simdjson::SUCCESS &&
            number >= std::numeric_limits<T>::min() && number <= std::numeric_limits<T>::max()) {
            value = static_cast<T>(number);
        }
    } else if constexpr (std::is_enum_v<T>) {
        int64_t number = 0;
        if (type == element_type::INT64 && element.get_int64().get(number) == simdjson::SUCCESS) {
            value = FromValue<T>(number).value_or(value);
        }
    } else if constexpr (std::is_same_v<T, engine::Vector2>) {
        if (type == element_type::OBJECT) {
            const simdjson::dom::object members = element.get_object().value_unsafe();
            for (const simdjson::dom::key_value_pair member : members) {
                if (member.key == "x") {
                    MapElement(member.value, value.x);
                } else if (member.key == "y") {
                    MapElement(member.value, value.y);
                }
            }
        }
    } else {
        static_assert(Record<T>, "no JSON form for this type");
        if (type != element_type::OBJECT) {
            return;
        }
        static constexpr auto fields = T::Fields();
        // Held here: the result object of get_object() must outlive the loop.
        const simdjson::dom::object members = element.get_object().value_unsafe();
        for (const simdjson::dom::key_value_pair member : members) {
            std::apply(
                [&](const auto&... field) {
                    ((SameKey(member.key, field.name)
                          ? (Map(member.value, value.*(field.member), field.name), true)
                          : false) ||
                     ...);
                },
                fields);
        }
    }
}

}  // namespace halden::json
