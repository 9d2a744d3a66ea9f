// A year of the picker's year page, marked when it is the working year.
#pragma once

#include "widgets/VellDateButton.h"

namespace halden {

class VellYear : public VellDateButton {
  public:
    std::string Get_Text() const override;

  protected:
    Look LookAgainst(DateTime working) const override;
};

}  // namespace halden
