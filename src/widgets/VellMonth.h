// A month of the picker's month grid: its translated name in upper case,
// marked when it is the working month.
#pragma once

#include "widgets/VellDateButton.h"

namespace halden {

class VellMonth : public VellDateButton {
  public:
    std::string Get_Text() const override;

  protected:
    Look LookAgainst(DateTime working) const override;
};

}  // namespace halden
