/*
 * Gets a class's short name by demangling the compiler's name for it and cutting away template
 * arguments and scopes.
 */
#include "app/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace halden {

std::string TypeName::Of(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so free has to release it.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    // If demangling fails, the raw name is used.
    return Unqualified(status == 0 && demangled ? demangled.get() : type.name());
}

std::string TypeName::Unqualified(const std::string& name) {
    // The arguments go first: otherwise the last "::" in "a::b::C<d::E>" would be the one inside
    // them, giving "E>".
    const std::string plain = name.substr(0, name.find('<'));
    const size_t colons = plain.rfind("::");
    return colons == std::string::npos ? plain : plain.substr(colons + 2);
}

}  // namespace halden
