// The close-all entries of the ancient arch windows and the hooks of the arch
// state into them.
#include <utility>

#include "services/window_registry.h"
#include "windows/status/chara_info_wnd.h"
#include "windows/war/ancient_arch_capture_wnd.h"
#include "windows/war/ancient_arch_info_wnd.h"
#include "windows/war/ancient_arch_state.h"
#include "windows/war/ancient_arch_visitor_wnd.h"
#include "windows/war/war_window_entries.h"

void RegisterAncientArchWindows() {
    RegisterGameWindow(WarWindowEntry("CAArchCaptureWnd", CloseAArchCaptureWnd, IsAArchCaptureWndOpen, 331));
    RegisterGameWindow(WarWindowEntry("CAAVisitorListWnd", CloseAAVisitorListWnd, IsAAVisitorListWndOpen, 332));
    GameWindowEntry info;
    info.name = "CAncientArchInfoWnd";
    info.close = CloseAncientArchInfoWnd;
    info.isOpen = IsAncientArchInfoWndOpen;
    info.blocksActions = [] { return false; };
    info.closeOrder = 333;
    info.logoutReset = [] {
        CAncientArchInfoMng& state = CAncientArchInfoMng::Instance();
        state.ClearLists();
        state.another = 0;
        state.ClearCasts();
    };
    RegisterGameWindow(std::move(info));
    CAncientArchInfoMng::Hooks& hooks = CAncientArchInfoMng::GetHooks();
    hooks.gimmickAdded = [](int32_t section) { CAncientArchInfoWnd::Instance().OnGimmickAdded(section); };
    hooks.openCharaInfo = [](int32_t charaId, int32_t definitionId, int32_t kind, int32_t level) {
        OpenTrackedCharaInfoWnd(charaId, definitionId, static_cast<int8_t>(kind), static_cast<int8_t>(level));
    };
}
