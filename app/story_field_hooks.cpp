/*
 * Connects the story field's game-side code to the windows by filling a shared table of callbacks.
 * Each callback captures nothing and looks up its window or state when called, so installing them
 * opens no window. InstallStoryFieldWindowHooks has to run before the callbacks it sets are used.
 */
#include "app/story_field_hooks.h"

#include "game/story_field_world.h"
#include "windows/guide/mini_map.h"
#include "windows/item/item_window.h"
#include "windows/minigame/another_world.h"
#include "windows/status/chara_info_wnd.h"
#include "windows/war/ancient_arch_state.h"
#include "windows/war/story_field.h"

namespace {

// Every marker added through the hook gets this same duration.
constexpr int32_t kStoryMarkerMs = 5000;

}  // namespace

void InstallStoryFieldWindowHooks() {
    StoryFieldWindowHooks& hooks = GetStoryFieldWindowHooks();
    hooks.unitWindowExists = [] { return GetStoryFieldState().unit.IsOpen(); };
    hooks.refreshUnitTitle = [] { GetStoryFieldState().unit.Refresh(); };
    hooks.refreshUnitWindow = [] { GetStoryFieldState().unit.Refresh(); };
    hooks.infoRowAdded = [](int32_t section) { StoryFieldInfoRowAdded(section); };
    hooks.addMinimapMarker = [](int32_t marker, int32_t effectId, int32_t x, int32_t y) {
        CMiniMap::Instance().SetMarker(marker, effectId, x, y, kStoryMarkerMs, 0);
    };
    hooks.openCharaInfoEx1 = [](int32_t kind, int32_t objectId) { OpenCharaInfoWndEx(kind, objectId); };
    // kind and value are narrowed to 8 bits, so only -128 to 127 arrive unchanged.
    hooks.openCharaInfo = [](int32_t objectId, int32_t tableId, int32_t kind, int32_t value) {
        OpenTrackedCharaInfoWnd(objectId, tableId, static_cast<int8_t>(kind), static_cast<int8_t>(value));
    };
    hooks.captureActive = [] { return CAncientArchInfoMng::Instance().AnotherCaptureRuns(); };
    hooks.orderListContains = [](int32_t id) { return AnotherGroupContainsUnit(id); };
    // Does nothing while the item window is closed, so a refresh never reaches for its instance
    // needlessly.
    hooks.refreshItemWindows = [] {
        if (IsItemWindowOpen()) CItemWindow::Instance().Refresh(0xFFFFFFFFu);
    };
}
