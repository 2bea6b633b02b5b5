// The close-all entries of the knight war windows; the character reset
// drops the war records with them.
#include <utility>

#include "services/window_registry.h"
#include "windows/war/group_battle_reg_wnd.h"
#include "windows/war/group_battle_result_wnd.h"
#include "windows/war/group_battle_wnd.h"
#include "windows/war/knight_war.h"
#include "windows/war/knight_war_gauge_wnd.h"
#include "windows/war/war_window_entries.h"

namespace knight_war_windows {
namespace {

// These four values are consecutive and distinct, one for each entry registered below, so a new
// window here needs a number of its own.
constexpr int32_t kBattleCloseOrder = 350;
constexpr int32_t kRegCloseOrder = 351;
constexpr int32_t kCastleRegCloseOrder = 352;
constexpr int32_t kResultCloseOrder = 353;

}  // namespace
}  // namespace knight_war_windows

void RegisterKnightWarWindows() {
    using namespace knight_war_windows;
    // Kept as a named entry because the reset hook has to be set before the entry is moved into
    // the registry. Only this one carries the hook, so the registration adds one call of
    // ResetKnightWarData, not one per window.
    GameWindowEntry battle = WarWindowEntry("CGroupBattleWnd", CloseGroupBattleWnd, IsGroupBattleWndOpen, kBattleCloseOrder);
    battle.logoutReset = ResetKnightWarData;
    RegisterGameWindow(std::move(battle));
    RegisterGameWindow(WarWindowEntry("CGroupBattleRegWnd", CloseGroupBattleRegWnd, IsGroupBattleRegWndOpen, kRegCloseOrder));
    RegisterGameWindow(WarWindowEntry("CCSWarRegWnd", CloseCSWarRegWnd, IsCSWarRegWndOpen, kCastleRegCloseOrder));
    RegisterGameWindow(WarWindowEntry("CGroupBattleResultWnd", CloseGroupBattleResultWnd, IsGroupBattleResultWndOpen,
                                      kResultCloseOrder));
    // The two gauge windows bring their own entries through this call.
    RegisterKnightWarGaugeWindows();
}
