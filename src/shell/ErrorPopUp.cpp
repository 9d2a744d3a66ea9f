// Showing an error text.
#include "shell/ErrorPopUp.h"

#include <string>

#include "shell/SceneWiring.h"

namespace halden {

void ErrorPopUp::Show(std::string_view descriptionTag) {
    SceneWiring::Required(description, *this, "ErrorPopUp", "description")
        .SetText(std::string(descriptionTag));
}

}  // namespace halden
