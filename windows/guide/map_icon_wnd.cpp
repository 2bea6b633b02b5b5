/*
 * Runs two small picture windows placed from the right edge of the screen. The openers create a
 * window from its layout box, and Draw moves it back when the desktop width has changed. The map
 * icon forwards its button to the minimap toggle. The garden icon reads the bag at each Update and
 * turns two presence bits into a choice; the choice, the map's garden flag and the hover state
 * then pick its picture. Its mouse handler uses the chosen item or, with both held, swaps the
 * choice.
 */
#include "windows/guide/map_icon_wnd.h"

#include "core/text/text_table.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tooltip.h"
#include "windows/guide/mini_map.h"

using vanta::Rect;

namespace {

constexpr int32_t kMapIconPicture = 2730;
constexpr int32_t kGardenFirstPicture = 3327;
constexpr int32_t kGardenNoItemPicture = 3333;
constexpr int32_t kGardenIconTipKey = 1;

WindowParamId MapIconLayout() { return WindowParamDoc::FindWindowId(u"UI_MAPICON_WND"); }

// A box without a positive width and height counts as absent from the layout, and the whole
// fallback box is taken, not a mix of the two.
LayoutBox MapIconPart(const char16_t* part, LayoutBox fallback) {
    const LayoutBox box = GetLayoutBox(MapIconLayout(), part);
    return box.cx > 0 && box.cy > 0 ? box : fallback;
}

int32_t MapIconDesktopWidth() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    return desktop != nullptr ? desktop->Width() : 1024;
}

// Keeps a window at its place from the right edge (after a change of the
// screen width).
void KeepAtRightEdge(CCtrlDialog& window, const LayoutBox& box) {
    // px is the distance from the right screen edge to the window's left edge: 172 on a desktop
    // 1024 wide gives 852.
    const int32_t left = MapIconDesktopWidth() - box.px;
    if (window.rect.left != left) window.SetWindowPos(0, left, box.py, box.cx, box.cy, vanta::kPlaceOnly);
}

const LayoutBox kMapIconBase{172, 12, 24, 24};
const LayoutBox kGardenIconBase{172, 40, 24, 24};

}  // namespace

// Only the case with both items looks at the old choice, and an old -1 becomes 0 there. With a
// single item the choice follows the bag, even if the other one was chosen before.
int32_t GardenIconSelection(int32_t bagBits, int32_t selected) {
    switch (bagBits & 3) {
        case 0: return -1;
        case 1: return 0;
        case 2: return 1;
        default: return selected == 0 || selected == 1 ? selected : 0;
    }
}

// Each item has three pictures in the order normal, hover, not usable here. Item B on a map that
// forbids it gives 3327 + 3 + 2 = 3332, just below the no-item picture 3333.
int32_t GardenIconPicture(int32_t selected, bool usableHere, bool hover) {
    if (selected < 0) return kGardenNoItemPicture;
    return kGardenFirstPicture + 3 * selected + (usableHere ? (hover ? 1 : 0) : 2);
}

// ---- the map icon ----

CMapIconWnd& CMapIconWnd::Instance() {
    static CMapIconWnd window;
    return window;
}

int32_t CMapIconWnd::OnCreate() {
    const LayoutBox base = MapIconPart(u"BASE", kMapIconBase);
    button.Create(vanta::kStyleVisible, Rect{0, 0, base.cx, base.cy}, this, kMapIconButtonId);
    button.SetImages(kMapIconPicture, kMapIconPicture, kMapIconPicture);
    button.SetFocusAndDisabledImages(kMapIconPicture, -1);
    button.AddToolTip();
    return CCtrlDialog::OnCreate();
}

int32_t CMapIconWnd::OnCommand(int32_t id) {
    if (id != kMapIconButtonId) return 0;
    ToggleMiniMap();
    // The toggle may just as well have closed the minimap, so the error is only for one that is
    // open yet not visible.
    if (IsMiniMapOpen() && !CMiniMap::Instance().IsVisible()) LogMapText("GAME_MINIMAP_OPENERROR");
    return 1;
}

int32_t CMapIconWnd::Update() {
    KeepHudWindowShown(*this);
    return CCtrlDialog::Update();
}

void CMapIconWnd::Draw() {
    KeepAtRightEdge(*this, MapIconPart(u"BASE", kMapIconBase));
    CCtrlDialog::Draw();
}

// ---- the flying-garden icon ----

CGardenIconWnd& CGardenIconWnd::Instance() {
    static CGardenIconWnd window;
    return window;
}

int32_t CGardenIconWnd::OnCreate() {
    // The window object is a static that outlives its closing, so the earlier choice is dropped
    // before the bag is read. With both items held the icon therefore opens on item A.
    selected_ = -1;
    hover_ = false;
    Refresh();
    // One tip over the whole icon.
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop != nullptr && desktop->ToolTip()) {
        desktop->ToolTip()->AddTool(this, LookupTextF("%s", "GAME_FGARDEN_ICON_TIP").c_str(), nullptr,
                                    kGardenIconTipKey);
    }
    return CCtrlDialog::OnCreate();
}

