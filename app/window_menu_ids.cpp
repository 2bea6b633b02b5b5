#include "app/window_menu_ids.h"

#include <cstdint>
#include <functional>
#include <utility>

#include "data/monster_npc_tables.h"
#include "services/window_registry.h"
#include "ui/framework/shortcut_tool.h"
#include "windows/garden/furniture_list_wnd.h"
#include "windows/guide/collect_stamp_wnd.h"
#include "windows/guide/mini_map.h"
#include "windows/guide/monster_guide.h"
#include "windows/guide/quest_windows.h"
#include "windows/social/friend_list_wnd.h"
#include "windows/social/macro_wnd.h"
#include "windows/social/mail_windows.h"
#include "windows/social/recruit_board.h"
#include "windows/status/equip_window.h"
#include "windows/status/skill_wnd.h"
#include "windows/status/status_up_wnd.h"

namespace {

constexpr int32_t kFriendListMenuTab = 7;
constexpr int32_t kMiniMapKeptView = -1;

// A window the id opens with the command's place (x, y) and closes.
MenuWindowHandler OpenClose(std::function<void(int32_t x, int32_t y)> open, std::function<void()> close) {
    return [open = std::move(open), close = std::move(close)](int32_t shown, int32_t, int32_t x, int32_t y) {
        if (shown == 0) {
            close();
            return 0;
        }
        open(x, y);
        return 1;
    };
}

// The minimap at the given left and top, in one of its views (-1 keeps the
// one it has).
MenuWindowHandler MiniMapView(int32_t view) {
    return OpenClose(
        [view](int32_t x, int32_t y) {
            SetMiniMapPosition(x, y, view);
            OpenMiniMap();
        },
        CloseMiniMap);
}

// The recruitment board on one category; closing closes an open board only.
MenuWindowHandler RecruitCategory(int32_t category) {
    return OpenClose([category](int32_t, int32_t) { OpenRecruitWin(category); },
                     [] {
                         if (IsRecruitWinOpen()) CloseRecruitWindows();
                     });
}

// The equipment window in one of its two styles.
MenuWindowHandler EquipmentStyle(int32_t style) {
    return OpenClose(
        [style](int32_t x, int32_t y) {
            SetEquipWindowPos(x, y);
            SetEquipWindowStyle(style);
            OpenEquipWindow();
        },
        CloseEquipWindow);
}

// The tool bar only while it exists: shown, x folds it (0) or unfolds it
// (above 0); closing folds it.
int32_t ShortcutToolMenu(int32_t shown, int32_t id, int32_t x, int32_t) {
    if (!IsShortcutToolWndOpen()) return id;
    if (shown == 0) {
        SetShortcutToolFolded(true);
        return 0;
    }
    if (x >= 0) SetShortcutToolFolded(x == 0);
    return 1;
}

}  // namespace

void RegisterWindowMenuIds() {
    RegisterMenuWindow(1, PlacedMenuWindow(SetStatusUpWinPos, OpenStatusUpWin, CloseStatusUpWin));
    RegisterMenuWindow(3, PlacedMenuWindow(SetEquipWindowPos, OpenEquipWindow, CloseEquipWindow));
    RegisterMenuWindow(4, PlacedMenuWindow(SetSkillWndPos, OpenSkillWnd, CloseSkillWnd));
    RegisterMenuWindow(5, OpenClose(
                              [](int32_t x, int32_t y) {
                                  SetFriendWndPos(x, y);
                                  OpenFriendWnd(kFriendListMenuTab);
                              },
                              CloseFriendWnd));
    RegisterMenuWindow(6, PlacedMenuWindow(SetMailWndPos, OpenMailWnd, CloseMailWnd));
    RegisterMenuWindow(7, PlacedMenuWindow(SetQuestWndPos, OpenQuestWnd, CloseQuestWnd));
    RegisterMenuWindow(8, MiniMapView(kMiniMapKeptView));
    RegisterMenuWindow(9, PlacedMenuWindow(SetMacroWndPos, OpenMacroWnd, CloseMacroWnd));
    // Ids 10 to 14 are the board's categories 1, 2, 3, 5 and 4.
    constexpr int32_t kRecruitCategories[] = {1, 2, 3, 5, 4};
    for (int32_t i = 0; i < 5; ++i) RegisterMenuWindow(10 + i, RecruitCategory(kRecruitCategories[i]));
    RegisterMenuWindow(20, OpenClose([](int32_t, int32_t) { OpenCollectStampWnd(); }, CloseCollectStampWnd));
    // The guide opens on its plain list: no monster or item asked for.
    RegisterMenuWindow(29, OpenClose(
                               [](int32_t x, int32_t y) {
                                   SetMonsterGuideWndPos(x, y);
                                   GetMonsterGuideSearch() = MonsterGuideSearch{};
                                   OpenMonsterGuideWnd();
                               },
                               CloseMonsterGuideWnd));
    RegisterMenuWindow(30, PlacedMenuWindow(MoveFurnitureListWnd, OpenFurnitureListWnd, CloseFurnitureListWnd));
    RegisterMenuWindow(31, MiniMapView(0));
    RegisterMenuWindow(32, MiniMapView(1));
    RegisterMenuWindow(33, ShortcutToolMenu);
    RegisterMenuWindow(36, EquipmentStyle(0));
    RegisterMenuWindow(37, EquipmentStyle(1));
}
