#include "mission/FPSInputController.h"

namespace mission {

bool FPSInputController::firstFire = false;

void FPSInputController::start() {
    // A new mission starts quiet, whatever the last one left behind.
    firstFire = false;
}

}  // namespace mission
