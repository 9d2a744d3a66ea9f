// A named, shareable designation of a screen template: screens hold linkers,
// never other screens, and ask the manager to open what a linker designates.
#pragma once

#include <optional>
#include <string>

#include "engine/Template.h"

namespace halden {

class Menu;

class MenuLinker {
  public:
    explicit MenuLinker(std::string name, std::optional<engine::Template<halden::Menu>> menu = {});

    const std::string& Name() const { return name_; }

    // The designated template; a missing-reference error names the linker
    // when it designates none.
    const engine::Template<halden::Menu>& Menu() const;
    bool HasMenu() const { return menu_.has_value(); }
    void Constructor(engine::Template<halden::Menu> menu);

    // `wanted` when this build carries its screen; otherwise `fallback`, with
    // a warning, so that asking for a missing screen never strands the user
    // on a blank one.
    static const MenuLinker& CarriedOr(const MenuLinker& wanted, const MenuLinker& fallback);

  private:
    std::string name_;
    std::optional<engine::Template<halden::Menu>> menu_;
};

}  // namespace halden
