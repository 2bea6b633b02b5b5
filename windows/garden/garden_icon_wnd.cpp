/*
 * Records whether the caller's lookup finds each garden key item; an empty lookup counts both as
 * not owned.
 */
#include "windows/garden/garden_icon_wnd.h"

CGardenIconWnd& CGardenIconWnd::Instance() {
    static CGardenIconWnd window;
    return window;
}

void CGardenIconWnd::Update(const std::function<bool(int32_t itemId)>& owns) {
    hasKey_ = owns && owns(kGardenKeyItem);
    hasSubKey_ = owns && owns(kGardenSubKeyItem);
    ++updates_;
}
