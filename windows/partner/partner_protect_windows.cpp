/*
 * Stores the functions through which the partner-protect manager and the general window services
 * reach these windows. The manager calls through its hook table, the window registry gets one
 * entry per window with its close and is-open functions, and the device hooks let go of stage
 * pictures and load them again. No window is opened here: everything stored runs later, so each
 * function must cope with whatever state its window is in by then.
 */
#include "windows/partner/partner_protect_windows.h"

#include <string>

#include "game/partner_protect.h"
#include "services/device_resource_hooks.h"
#include "services/window_registry.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_actions.h"
#include "windows/partner/partner_protect_join.h"
#include "windows/partner/partner_protect_list.h"
#include "windows/partner/partner_protect_menu.h"
#include "windows/partner/partner_protect_result.h"
#include "windows/partner/partner_protect_room_set.h"
#include "windows/partner/partner_protect_stage.h"
#include "windows/partner/partner_protect_ui.h"

namespace pp_windows {
namespace {

// All ten windows share this close order; the map change order goes only to the four registered
// with onMapChange true.
constexpr int32_t kHookCloseOrder = 140;
constexpr int32_t kHookMapChangeOrder = 60;

// Without onMapChange the entry keeps its default mapChangeCloseOrder. blocksActions answers false
// for each of these windows, open or not.
void HookRegister(const char* name, void (*close)(), bool (*isOpen)(), bool onMapChange) {
    GameWindowEntry entry;
    entry.name = name;
    entry.close = close;
    entry.isOpen = isOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = kHookCloseOrder;
    if (onMapChange) entry.mapChangeCloseOrder = kHookMapChangeOrder;
    RegisterGameWindow(std::move(entry));
}

// Expects a text key, not a finished text. The looked-up string is a local, so its pointer is good
// only until this returns.
void HookNotice(const char* key) {
    const std::u16string text = pp_ui::Text(key);
    ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
}

}  // namespace
}  // namespace pp_windows

using namespace pp_windows;

void RegisterPartnerProtectWindows() {
    // A reference to the shared table: the assignments take effect in place, and a second call
    // would simply write the same hooks again.
    PartnerProtectWindowHooks& h = GetPartnerProtectWindowHooks();
    h.openList = OpenPartnerProtectList;
    h.refreshList = [] { CPartnerProtectListWnd::Instance().Refresh(); };
    h.closeList = ClosePartnerProtectList;
    h.isListOpen = IsPartnerProtectListOpen;
    // Goes through OnCommand, so the manager's update takes the same path as the list's own
    // kPPListUpdate command. A closed list ignores it.
    h.runListUpdate = [] {
        if (IsPartnerProtectListOpen()) CPartnerProtectListWnd::Instance().OnCommand(kPPListUpdate);
    };
    h.openCreate = OpenPartnerProtectSet;
    h.openMenu = OpenPartnerProtectMenu;
    h.closeMenu = ClosePartnerProtectMenu;
    // This hook and the layout hook make no open test, unlike the skill hook after them, so both
    // menu methods can be reached while the menu is closed.
    h.refreshMenuStatus = [] { CPartnerProtectMenuWnd::Instance().RefreshStatus(); };
    h.updateMenuLayout = [] { CPartnerProtectMenuWnd::Instance().UpdateLayout(); };
    h.reloadMenuSkills = [] {
        if (IsPartnerProtectMenuOpen()) CPartnerProtectMenuWnd::Instance().LoadSkillLists();
    };
    h.closeEdit = ClosePartnerProtectEdit;
    h.showMember = OpenPartnerProtectMember;
    h.closeMember = ClosePartnerProtectMember;
    h.openResult = OpenPartnerProtectResult;
    h.openCamera = OpenPartnerProtectCamera;
    h.startRespawn = OpenPartnerProtectRespawn;
    h.closeRespawn = ClosePartnerProtectRespawn;
    h.notice = HookNotice;

    // The name identifies the window in the registry. A new window of this group needs its own
    // line here, with the last argument deciding whether it gets a map change close order.
    HookRegister("PartnerProtectListWnd", ClosePartnerProtectList, IsPartnerProtectListOpen, true);
    HookRegister("PartnerProtectMenuWnd", ClosePartnerProtectMenu, IsPartnerProtectMenuOpen, true);
    HookRegister("PartnerProtectResultWnd", ClosePartnerProtectResult, IsPartnerProtectResultOpen, true);
    HookRegister("PartnerProtectCameraWnd", ClosePartnerProtectCamera, IsPartnerProtectCameraOpen, true);
    HookRegister("PartnerProtectSetWnd", ClosePartnerProtectSet, IsPartnerProtectSetOpen, false);
    HookRegister("PartnerProtectEditWnd", ClosePartnerProtectEdit, IsPartnerProtectEditOpen, false);
    HookRegister("PartnerProtectSearchWnd", ClosePartnerProtectSearch, IsPartnerProtectSearchOpen, false);
    HookRegister("PartnerProtectMemberWnd", ClosePartnerProtectMember, IsPartnerProtectMemberOpen, false);
    HookRegister("PartnerProtectPwdInputWnd", ClosePartnerProtectPassword, IsPartnerProtectPasswordOpen, false);
    HookRegister("PartnerProtectRespawnWnd", ClosePartnerProtectRespawn, IsPartnerProtectRespawnOpen, false);
    // The manager has no window to close or ask about, so its entry carries only the reset that
    // clears its state at logout.
    GameWindowEntry manager;
    manager.name = "PartnerProtectMng";
    manager.logoutReset = [] { CPartnerProtectMng::Reset(); };
    RegisterGameWindow(std::move(manager));
    RegisterWindowAction("ResetPartnerProtectWndPosition", ResetPartnerProtectMenuPos);
    // The same two menu methods as in the hooks above, but here a closed menu skips both.
    RegisterWindowAction("RefreshPartnerProtectWnd", [] {
        if (!IsPartnerProtectMenuOpen()) return;
        CPartnerProtectMenuWnd::Instance().UpdateLayout();
        CPartnerProtectMenuWnd::Instance().RefreshStatus();
    });

    using O = DeviceResourceOwner;
    SetDeviceResourceHooks(O::kPartnerProtectSearchWnd, {ReleasePartnerProtectStagePictures, ReloadPartnerProtectStagePictures});
    // Release runs in every case, because a closed menu may still hold its texture. Reload is
    // limited to an open menu, so no picture is read for a window nobody sees.
    SetDeviceResourceHooks(O::kPartnerProtectMenuWnd, {[] { CPartnerProtectMenuWnd::Instance().ReleasePicture(); },
                                                       [] {
                                                           if (IsPartnerProtectMenuOpen()) {
                                                               CPartnerProtectMenuWnd::Instance().ReloadPicture();
                                                           }
                                                       }});
}
