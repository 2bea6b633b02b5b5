/*
 * Creates the one shared window on first use of Instance.
 */
#include "windows/card/dem_reinforce.h"

CDemReinforceWnd& CDemReinforceWnd::Instance() {
    static CDemReinforceWnd window;
    return window;
}
