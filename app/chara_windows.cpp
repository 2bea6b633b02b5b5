/*
 * Points the character manager's furniture hooks at the furniture list and setting windows; the
 * height arrives as a float and loses its fraction on the way to the text.
 */
#include "app/chara_windows.h"

#include "chara/chara_manager.h"
#include "windows/garden/furniture_set_wnd.h"
#include "windows/garden/furniture_list_wnd.h"

void InstallCharaWindowHooks() {
    CCharaMngForCli::FurnitureWindowHooks& furniture = CCharaMngForCli::FurnitureWindows();
    furniture.refreshList = [] { RefreshFurnitureListWnd(); };
    furniture.placementHeight = [](float height) { SetFurnitureHeightText(static_cast<int32_t>(height)); };
    furniture.placementValues = [](int32_t x, int32_t y, int32_t z) { SetFurnitureRotation(x, y, z); };
}
