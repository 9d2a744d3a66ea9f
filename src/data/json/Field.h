// One field of a record as the JSON mapping sees it: its key and where it
// lives. A record lists its fields once, in declaration order, in a static
// Fields() that returns a tuple of these; reading and writing both walk it.
#pragma once

#include <string_view>
#include <tuple>

namespace halden::json {

template <class Record, class Member>
struct Field {
    std::string_view name;
    Member Record::*member;
};

// Spelled out for compilers without deduction for aggregates.
template <class Record, class Member>
Field(std::string_view, Member Record::*) -> Field<Record, Member>;

template <class T>
concept Record = requires {
    T::Fields();
};

}  // namespace halden::json
