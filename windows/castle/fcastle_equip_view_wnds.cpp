// The castle equipment window and the castle view windows.
#include "windows/castle/fcastle_equip_view_wnds.h"

#include "core/fs/client_log.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "field/camera.h"
#include "field/castle_models.h"
#include "field/free_camera.h"
#include "field/weather.h"
#include "game/item_manager.h"
#include "game/player_actions.h"
#include "game/server_events.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/icon_ctrl.h"
#include "ui/framework/image_button.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

namespace {

constexpr const char* kCastleEquipSection = "FCastleEQ";
constexpr uint32_t kCastleEquipStyle = 0x12C00000u;
constexpr int32_t kCastleEquipWindowId = 3110;
constexpr int32_t kFCastleEquipMenuId = 34;
constexpr uint32_t kCastleIgnoreRight = 0x4;
// Both view windows are created under this one id, so the code closes one before it opens the
// other.
constexpr int32_t kCastleViewWindowId = 8905;
constexpr int32_t kCastleViewStaticId = 8910;
constexpr int32_t kCastleCameraMode = 12;
constexpr float kCastleViewZoom = 0.5f;
constexpr uint32_t kCastleViewText = 0xFF86411F, kCastleViewGrey = 0xFF505050;
constexpr float kCastleViewPi = 3.14159265358979f;

// Read once; a top still unread after that centres the window (a left still
// unread puts it at 0).
struct CastleEquipPlace {
    // Set by the first open, by a move and by a close. From then on the place held in memory is
    // used and the stored one is not read again.
    bool read = false;
    WindowPlacement place{kCastleEquipSection};
};
CastleEquipPlace& EquipPlace() {
    static CastleEquipPlace place;
    return place;
}

void CastleClientLog(const char16_t* text) { WriteClientLogByMode(text, 1, 1, 1, 1); }

// Walks up the parent chain, starting with the control itself, until it meets the equipment
// window. Icons of the same class placed elsewhere, and a null control, give false, so they never
// equip or remove a part.
bool InCastleEquipWnd(const vanta::CCtrlBase* ctrl) {
    for (const vanta::CCtrlBase* c = ctrl; c != nullptr; c = c->parent) {
        if (c == &CFCastleEquipWnd::Instance()) return true;
    }
    return false;
}

// Returns null both when there is no desktop and when it is not created yet, so the openers need a
// single test before they create a child of it.
vanta::CCtrlBase* CastleDesktop() {
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    return desktop != nullptr && desktop->IsCreated() ? desktop : nullptr;
}

LayoutBox CastleViewBox(const char16_t* layout, const char16_t* name) {
    return GetLayoutBox(WindowParamDoc::FindWindowId(layout), name);
}

// A view window counted from the desktop's right edge.
Rect CastleViewRect(const char16_t* layout) {
    const LayoutBox b = CastleViewBox(layout, u"BASE");
    const vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    const int32_t right = desktop != nullptr ? desktop->rect.right : 0;
    // BASE's px is the distance from the desktop's right edge back to the window's left edge. With
    // a desktop 1024 wide, px 90 and cx 70, the window spans 934 to 1004; py counts from the top
    // as usual.
    return Rect{right - b.px, b.py, right - b.px + b.cx, b.py + b.cy};
}

// The trigger's button calls this with the character and camera modes one way round and the
// operation window's OnClose with them the other way, so each pair of calls has to stay matched.
// Without a weather manager nothing happens.
void ReplaceWeatherFollow(int32_t from, int32_t to) {
    if (CWeatherManager* weather = GetWeatherManager()) weather->ReplaceFollowMode(from, to);
}

}  // namespace

// ---- castle parts ----

int32_t GetFCastlePartPosition(int32_t kind) { return kind == 38 ? 2 : kind == 39 ? 3 : -1; }