void CGardenIconWnd::Refresh() {
    const CItemManager& items = CItemManager::Instance();
    bagBits_ = (items.FindBagItemById(kGardenItemA) != nullptr ? 1 : 0) |
               (items.FindBagItemById(kGardenItemB) != nullptr ? 2 : 0);
    selected_ = GardenIconSelection(bagBits_, selected_);
}

int32_t CGardenIconWnd::Update() {
    // The bag is looked at every frame: every change of the own items shows.
    Refresh();
    // Elsewhere hover_ keeps its last value, which GardenIconPicture ignores while the garden is
    // not usable.
    if (MiniMapState::Instance().gardenFlag > 0) {
        const Rect abs = GetAbsRect();
        const vanta::Point cursor = vanta::GetCursorClientPos();
        hover_ = cursor.x >= abs.left && cursor.x < abs.right && cursor.y >= abs.top && cursor.y < abs.bottom;
    }
    KeepHudWindowShown(*this);
    return CCtrlDialog::Update();
}

void CGardenIconWnd::Draw() {
    KeepAtRightEdge(*this, MapIconPart(u"BASE2", kGardenIconBase));
    vanta::ImageRecord picture{};
    const bool usable = MiniMapState::Instance().gardenFlag > 0;
    if (!vanta::GetImage(GardenIconPicture(selected_, usable, hover_), &picture)) return;
    const Rect abs = GetAbsRect();
    vanta::DrawImageStretched(picture, abs.left, abs.top, abs.right, abs.bottom, 0.9f, 0xFFFFFFFF);
}

int32_t CGardenIconWnd::OnMouse(uint32_t message, int32_t, int32_t, uint64_t, int64_t) {
    // Without an item the mouse messages are still consumed, but only a left press tells the
    // player why nothing happens.
    if (selected_ < 0) {
        if (message == platform::WM_LBUTTONDOWN) LogMapText("GAME_FGARDEN_ICON_ERROR2");
        return 1;
    }
    if (message == platform::WM_LBUTTONDOWN) {
        if (MiniMapState::Instance().gardenFlag <= 0) {
            LogMapText("GAME_FGARDEN_ICON_ERROR");
            return 1;
        }
        CItemManager& items = CItemManager::Instance();
        // The bag is searched again at the click because the choice dates from the last Refresh;
        // if the item has gone since, the click does nothing.
        if (const ItemRecord* item = items.FindBagItemById(selected_ == 0 ? kGardenItemA : kGardenItemB)) {
            items.UseItem(static_cast<int32_t>(item->Serial));
        }
    } else if (message == platform::WM_RBUTTONDOWN && (bagBits_ & 3) == 3) {
        // Swaps 0 and 1. Refresh keeps the new choice for as long as both items stay in the bag.
        selected_ = 1 - selected_;
    }
    return 1;
}

// ---- openers ----

namespace {

// A window that already exists is left as it is, so a repeated call neither recreates nor moves
// it. Without a desktop there is no parent and no width to place it from, and nothing opens.
void OpenIconWindow(CCtrlDialog& window, const char16_t* part, const LayoutBox& fallback) {
    if (window.IsCreated()) return;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    const LayoutBox box = MapIconPart(part, fallback);
    const int32_t left = desktop->Width() - box.px;
    window.Create(u"", vanta::kStyleVisible, Rect{left, box.py, left + box.cx, box.py + box.cy}, desktop,
                  kMapIconCommand);
}

}  // namespace

void OpenMapIconWnd() { OpenIconWindow(CMapIconWnd::Instance(), u"BASE", kMapIconBase); }

void CloseMapIconWnd() {
    if (CMapIconWnd::Instance().IsCreated()) CMapIconWnd::Instance().Destroy();
}

void OpenGardenIconWnd() {
    OpenIconWindow(CGardenIconWnd::Instance(), u"BASE2", kGardenIconBase);
    // Also reached when the window was open before, so the icon takes up the bag at once instead
    // of at its next Update.
    if (CGardenIconWnd::Instance().IsCreated()) CGardenIconWnd::Instance().Refresh();
}

void CloseGardenIconWnd() {
    if (CGardenIconWnd::Instance().IsCreated()) CGardenIconWnd::Instance().Destroy();
}

void RegisterMapIconWindows() {
    GameWindowEntry icon;
    icon.name = "MapIconWnd";
    icon.close = CloseMapIconWnd;
    icon.isOpen = [] { return CMapIconWnd::Instance().IsCreated(); };
    icon.closeOrder = 211;
    RegisterGameWindow(std::move(icon));
    GameWindowEntry garden;
    garden.name = "GardenIconWnd";
    garden.close = CloseGardenIconWnd;
    garden.isOpen = [] { return CGardenIconWnd::Instance().IsCreated(); };
    garden.closeOrder = 212;
    RegisterGameWindow(std::move(garden));
    RegisterWindowAction("OpenMapIconWnd", OpenMapIconWnd);
    RegisterWindowAction("OpenGardenIconWnd", OpenGardenIconWnd);
}
