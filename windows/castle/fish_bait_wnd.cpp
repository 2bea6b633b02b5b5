// The fishing bait window.
#include "windows/castle/fish_bait_wnd.h"

#include "chara/chara_manager.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/guide_farm_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/icon_ctrl.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "windows/castle/farm_window_parts.h"
#include "windows/castle/sow_seed_wnd.h"

using vanta::Rect;

namespace {

// Passes bait requests to the server and shows the bait it reports on a single icon. Drops,
// take-offs and openings end in SendFishingBaitEquip and leave the icon as it is. SetBait later
// fills or empties the icon, and OnItemChanged keeps its count current. The window object and its
// remembered place are shared statics, so the free functions, the icon and the registered actions
// work on the same state. RegisterBaitEquipWindow connects opening and closing to the rod in the
// player's hand.
constexpr const char16_t* kBaitLayout = u"UI_BAITEQUIP_WND";
constexpr const char* kBaitSection = "BaitEquipWin";
constexpr uint32_t kBaitStyle = 0x10C00000u;
constexpr int32_t kBaitSkin = 1158;
constexpr uint32_t kBaitNoLeftDrag = 4;
constexpr int32_t kBaitWidth = 120, kBaitHeight = 84;

// The window's place under "BaitEquipWin".
WindowPlacement& BaitPlace() {
    // Built at the first call and shared from then on by opening, closing, resetting and
    // forgetting.
    static WindowPlacement place(kBaitSection);
    return place;
}

// Callers that need a size must check it and bring their own fallback, as OnCreate and
// OpenBaitEquipWnd do.
LayoutBox BaitBox(const char16_t* part) { return GetLayoutBox(WindowParamDoc::FindWindowId(kBaitLayout), part); }

// Only the low 16 bits of wParam are compared with the icon id; higher bits do not affect the
// match.
bool IsBaitInventoryDrop(uint32_t message, uint64_t wParam) {
    return message == kIconDropMessage && (wParam & 0xFFFF) == static_cast<uint64_t>(kInventoryIconId);
}

// Null unless the icon is a direct child of the bait window, so an icon placed elsewhere sends
// nothing.
CBaitEquipWnd* BaitOwner(const vanta::CCtrlBase* icon) {
    CBaitEquipWnd& w = CBaitEquipWnd::Instance();
    return icon->parent == &w ? &w : nullptr;
}

}  // namespace

// ---- the bait icon ----

void CBaitEquipIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    // Letting go over the icon itself is no removal, and an icon without a master has no bait to
    // take off.
    if (target == this || master == nullptr) return;
    if (CBaitEquipWnd* w = BaitOwner(this)) w->TakeOff();
}

void CBaitEquipIcon::Use() {
    if (master == nullptr) return;
    if (CBaitEquipWnd* w = BaitOwner(this)) w->TakeOff();
}

int32_t CBaitEquipIcon::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (IsBaitInventoryDrop(message, wParam)) {
        if (CBaitEquipWnd* w = BaitOwner(this)) w->DropItem(static_cast<uint32_t>(lParam));
        // The drop counts as handled even without an owner, so CItemIcon does not see it.
        return 1;
    }
    return CItemIcon::OnMessage(message, wParam, lParam, result);
}

// ---- the window ----

CBaitEquipWnd& CBaitEquipWnd::Instance() {
    static CBaitEquipWnd window;
    return window;
}

int32_t CBaitEquipWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    LayoutBox box = BaitBox(u"ICON_BAIT");
    // A layout without a usable size gets this fixed box, so the icon can still be seen and hit.
    if (box.cx <= 0 || box.cy <= 0) box = LayoutBox{42, 30, 36, 36};
    icon_.Create(vanta::kStyleVisible, LayoutBoxRect(box), this, kIconId);
    icon_.EnableWindow(1);
    icon_.SetSkin(kBaitSkin);
    icon_.mouseFlags = kBaitNoLeftDrag;
    decorationFlags = 0;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CBaitEquipWnd::SetBait(uint32_t serial, int32_t type) {
    if (type == kNoBait) {
        // The null master is what marks the icon as empty for BaitSerial, BaitCount and the icon's
        // own handlers.
        icon_.SetItem(-1, nullptr, 0);
        icon_.badgeValue = 0;
        return;
    }
    if (type != kShowBait) return;
    const ItemMasterRecord* master = nullptr;
    const ItemRecord* item = FarmDroppedItem(serial, &master);
    // A serial that finds no item leaves the bait shown before in place.
    if (item == nullptr) return;
    icon_.SetItem(static_cast<int32_t>(serial), master, 0);
    icon_.badgeValue = item->Count;
}

