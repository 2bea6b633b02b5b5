/*
 * Holds the one shared instance that records both windows' open flags.
 */
#include "windows/shop/look_change_windows.h"

CLookChgExtendWnds& CLookChgExtendWnds::Instance() {
    static CLookChgExtendWnds windows;
    return windows;
}
