// Tells the event stream what the screen stack did in a frame: a screen that
// came into the open part of the stack ("open", also a recorded screen shown
// again), one that left it for the recorded part ("close"), one that left
// the stack ("destroy"). The player calls Check after every frame.
#pragma once

#include <string>
#include <vector>

#include "app/EventStream.h"
#include "engine/Weak.h"
#include "shell/Menu.h"
#include "shell/MenuManager.h"

namespace halden {

class ScreenWatcher {
  public:
    ScreenWatcher(engine::Scene& scene, EventStream& events) : scene_(scene), events_(events) {}

    void Check();

  private:
    struct Entry {
        engine::Weak<Menu> menu;
        std::string className;
        bool open = false;
    };

    std::vector<Entry> CurrentStack();
    static const Entry* FindEntry(const std::vector<Entry>& entries, const Menu* menu);

    engine::Scene& scene_;
    EventStream& events_;
    engine::Weak<MenuManager> manager_;
    std::vector<Entry> seen_;
};

}  // namespace halden
