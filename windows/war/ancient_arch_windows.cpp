// The close-all entries of the ancient arch windows and the hooks of the arch
// state into them.
#include <utility>

#include "data/area_tables.h"
#include "field/map_env_record.h"
#include "services/window_registry.h"
#include "windows/guide/mini_map_room_layers.h"
#include "windows/status/chara_info_wnd.h"
#include "windows/war/ancient_arch_capture_wnd.h"
#include "windows/war/ancient_arch_info_wnd.h"
#include "windows/war/ancient_arch_state.h"
#include "windows/war/ancient_arch_visitor_wnd.h"
#include "windows/war/war_window_entries.h"

// Hands the window registry a close function and an open test for each arch window, then connects
// the arch state to the windows that show it. The lambdas fetch the state when they run, so they
// see its current values and not those at registration.
void RegisterAncientArchWindows() {
    RegisterGameWindow(WarWindowEntry("CAArchCaptureWnd", CloseAArchCaptureWnd, IsAArchCaptureWndOpen, 331));
    RegisterGameWindow(WarWindowEntry("CAAVisitorListWnd", CloseAAVisitorListWnd, IsAAVisitorListWndOpen, 332));
    // Filled in by hand because this window also needs a logout reset and must not block actions
    // while it is open.
    GameWindowEntry info;
    info.name = "CAncientArchInfoWnd";
    info.close = CloseAncientArchInfoWnd;
    info.isOpen = IsAncientArchInfoWndOpen;
    info.blocksActions = [] { return false; };
    info.closeOrder = 333;
    info.logoutReset = [] {
        CAncientArchInfoMng& state = CAncientArchInfoMng::Instance();
        state.ClearLists();
        // The visitor list chooses its rows and height by this flag, so a value left over would
        // carry into the next login.
        state.another = 0;
        state.ClearCasts();
        state.RemoveEffect(-1);
    };
    RegisterGameWindow(std::move(info));
    CAncientArchInfoMng::Hooks& hooks = CAncientArchInfoMng::GetHooks();
    hooks.gimmickAdded = [](int32_t section) { CAncientArchInfoWnd::Instance().OnGimmickAdded(section); };
    hooks.openCharaInfo = [](int32_t charaId, int32_t definitionId, int32_t kind, int32_t level) {
        // The hook passes 32-bit values but the window takes signed bytes, so `kind` and `level`
        // must lie within -128 to 127.
        OpenTrackedCharaInfoWnd(charaId, definitionId, static_cast<int8_t>(kind), static_cast<int8_t>(level));
    };
    SetMapMusicHold(CAncientArchInfoMng::kMapKind, [] { return CAncientArchInfoMng::Instance().HoldsMapMusic(); });
    // The minimap shows the running arch's cast by icon kind while its capture is known.
    SetArchMapObjectSource([] {
        // An id of 0 or one missing from the capture table turns the layer off, though the cast is
        // still passed on.
        const CAncientArchInfoMng& arch = CAncientArchInfoMng::Instance();
        ArchMapObjects out;
        out.captureRow = arch.captureId > 0 && CCaptureContainer::Instance().Find(arch.captureId) != nullptr;
        out.layerOn = out.captureRow;
        for (const auto& [key, cast] : arch.Casts()) out.objects.push_back({cast.iconKind, cast.cellX, cast.cellY, cast.name});
        return out;
    });
}