bool FCastleEquipItem(uint32_t serial) {
    const ItemRecord* r = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
    // The record's own master comes first, then a lookup by item id. An unknown serial and an item
    // without a master both end in the refusal below.
    const ItemMasterRecord* master =
        r == nullptr ? nullptr : r->Master != nullptr ? r->Master : CItemContainer::Instance().Find(static_cast<int32_t>(r->ItemId));
    if (master == nullptr) {
        CastleClientLog(u"\u6240\u6301\u3057\u3066\u3044\u306a\u3044\u30a2\u30a4\u30c6\u30e0\u3067\u3059\n");
        return false;
    }
    // Kinds 38 and 39 get past this test; any other kind gives -1 and is refused before a message
    // is sent.
    if (GetFCastlePartPosition(master->kind) < 0) {
        CastleClientLog(u"\u88c5\u5099\u3067\u304d\u306a\u3044\u7a2e\u5225\u30a2\u30a4\u30c6\u30e0\u3067\u3059\n");
        return false;
    }
    // True means that the request was sent, not that the part is in place. The slots change when
    // Refresh reads the castle models again.
    return SendFarmUnitSet(static_cast<int32_t>(serial), 0, 0, 0) >= 0;
}

// Takes an item id and not a serial, because the slots are filled from the castle models, which
// yield a part's id. The kind is tested again here, so an id that is no castle part sends nothing.
bool FCastleUnequipItem(int32_t itemId) {
    const ItemMasterRecord* master = CItemContainer::Instance().Find(itemId);
    if (master == nullptr) {
        CastleClientLog(u"\u30a2\u30a4\u30c6\u30e0\u3092\u5224\u5225\u3067\u304d\u307e\u305b\u3093\n");
        return false;
    }
    if (GetFCastlePartPosition(master->kind) < 0) {
        CastleClientLog(u"\u30a2\u30a4\u30c6\u30e0\u7a2e\u5225\u304c\u4e0d\u6b63\u3067\u3059\n");
        return false;
    }
    return SendFarmUnitDelete(itemId) >= 0;
}

// ---- the equipment icon and window ----

void CFCastleEquipIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    // Only a drop on the inventory's icons takes the part off; letting go anywhere else leaves it
    // equipped.
    if (target == nullptr || target->id != kInventoryIconId) return;
    // An empty slot has a null master, so there is nothing to remove and no message goes out.
    if (InCastleEquipWnd(this) && master != nullptr) FCastleUnequipItem(master->id);
}

// Ends in the same request as dragging the part to the inventory, without needing a drop target.
void CFCastleEquipIcon::Use() {
    if (InCastleEquipWnd(this) && master != nullptr) FCastleUnequipItem(master->id);
}

int32_t CFCastleEquipIcon::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The low 16 bits of wParam hold the id of the control the item came from, and lParam holds
    // the item's serial. Drops from sources other than the inventory are left to the base class.
    if (message == kIconDropMessage && (wParam & 0xFFFF) == static_cast<uint64_t>(kInventoryIconId) &&
        InCastleEquipWnd(this)) {
        // Which of the two slots was hit is not passed on: the request carries the serial and
        // zeros, so a part may be dropped on either slot.
        FCastleEquipItem(static_cast<uint32_t>(lParam));
    }
    // The base handler runs after an equip request too, so its result is what the caller gets in
    // both cases.
    return CItemIcon::OnMessage(message, wParam, lParam, result);
}

CFCastleEquipWnd& CFCastleEquipWnd::Instance() {
    static CFCastleEquipWnd window;
    return window;
}

int32_t CFCastleEquipWnd::OnCreate() {
    // Held back while the slots are created and released below. The two calls must stay paired on
    // every path through this method.
    vanta::SuspendAutoFocus();
    // Slot 0 is the right-hand one (x 53) and slot 1 the left-hand one (x 10). As Refresh fills
    // slot i from position i + 2, a part of kind 38 appears on the right and one of kind 39 on the
    // left.
    const Rect places[kSlots] = {{53, 23, 89, 59}, {10, 23, 46, 59}};
    const int32_t skins[kSlots] = {1927, 1928};
    for (int32_t i = 0; i < kSlots; ++i) {
        CFCastleEquipIcon& icon = icons_[static_cast<size_t>(i)];
        icon.Create(vanta::kStyleVisible, places[i], this, 3111 + i);
        icon.SetSkin(skins[i]);
        icon.mouseFlags = kCastleIgnoreRight;
    }
    altDraw = 1;
    vanta::ResumeAutoFocus();
    const int32_t result = CCtrlDialog::OnCreate();
    decorationFlags = 0;
    if (CdxTexFont* f = vanta::GetTexFont(1)) SetFont(f);
    Refresh();
    return result;
}

