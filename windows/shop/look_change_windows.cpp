#include "windows/shop/look_change_windows.h"

CLookChangeWnd& CLookChangeWnd::Instance() {
    static CLookChangeWnd window;
    return window;
}

CLookChgExtendWnds& CLookChgExtendWnds::Instance() {
    static CLookChgExtendWnds windows;
    return windows;
}
