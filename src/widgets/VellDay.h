// A day of the picker's day grid: the day of the month, marked when it is
// the working date and dimmed when it belongs to the month before or after.
#pragma once

#include "widgets/VellDateButton.h"

namespace halden {

class VellDay : public VellDateButton {
  public:
    std::string Get_Text() const override;

  protected:
    Look LookAgainst(DateTime working) const override;
};

}  // namespace halden
