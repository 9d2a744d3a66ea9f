// Theme row: which alerts go with one push topic.
#pragma once

#include "data/API.h"

namespace halden {

struct WarningsTypes {
    API::FirebaseSubscribe firebaseSubscribe = API::FirebaseSubscribe::TodosAlertas;
    bool warningsOI = false;
    bool warningsQ = false;
    bool warningsYellow = false;
    bool warningsOrange = false;
    bool warningsRed = false;
};

}  // namespace halden
