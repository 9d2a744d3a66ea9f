// The check a component makes before it uses a field the scene wires in: a
// missing one is a missing-reference error naming the class, the object and
// the field.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/MissingReferenceError.h"

namespace halden {

class SceneWiring {
  public:
    template <class T>
    static T& Required(T* field, const engine::Component& owner, std::string_view ownerClass,
                       std::string_view fieldName) {
        if (!field) {
            throw engine::MissingReferenceError(std::string(ownerClass) + " " + owner.Name() +
                                                " has no " + std::string(fieldName));
        }
        return *field;
    }
};

}  // namespace halden