void CFCastleEquipWnd::Refresh() {
    if (!IsCreated()) return;
    const CCastleModelSet* models = GetCastleModels();
    for (int32_t i = 0; i < kSlots; ++i) {
        CFCastleEquipIcon& icon = icons_[static_cast<size_t>(i)];
        icon.EnableWindow(1);
        icon.halfTint = 0;
        // Slots 0 and 1 stand for part positions 2 and 3, the values GetFCastlePartPosition
        // returns. Without a model set the id is 0 and the slot is shown empty.
        const int32_t partId = models != nullptr ? models->GetFurnitureId(i + 2) : 0;
        const ItemMasterRecord* master = partId > 0 ? CItemContainer::Instance().Find(partId) : nullptr;
        // An equipped part has no inventory serial here, so -1 is passed with its master; an empty
        // slot gets 0 and a null master, which OnDrop and Use test for.
        icon.SetItem(master != nullptr ? -1 : 0, master, 0);
        icon.badgeValue = master != nullptr ? 1 : 0;
    }
}

void CFCastleEquipWnd::OnClose() {
    CastleEquipPlace& place = EquipPlace();
    // The place is taken before the base class closes the window, while rect still describes it.
    // Setting read below makes the next open use this place.
    place.place.Remember(rect.left, rect.top);
    place.read = true;
    CCtrlDialog::OnClose();
}

void OpenFCastleEquipWnd() {
    CFCastleEquipWnd& w = CFCastleEquipWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
    } else if (vanta::CCtrlBase* desktop = CastleDesktop()) {
        CastleEquipPlace& kept = EquipPlace();
        WindowPlacement& place = kept.place;
        if (!kept.read) {
            place.Read(WindowPlacement::kUnread, WindowPlacement::kUnread);
            kept.read = true;
        }
        // The top alone decides on centring. The clamp is skipped in that case because kUnread is
        // a marker and not a coordinate.
        const bool centred = place.y == WindowPlacement::kUnread;
        if (!centred) place.ClampToDesktop(100, 70);
        const int32_t x = place.Unread() ? 0 : place.x, y = centred ? 0 : place.y;
        // Create gives 0 on failure; the function then leaves without placing or tracking a window
        // that does not exist.
        if (w.Create(LookupTextF("%s", "GAME_FCASTLEEQUIP_TITLE").c_str(), kCastleEquipStyle,
                     Rect{x, y, x + 100, y + 70}, desktop, kCastleEquipWindowId) == 0) {
            return;
        }
        if (centred) w.CenterWindow();
        place.Track(&w);
    }
    // Runs for a window that was already open as well as for a new one. If there was no desktop,
    // Refresh finds no created window and returns.
    w.Refresh();
}

