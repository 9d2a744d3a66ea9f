// Base of the shareable assets whose listeners want to hear when their data
// changes.
#pragma once

#include "engine/Event.h"

namespace halden {

class ScriptableObjectObservable {
  public:
    engine::Event OnDataChanged;

  protected:
    ScriptableObjectObservable() = default;
    ~ScriptableObjectObservable() = default;
};

}  // namespace halden
