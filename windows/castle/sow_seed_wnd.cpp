// The sow seed window.
#include "windows/castle/sow_seed_wnd.h"

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/icon_ctrl.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"
#include "windows/castle/farm_window_parts.h"

using vanta::Rect;

namespace {

// Lets the player drop a seed from the inventory and plant it in one bed. A drop on the window or
// on its icon ends in SetSeed, which checks the item and keeps its serial in icon_; OK checks it
// again and sends it with bedId_. ClearSeed is the way back, reached from Cancel, a use of the
// icon or a drag out of it. SetSeed and ClearSeed switch the buttons together with the icon, so
// the two should change only through them.
constexpr const char16_t* kSowSeedLayout = u"UI_SOWSEED_WND";
constexpr uint32_t kSowSeedStyle = 0x12C00000u;
constexpr int32_t kSowSeedSkin = 1082;
constexpr uint32_t kSowSeedNoLeftDrag = 4;

bool IsInventoryDrop(uint32_t message, uint64_t wParam) {
    // The low 16 bits of wParam tell which control the icon came from; drops from other sources go
    // on to the base class. The callers read the item serial from lParam.
    return message == kIconDropMessage && (wParam & 0xFFFF) == static_cast<uint64_t>(kInventoryIconId);
}

CSowSeedWnd* SowSeedOwner(vanta::CCtrlBase* icon) {
    CSowSeedWnd& w = CSowSeedWnd::Instance();
    // An icon whose parent is another window gets null, so its events leave the seed here alone.
    return icon->parent == &w ? &w : nullptr;
}

}  // namespace

const ItemRecord* FarmDroppedItem(uint32_t serial, const ItemMasterRecord** master) {
    const ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
    const ItemMasterRecord* m = nullptr;
    // Prefers the record attached to the item and looks it up by item id only when there is none.
    // A non-null return guarantees a non-null *master, which SetSeed relies on; on failure the
    // caller gets null for the item.
    if (item != nullptr) m = item->Master != nullptr ? item->Master : CItemContainer::Instance().Find(static_cast<int32_t>(item->ItemId));
    *master = m;
    return m != nullptr ? item : nullptr;
}

// ---- the seed icon ----

void CSowSeedIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    // Letting go over the icon itself is no removal, so the seed stays.
    if (target == this) return;
    if (CSowSeedWnd* w = SowSeedOwner(this)) w->ClearSeed();
}

void CSowSeedIcon::Use() {
    if (CSowSeedWnd* w = SowSeedOwner(this)) w->ClearSeed();
}

int32_t CSowSeedIcon::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (IsInventoryDrop(message, wParam)) {
        if (CSowSeedWnd* w = SowSeedOwner(this)) w->SetSeed(static_cast<uint32_t>(lParam));
        // Counts as handled even when SetSeed refuses the item, so the base icon does not process
        // an inventory drop.
        return 1;
    }
    return CItemIcon::OnMessage(message, wParam, lParam, result);
}

// ---- the window ----

CSowSeedWnd& CSowSeedWnd::Instance() {
    static CSowSeedWnd window;
    return window;
}

int32_t CSowSeedWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    const FarmLayout layout{WindowParamDoc::FindWindowId(kSowSeedLayout)};
    icon_.Create(vanta::kStyleVisible, LayoutBoxRect(layout.Box(u"ICON_SEED")), this, kIconId);
    icon_.EnableWindow(1);
    icon_.SetSkin(kSowSeedSkin);
    icon_.mouseFlags = kSowSeedNoLeftDrag;
    ok_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, LayoutBoxRect(layout.Box(u"BTN_OK")), this, kOkId);
    ok_.SetImages(857, 859, 858);
    ok_.SetFocusAndDisabledImages(860, 861);
    cancel_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, LayoutBoxRect(layout.Box(u"BTN_CANCEL")), this,
                   kCancelId);
    cancel_.SetImages(862, 864, 863);
    cancel_.SetFocusAndDisabledImages(865, 866);
    // No seed is shown yet; SetSeed enables both buttons.
    ok_.EnableWindow(0);
    cancel_.EnableWindow(0);
    if (CdxTexFont* f = vanta::GetTexFont(1)) SetFont(f);
    decorationFlags = 0;
    // Pairs with the suspend at the top; an early return added between them would leave auto focus
    // suspended.
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CSowSeedWnd::SetSeed(uint32_t serial) {
    const ItemMasterRecord* master = nullptr;
    const ItemRecord* item = FarmDroppedItem(serial, &master);
    // The null test must come first, since master is only known to be set when an item came back.
    // A refused drop returns before touching the icon, so a seed set earlier stays with its
    // buttons enabled.
    if (item == nullptr || (master->itemFlags & kItemFlagSeed) == 0) {
        FarmLogKey("GAME_FCFARM_SOWSEEDWND_SET_ERROR");
        return;
    }
    icon_.SetItem(static_cast<int32_t>(serial), master, 0);
    ok_.EnableWindow(1);
    cancel_.EnableWindow(1);
}

void CSowSeedWnd::ClearSeed() {
    icon_.SetItem(-1, nullptr, 0);
    ok_.EnableWindow(0);
    cancel_.EnableWindow(0);
}

int32_t CSowSeedWnd::OnCommand(int32_t id) {
    if (id == kOkId) {
        // A seed given away or used up since it was dropped is not sent.
        const ItemMasterRecord* master = nullptr;
        // An empty icon is caught first, so its serial is never looked up.
        if (icon_.master == nullptr || FarmDroppedItem(static_cast<uint32_t>(icon_.serial), &master) == nullptr) {
            FarmLogKey("GAME_FCFARM_SOWSEEDWND_SET_ERROR");
            ClearSeed();
            return 1;
        }
        // A negative result means the request did not go out; the window then stays open with its
        // seed for another try.
        if (SendSowSeed(bedId_, icon_.serial) >= 0) Destroy();
    } else if (id == kCancelId) {
        ClearSeed();
    }
    return 1;
}

int32_t CSowSeedWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (IsInventoryDrop(message, wParam)) {
        // Catches drops that land on the window beside the icon.
        SetSeed(static_cast<uint32_t>(lParam));
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void OpenSowSeedWnd(int32_t bedId) {
    CSowSeedWnd& w = CSowSeedWnd::Instance();
    if (!w.IsCreated()) {
        vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr || !desktop->IsCreated()) return;
        const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kSowSeedLayout), u"BASE");
        if (w.Create(LookupTextF("%s", "GAME_FCFARM_SOWSEEDWND_TITTLE").c_str(), kSowSeedStyle,
                     Rect{0, 0, base.cx, base.cy}, desktop, CSowSeedWnd::kWindowId) == 0) {
            return;
        }
    }
    w.CenterWindow();
    w.Activate();
    // Set on every successful opening, because a window already open is reused: it is centred
    // again and keeps its seed, and only the bed changes.
    w.SetBed(bedId);
}

void CloseSowSeedWnd() {
    CSowSeedWnd& w = CSowSeedWnd::Instance();
    // Closing a window that is not open does nothing, so the registered callbacks may call this at
    // any time.
    if (w.IsCreated()) w.Destroy();
}

bool IsSowSeedWndOpen() { return CSowSeedWnd::Instance().IsCreated(); }

void RegisterSowSeedWindow() {
    RegisterWindowAction("CloseSowSeedWnd", CloseSowSeedWnd);
    RegisterFarmWindowEntry("CSowSeedWnd", CloseSowSeedWnd, IsSowSeedWndOpen);
}