void CloseFCastleEquipWnd() {
    CFCastleEquipWnd& w = CFCastleEquipWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsFCastleEquipWndOpen() { return CFCastleEquipWnd::Instance().IsCreated(); }

void MoveFCastleEquipWnd(int32_t x, int32_t y) {
    CastleEquipPlace& kept = EquipPlace();
    WindowPlacement& place = kept.place;
    // Marked as read even when the window is closed. Otherwise the open that follows would read
    // the stored place over the one given here, and the menu's placing would be lost.
    kept.read = true;
    // A value of -1 keeps that coordinate as it was: (-1, 200) changes the remembered top and
    // leaves the left alone.
    if (x != -1) place.x = x;
    if (y != -1) place.y = y;
    CFCastleEquipWnd& w = CFCastleEquipWnd::Instance();
    // With a negative x only the remembered place changes; an open window stays where it is until
    // it is opened again.
    if (x >= 0 && w.IsCreated()) {
        w.SetWindowPos(0, place.x, place.y, 0, 0, vanta::kMoveOnly);
    }
}

void RefreshFCastleEquipWnd() { CFCastleEquipWnd::Instance().Refresh(); }

// ---- the castle view ----

void SetFCastleViewPreset(int32_t n) {
    struct View {
        float yaw, pitch;
    };
    // Degrees, in the order of the preset buttons' ids, so this table and the button table in the
    // operation window's OnCreate must be reordered together. Preset 1 has yaw 90, which becomes
    // about 1.571 radians below.
    constexpr View kViews[6] = {{180, 0}, {90, 0}, {270, 0}, {0, 0}, {0, 89}, {0, -89}};
    // An index outside the table returns before the flight position or the camera is touched.
    if (n < 0 || n > 5) return;
    // Back to the origin first, so that an offset left by a flight or by moving the view does not
    // carry over into the fixed view.
    GetCastleViewFlight().position = Vector3{};
    CCamera& camera = GetMainCamera();
    camera.SetZoom(kCastleViewZoom);
    camera.SetYaw(kViews[n].yaw * kCastleViewPi / 180.0f);
    camera.SetPitch(kViews[n].pitch * kCastleViewPi / 180.0f);
}

CFCastleViewTriggerWnd& CFCastleViewTriggerWnd::Instance() {
    static CFCastleViewTriggerWnd window;
    return window;
}

int32_t CFCastleViewTriggerWnd::OnCreate() {
    const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
    button_.Create(vanta::kStyleVisible, Rect{0, 0, w, h}, this, kButtonId);
    button_.SetImages(2588, 2589, 2588);
    button_.SetFocusAndDisabledImages(2588, -1);
    if (const vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop()) {
        // Remembered so that DrawAlt can tell when the desktop's width has changed.
        right_ = desktop->rect.right;
        bottom_ = desktop->rect.bottom;
    }
    decorationFlags = 0;
    return CCtrlDialog::OnCreate();
}

void CFCastleViewTriggerWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    // Tested on every draw, but the window moves only when the right edge differs from the
    // remembered one. A change of height alone moves nothing, as the window hangs from the top.
    if (desktop == nullptr || desktop->rect.right == right_) return;
    right_ = desktop->rect.right;
    bottom_ = desktop->rect.bottom;
    // On a desktop 1280 wide the left edge becomes 1194. These offsets are written here and not
    // read from the layout that CastleViewRect uses, so a changed BASE box needs them changed too.
    SetWindowPos(0, right_ - 86, 20, 0, 0, vanta::kMoveOnly);
}

int32_t CFCastleViewTriggerWnd::OnCommand(int32_t id) {
    if (id != kButtonId) return CCtrlDialog::OnCommand(id);
    // Refused while an event command is waiting or the busy state is not 0. The player gets a log
    // line, and the command still counts as handled.
    if (IsEventCommandWaiting() || GetBusyWindowState() != 0) {
        AddLogMessage(0, LookupTextF("%s", "GAME_FCASTLE_VIEW_ERROR_EVENT").c_str());
        return 1;
    }
    GetMainCamera().SetMode(kCameraModeCastleFlight);
    CloseFCastleViewWnds();  // this window goes too
    OpenFCastleViewOperationWnd();
    // Comes after the operation window is open, because that window's UpdateMode writes a clamped
    // position while it is being created; this leaves the view at the origin.
    GetCastleViewFlight().position = Vector3{};
    // Must follow CloseFCastleViewWnds: closing an operation window that was still open asks for
    // the opposite change and would undo this one.
    ReplaceWeatherFollow(CWeatherManager::kFollowCharacter, CWeatherManager::kFollowCamera);
    return 1;
}

CFCastleViewOperationWnd& CFCastleViewOperationWnd::Instance() {
    static CFCastleViewOperationWnd window;
    return window;
}

