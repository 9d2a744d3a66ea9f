// A screen designation and its missing-template error.
#include "shell/MenuLinker.h"

#include "engine/Log.h"
#include "engine/MissingReferenceError.h"
#include "shell/Menu.h"

namespace halden {

MenuLinker::MenuLinker(std::string name, std::optional<engine::Template<halden::Menu>> menu)
    : name_(std::move(name)), menu_(std::move(menu)) {}

// The reference points into this linker, so it must not outlive it.
const engine::Template<halden::Menu>& MenuLinker::Menu() const {
    if (!menu_) {
        throw engine::MissingReferenceError("MenuLinker " + name_ + " doesn't have a Menu");
    }
    return *menu_;
}

// Sets or replaces the designated template after the linker has been built.
void MenuLinker::Constructor(engine::Template<halden::Menu> menu) {
    menu_ = std::move(menu);
}

// Returns one of its two arguments by reference, so neither may be a temporary that dies before
// the result is used. The fallback's own template is not checked: if it has none, Menu() throws on
// opening.
const MenuLinker& MenuLinker::CarriedOr(const MenuLinker& wanted, const MenuLinker& fallback) {
    if (wanted.HasMenu()) {
        return wanted;
    }
    engine::Log::Warning(wanted.Name() + " is not part of this build; opening " + fallback.Name() +
                         " instead");
    return fallback;
}

}  // namespace halden
