#include "app/chara_windows.h"

#include "chara/chara_manager.h"
#include "windows/castle/castle_windows.h"
#include "windows/garden/furniture_list_wnd.h"
#include "windows/garden/housing_windows.h"

void InstallCharaWindowHooks() {
    CCharaMngForCli::FurnitureWindowHooks& furniture = CCharaMngForCli::FurnitureWindows();
    furniture.refreshList = [] { RefreshFurnitureListWnd(); };
    furniture.placementHeight = [](float height) { CFurnitureSetWnd::Instance().SetPlacementHeight(height); };
    furniture.placementValues = [](int32_t p1, int32_t p2, int32_t p3) {
        CFurnitureSetWnd::Instance().SetPlacementValues(p1, p2, p3);
    };
}
