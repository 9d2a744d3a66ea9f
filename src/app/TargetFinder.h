// Finds the node a script command names: a node path from the root
// ("MenuManager/EmergencyMenu/Footer/ContactButton"), "name:NAME" (the first
// active node of that name, in drawing order) or "text:LABEL" (the first
// visible, interactable button whose own or descendant text, without
// markup, equals LABEL).
#pragma once

#include <string>

#include "engine/DrawItem.h"

namespace halden {

class TargetFinder {
  public:
    // Lays the scene out first; null when nothing matches.
    static engine::Node* Find(engine::Node& root, const std::string& target);
    // A button a tap would reach: interactable, not faded out, with an area
    // inside its masks.
    static bool IsVisibleUsableButton(const engine::DrawItem& item);

  private:
    static bool ShowsLabel(const engine::Node& node, const std::string& label);
};

}  // namespace halden
