/*
 * Enters the login subsystem's smaller windows in the shared window registry, each with a close
 * routine, an open test and a place in the closing order. RegisterLoginSystemWindows runs through
 * them and hands the tutorial guide and the status icon window to their own registration routines.
 */
#include "windows/login/system_windows.h"

#include <string>

#include "services/device_resource_hooks.h"
#include "services/window_registry.h"
#include "ui/framework/window_actions.h"
#include "windows/login/info_images.h"
#include "windows/login/login_bonus_wnd.h"
#include "windows/login/privilege_wnd.h"
#include "windows/login/status_icon_wnd.h"
#include "windows/login/tutorial_guide.h"

void RegisterSystemWindowEntry(const char* name, std::function<void()> close, std::function<bool()> isOpen,
                               int32_t place) {
    GameWindowEntry entry;
    entry.name = name;
    entry.close = std::move(close);
    entry.isOpen = std::move(isOpen);
    // Place 2, for instance, gives 302, so these entries sort after the one registered at
    // kSystemWindowsCloseOrder itself.
    entry.closeOrder = kSystemWindowsCloseOrder + place;
    RegisterGameWindow(std::move(entry));
}

void RegisterLoginSystemWindows() {
    RegisterSystemWindowEntry("PrivilegeWnd", ClosePrivilegeWnd, IsPrivilegeWndOpen, 1);
    // The shortcut menu's entry opens (and raises) the notice.
    RegisterWindowAction("TogglePrivilegeWnd", OpenPrivilegeWnd);
    RegisterSystemWindowEntry("LoginBonusWnds", CloseLoginBonusWnds, IsLoginBonusWndOpen, 2);
    RegisterSystemWindowEntry("InfoImage", CloseInfoImage, [] { return GetNamedInfoImage().IsCreated(); }, 3);
    RegisterSystemWindowEntry("SimpleImage", CloseSimpleImage, IsSimpleImageOpen, 4);
    // The picture depends on the graphics device, so it is released before a reset and loaded
    // again afterwards.
    SetDeviceResourceHooks(DeviceResourceOwner::kSimpleImageWindow,
                           {[] { CSimpleImageWindow::Instance().ReleaseImage(); },
                            [] { CSimpleImageWindow::Instance().Reload(); }});
    RegisterTutorialGuide();
    RegisterStatusIconWnd();
}
