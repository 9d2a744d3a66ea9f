// The name of a C++ class as the player prints it: demangled, without its
// namespaces or template arguments ("halden::engine::Image" is "Image").
#pragma once

#include <string>
#include <typeinfo>

namespace halden {

class TypeName {
  public:
    static std::string Of(const std::type_info& type);
    template <class T>
    static std::string Of(const T& object) {
        return Of(typeid(object));
    }
    // "a::b::C<d::E>" → "C".
    static std::string Unqualified(const std::string& name);
};

}  // namespace halden
