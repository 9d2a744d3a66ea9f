// The screen that asks the user to wait while content loads. The back key
// does nothing on it: only the code that opened it removes it.
#pragma once

#include "shell/Menu.h"

namespace halden {

class LoadingPopUp : public Menu {
  public:
    void OnBackPressed() override {}
};

}  // namespace halden
