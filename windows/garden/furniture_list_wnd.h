#pragma once
// The furniture list of houses, castles and gardens: a small icon window shown
// on those maps, whose double click opens or closes the list window; the list
// shows the field's furniture six rows at a time (picture, name and, in
// castles and gardens, the owner), placed furniture first and hidden furniture
// after it, darkened; a right click on a row opens the furniture's menu.
// Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

// A row's picture: darkened while its furniture is hidden; takes no input.
class CFurnitureListItemIcon : public CItemIcon {
public:
    void Draw() override;
    void OnDrop(int32_t, int32_t, vanta::CCtrlBase*) override {}
    void Use() override {}
    uint8_t shown = 1;
};

// One entry of the list as the window keeps it: the furniture's object id
// (looked up again whenever it is drawn), its item, its name and its state.
struct FurnitureListEntry {
    int32_t objectId = 0;
    int32_t itemId = 0;
    std::u16string name;
    bool shown = true;
};

// The furniture the character manager holds on the field, as the list shows
// it: shown pieces in id order, then hidden ones in id order.
std::vector<FurnitureListEntry> CollectFurnitureListEntries();
// A row's name: the fitted expansion's name for a castle expansion object,
// else the furniture's own.
std::u16string FurnitureListName(const FurnitureListEntry& entry);

class CFurnitureListWnd : public CCtrlDialog {
public:
    static constexpr int32_t kRows = 6;
    static constexpr uint32_t kShownColour = 0xFF86411F;
    static constexpr uint32_t kHiddenColour = 0xFF505050;

    static CFurnitureListWnd& Instance();
    void Rebuild();
    void FillRows();

    const std::vector<FurnitureListEntry>& Entries() const { return entries_; }
    CFurnitureListItemIcon& Icon(int32_t row) { return icons_[static_cast<size_t>(row)]; }
    vanta::CStatic& NameText(int32_t row) { return names_[static_cast<size_t>(row)]; }
    vanta::CStatic& OwnerText(int32_t row) { return owners_[static_cast<size_t>(row)]; }
    vanta::CStatic& NoneText() { return none_; }
    vanta::CStatic& CountText() { return count_; }
    vanta::CScrollBar& Bar() { return bar_; }
    // The row whose rectangle holds the window-relative point, -1 for none.
    int32_t RowAt(int32_t x, int32_t y) const;

    int32_t OnCreate() override;
    void DrawAlt() override;
    int32_t Update() override;
    void OnClose() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

private:
    std::array<CFurnitureListItemIcon, kRows> icons_;
    std::array<vanta::CStatic, kRows> names_;
    std::array<vanta::CStatic, kRows> owners_;
    std::array<vanta::Rect, kRows> rows_{};
    vanta::CStatic none_;
    vanta::CStatic count_;
    vanta::Rect line_{};
    vanta::CScrollBar bar_;
    int32_t lastPosition_ = 0;
    std::vector<FurnitureListEntry> entries_;
};

// The 32 x 32 icon window that opens the list (all of it drags the window).
class CFurnitureListIcon : public CCtrlDialog {
public:
    static CFurnitureListIcon& Instance();
    void DrawAlt() override;
    void OnClose() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
};

void OpenFurnitureListIconWnd();
void CloseFurnitureListIconWnd();
bool IsFurnitureListIconOpen();
// Opens or closes the icon window for the map kind (9, 10, 12 and 13 show it).
void RefreshFurnitureListIconForMapKind(int32_t mapKind);
void OpenFurnitureListWnd();
void CloseFurnitureListWnd();
bool IsFurnitureListOpen();
void MoveFurnitureListWnd(int32_t x, int32_t y);
void RefreshFurnitureListWnd();
// The close-all entries, the window actions and the furniture hook.
void RegisterFurnitureListWindows();
void ResetFurnitureListPlaces();
