// The one table of an enumeration's members (value and exact text name,
// accents included), and the name-of and parse-by-name operations that every
// enumeration gets from it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace halden {

template <class E>
struct EnumMember {
    E value;
    std::string_view name;
};

// Specialised once per enumeration (HALDEN_ENUM_NAMES below) with `members`,
// an array of EnumMember in declaration order.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::members;
};

// Compares two UTF-8 texts with full Unicode case folding, so "incêndios"
// finds `Incêndios`.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// The text name of a member; empty for a value that names no member.
template <NamedEnum E>
constexpr std::string_view NameOf(E value) {
    for (const auto& member : EnumNames<E>::members) {
        if (member.value == value) {
            return member.name;
        }
    }
    return {};
}

template <NamedEnum E>
constexpr std::optional<E> ParseName(std::string_view name) {
    for (const auto& member : EnumNames<E>::members) {
        if (member.name == name) {
            return member.value;
        }
    }
    return std::nullopt;
}

template <NamedEnum E>
std::optional<E> ParseNameIgnoringCase(std::string_view name) {
    for (const auto& member : EnumNames<E>::members) {
        if (EqualsIgnoringCase(member.name, name)) {
            return member.value;
        }
    }
    return std::nullopt;
}

// The member with this integer value, if there is one (stored files keep
// enumerations as integers).
template <NamedEnum E>
constexpr std::optional<E> FromValue(long long value) {
    for (const auto& member : EnumNames<E>::members) {
        if (static_cast<long long>(member.value) == value) {
            return member.value;
        }
    }
    return std::nullopt;
}

}  // namespace halden

// An enumeration and its name table from one list of X(name, value) entries,
// so a member's identifier and its text name cannot drift apart.
#define HALDEN_ENUM_MEMBER(name, value) name = value,
#define HALDEN_ENUM(Type, LIST) enum class Type { LIST(HALDEN_ENUM_MEMBER) };

#define HALDEN_ENUM_ENTRY(name, value) {Enum::name, #name},
#define HALDEN_ENUM_NAMES(Qualified, LIST)                                       \
    template <>                                                                  \
    struct halden::EnumNames<Qualified> {                                        \
        using Enum = Qualified;                                                  \
        static constexpr EnumMember<Enum> members[] = {LIST(HALDEN_ENUM_ENTRY)}; \
    };
