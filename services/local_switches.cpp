#include "services/local_switches.h"

LocalSystemSwitches& EditLocalSystemSwitches() {
    static LocalSystemSwitches switches;
    return switches;
}

const LocalSystemSwitches& GetLocalSystemSwitches() { return EditLocalSystemSwitches(); }