int32_t CFCastleViewOperationWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    struct ViewButton {
        const char16_t* box;
        std::array<int32_t, 5> images;
    };
    // The row number gives the id, kCloseId + i, and Button() turns the id back into the index.
    // Row 7 is 8911 + 7 = 8918, the mode button; moving a row therefore changes what its button
    // does.
    const ViewButton buttons[10] = {
        {u"BTN_CLOSE", {2590, 2592, 2591, 2590, 2591}},   {u"BTN_NORTH", {2593, 2595, 2594, 2593, 2596}},
        {u"BTN_WEST", {2597, 2599, 2598, 2597, 2600}},    {u"BTN_EAST", {2601, 2603, 2602, 2601, 2604}},
        {u"BTN_SOUTH", {2605, 2607, 2606, 2605, 2608}},   {u"BTN_TOP", {2609, 2611, 2610, 2609, 2612}},
        {u"BTN_UNDER", {2613, 2615, 2614, 2613, 2616}},   {u"BTN_MDCHANGE", {2617, 2619, 2618, 2617, 2618}},
        {u"BTN_CWNEXT", {2620, 2622, 2621, 2620, 2623}},  {u"BTN_CWBACK", {2624, 2626, 2625, 2624, 2627}}};
    for (int32_t i = 0; i < 10; ++i) {
        const LayoutBox b = CastleViewBox(u"UI_FC_VIEWOPE_WND", buttons[i].box);
        CreateImageButton(buttons_[static_cast<size_t>(i)], vanta::kStyleVisible, Rect{b.px, b.py, b.px + b.cx, b.py + b.cy},
                          this, kCloseId + i, buttons[i].images);
    }
    const LayoutBox s = CastleViewBox(u"UI_FC_VIEWOPE_WND", u"STC_FONT");
    label_.Create(vanta::kStyleVisible, LookupTextF("%s", "GAME_FCASTLE_VIEW_OPE_FONT").c_str(),
                  Rect{s.px - 4, s.py - 4, s.px - 4 + s.cx, s.py - 4 + s.cy}, this, kCastleViewStaticId);
    if (CdxTexFont* f = vanta::GetTexFont(0)) label_.SetFont(f);
    label_.mode = 4;
    label_.SetMargins(2, 0);
    label_.textFormat = 0;
    // Cleared before UpdateMode below, so the window opens with the six fixed views enabled and
    // the flight buttons hidden.
    GetCastleViewFlight().running = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    const int32_t result = CCtrlDialog::OnCreate();
    decorationFlags = 0;
    UpdateMode();
    // Loaded for as long as the window lives; OnClose releases it.
    GetCastleViewFlight().LoadOutline();
    return result;
}

// Brings the controls in line with the flight's running flag. Whoever changes the flag must call
// this afterwards, as the mode button does.
void CFCastleViewOperationWnd::UpdateMode() {
    CastleViewFlight& flight = GetCastleViewFlight();
    const bool flights = flight.running != 0;
    // The view buttons stay visible and are merely disabled during flights, whereas the next and
    // previous buttons are also hidden outside them.
    for (int32_t id = kFirstPresetId; id < kFirstPresetId + 6; ++id) Button(id).EnableWindow(flights ? 0 : 1);
    for (int32_t id : {kNextFlightId, kPreviousFlightId}) {
        Button(id).EnableWindow(flights ? 1 : 0);
        Button(id).ShowWindow(flights ? 1 : 0);
    }
    label_.textColour = flights ? kCastleViewGrey : kCastleViewText;
    if (flights) {
        // Turning flights on passes 0, while the next and previous buttons pass 1 and 2: the
        // argument is a step to take and not the number of a flight.
        flight.SelectPreset(0);
    } else {
        // A flight can leave the position anywhere on its path, so it is brought back within the
        // limits before the fixed views take over.
        flight.position = CastleViewFlight::ClampPosition(flight.position.x, flight.position.y, flight.position.z);
    }
}

int32_t CFCastleViewOperationWnd::OnCommand(int32_t id) {
    CastleViewFlight& flight = GetCastleViewFlight();
    if (id == kCloseId) {
        // The operation window goes first, which also ends a running flight and releases the
        // outline; then the camera returns to the castle mode and the trigger takes the window's
        // place.
        CloseFCastleViewOperationWnd();
        GetMainCamera().SetMode(kCastleCameraMode);
        OpenFCastleViewTriggerWnd();
    } else if (id >= kFirstPresetId && id < kFirstPresetId + 6) {
        SetFCastleViewPreset(id - kFirstPresetId);
    } else if (id == kModeId) {
        // Flips between 0 and 1, and any other non-zero value also turns into 0.
        flight.running = flight.running != 0 ? 0 : 1;
        UpdateMode();
    } else if (id == kNextFlightId) {
        flight.SelectPreset(1);
    } else if (id == kPreviousFlightId) {
        flight.SelectPreset(2);
    } else {
        return CCtrlDialog::OnCommand(id);
    }
    return 1;
}

