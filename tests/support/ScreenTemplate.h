// The template of a bare screen of class T for tests: a canvas and the
// screen, configured by the caller before the tree comes to life.
#pragma once

#include <functional>
#include <string>

#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "shell/Menu.h"

namespace halden::test {

template <class T>
engine::Template<Menu> ScreenTemplate(const std::string& name,
                                      std::function<void(T&)> configure = {}) {
    return engine::Template<T>(name, [configure](engine::Node& root) -> T& {
        root.AddComponent<engine::Canvas>();
        T& menu = root.AddComponent<T>();
        if (configure) {
            configure(menu);
        }
        return menu;
    });
}

}  // namespace halden::test