void CBaitEquipWnd::OnItemChanged(uint32_t serial, int32_t count) {
    // The master is tested first because the serial means nothing on an empty icon; changes of
    // other items are ignored.
    if (icon_.master == nullptr || static_cast<uint32_t>(icon_.serial) != serial) return;
    if (count == 0) {
        SetBait(0, kNoBait);
    } else if ((count & 0xFFFF) != 0) {
        icon_.badgeValue = count;
    }
}

void CBaitEquipWnd::DropItem(uint32_t serial) {
    const ItemMasterRecord* master = nullptr;
    const ItemRecord* item = FarmDroppedItem(serial, &master);
    // The null test must come first, since the container check reads the master that the lookup
    // delivers.
    if (item == nullptr || !CFishBaitContainer::Instance().Contains(master->id)) {
        FarmLogKey("GAME_FCFARM_SOWSEEDWND_SET_ERROR");
        return;
    }
    SendFishingBaitEquip(static_cast<int32_t>(serial));
}

void CBaitEquipWnd::TakeOff() { SendFishingBaitEquip(0); }

void CBaitEquipWnd::OnClose() {
    // The place is taken before the base class closes the window, so the next opening can use it.
    const Rect abs = GetAbsRect();
    BaitPlace().Remember(abs.left, abs.top);
    SendFishingBaitClose();
    CCtrlDialog::OnClose();
}

int32_t CBaitEquipWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (IsBaitInventoryDrop(message, wParam)) {
        DropItem(static_cast<uint32_t>(lParam));
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void OpenBaitEquipWnd(uint32_t serial) {
    CBaitEquipWnd& w = CBaitEquipWnd::Instance();
    LayoutBox base = BaitBox(u"BASE");
    // Only the size is replaced; the layout's position is kept.
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{base.px, base.py, kBaitWidth, kBaitHeight};
    BaitPlace().Read(base.px, base.py);
    if (!w.IsCreated()) {
        vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
        // Without a desktop, or when creation fails, the function leaves before any request is
        // sent.
        if (desktop == nullptr || !desktop->IsCreated()) return;
        if (w.Create(LookupTextF("GAME_FCFISHING_BAITEQUIPWND_TITLE").c_str(), kBaitStyle,
                     BaitPlace().OpenRect(base.px, base.py, base.cx, base.cy), desktop, CBaitEquipWnd::kWindowId) == 0) {
            return;
        }
        BaitPlace().Track(&w);
    }
    // A window that is already open is brought forward and the request is sent again.
    w.Activate();
    SendFishingBaitEquip(static_cast<int32_t>(serial));
}

void CloseBaitEquipWnd() {
    CBaitEquipWnd& w = CBaitEquipWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsBaitEquipWndOpen() { return CBaitEquipWnd::Instance().IsCreated(); }

void ResetBaitEquipWndPos() {
    const LayoutBox base = BaitBox(u"BASE");
    CBaitEquipWnd& w = CBaitEquipWnd::Instance();
    if (w.IsCreated()) {
        // Only the position counts here, hence the zero size; OnClose remembers the new place
        // later.
        w.SetWindowPos(0, base.px, base.py, 0, 0, vanta::kMoveOnly);
        return;
    }
    BaitPlace().Keep(base.px, base.py);
}

void ForgetBaitEquipWndPos() { BaitPlace().Forget(); }

void RegisterBaitEquipWindow() {
    RegisterWindowAction("CloseBaitEquipWnd", CloseBaitEquipWnd);
    RegisterWindowAction("ResetBaitEquipWndPosition", ResetBaitEquipWndPos);
    // The map change empties the icon; the server tells the bait again.
    RegisterWindowAction("EmptyBaitEquipWnd", [] {
        if (IsBaitEquipWndOpen()) CBaitEquipWnd::Instance().SetBait(0, CBaitEquipWnd::kNoBait);
    });
    // A fishing rod put in the right hand opens the window, anything else closes it.
    CCharaMngForCli::OwnLookWindows().baitEquipWindow = [](bool rod) {
        if (!rod) {
            // The close function tests for an open window itself, so repeated calls without a rod
            // do no harm.
            CloseBaitEquipWnd();
        } else if (!IsBaitEquipWndOpen()) {
            OpenBaitEquipWnd(0);
        }
    };
    RegisterFarmWindowEntry("CBaitEquipWnd", CloseBaitEquipWnd, IsBaitEquipWndOpen);
}