void CFCastleViewOperationWnd::OnClose() {
    CastleViewFlight& flight = GetCastleViewFlight();
    // Done here and not in the close button's handler, so that a map change or a close-all stops
    // the flight and restores the weather as well.
    flight.running = 0;
    flight.ReleaseOutline();
    ReplaceWeatherFollow(CWeatherManager::kFollowCamera, CWeatherManager::kFollowCharacter);
    CCtrlDialog::OnClose();
}

void OpenFCastleViewTriggerWnd() {
    CFCastleViewTriggerWnd& w = CFCastleViewTriggerWnd::Instance();
    vanta::CCtrlBase* desktop = CastleDesktop();
    // An open trigger is left as it is, so UpdateFCastleViewWnds can call this on every map change
    // without creating it twice.
    if (w.IsCreated() || desktop == nullptr) return;
    w.Create(u"", 0x10000000u, CastleViewRect(u"UI_FC_VIEWTRIGGAR_WND"), desktop, kCastleViewWindowId);
}

void OpenFCastleViewOperationWnd() {
    CFCastleViewOperationWnd& w = CFCastleViewOperationWnd::Instance();
    vanta::CCtrlBase* desktop = CastleDesktop();
    if (w.IsCreated() || desktop == nullptr) return;
    if (w.Create(LookupTextF("%s", "GAME_FCASTLE_VIEW_OPE_TITLE").c_str(), 0x10C00000u,
                 CastleViewRect(u"UI_FC_VIEWOPE_WND"), desktop, kCastleViewWindowId) == 0) {
        return;
    }
    if (CdxTexFont* f = vanta::GetTexFont(2)) w.SetFont(f);
}

void CloseFCastleViewOperationWnd() {
    CFCastleViewOperationWnd& w = CFCastleViewOperationWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

void CloseFCastleViewWnds() {
    CFCastleViewTriggerWnd& trigger = CFCastleViewTriggerWnd::Instance();
    if (trigger.IsCreated()) trigger.Destroy();
    CloseFCastleViewOperationWnd();
}

bool IsFCastleViewTriggerOpen() { return CFCastleViewTriggerWnd::Instance().IsCreated(); }
bool IsFCastleViewOperationOpen() { return CFCastleViewOperationWnd::Instance().IsCreated(); }

void UpdateFCastleViewWnds() {
    const int32_t mode = GetMainCamera().GetMode();
    if (mode == kCameraModeCastleFlight || mode == kCastleCameraMode) {
        OpenFCastleViewTriggerWnd();
    } else {
        CloseFCastleViewWnds();
    }
}

void RegisterFCastleEquipViewWindows() {
    // Using a castle part from elsewhere brings the window up first. The request is sent even if
    // the window could not be opened.
    GetItemWindowHooks().applyCastleRoomItem = [](uint32_t serial) {
        if (!IsFCastleEquipWndOpen()) OpenFCastleEquipWnd();
        FCastleEquipItem(serial);
    };
    RegisterWindowAction("OpenFCastleEquipWnd", OpenFCastleEquipWnd);
    // The window menu's entry: the window opens at the menu's place.
    RegisterMenuWindow(kFCastleEquipMenuId, PlacedMenuWindow(MoveFCastleEquipWnd, OpenFCastleEquipWnd, CloseFCastleEquipWnd));
    RegisterWindowAction("CloseFCastleEquipWnd", CloseFCastleEquipWnd);
    GameWindowEntry equip;
    equip.name = "FlyCastleEquipWnd";
    equip.close = CloseFCastleEquipWnd;
    equip.isOpen = IsFCastleEquipWndOpen;
    equip.blocksActions = [] { return false; };
    equip.closeOrder = window_order::kItemDetail + 10;
    RegisterGameWindow(std::move(equip));
    GameWindowEntry view;
    view.name = "FCastleViewWnds";
    view.close = CloseFCastleViewWnds;
    // One entry covers both view windows: it counts as open when either is, and its close function
    // closes both.
    view.isOpen = [] { return IsFCastleViewTriggerOpen() || IsFCastleViewOperationOpen(); };
    view.blocksActions = [] { return false; };
    view.closeOrder = window_order::kItemDetail + 10;
    RegisterGameWindow(std::move(view));
}
