/*
 * Shows and drives the window where a group picks a capture, sees its members and their ready
 * marks, sets its units, and starts or leaves. The state lives outside the window, in the shared
 * group info and team record: UpdateSelection copies it into the controls, and Draw reads it again
 * for the marks. Start, ready, leave and kick go out as requests, while choosing a capture or
 * editing units opens another window and disables this one. The unit window hands control back
 * through two callbacks that enable and refresh this one. Closing the window resets the group.
 */
#include "windows/minigame/another_order_list.h"

#include <algorithm>
#include <utility>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/area_tables.h"
#include "data/item_container.h"
#include "data/story_tables.h"
#include "game/item_manager.h"
#include "game/player_actions.h"
#include "game/server_events.h"
#include "game/story_field_world.h"
#include "platform/window/messages.h"
#include "protocol/group_rooms.h"
#include "session/game_send.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/minigame/another_capture.h"
#include "windows/minigame/another_world.h"
#include "windows/social/browser_window.h"
#include "windows/war/ancient_arch_state.h"
#include "windows/war/story_field.h"
#include "windows/war/unit_setting_wnd.h"

using vanta::Rect;

namespace {

constexpr uint32_t kOrderListStyle = 0x10C00000;
constexpr uint32_t kOrderButtonStyle = 0x30000000;
constexpr int32_t kOrderMemberFont = 1;
constexpr int32_t kOrderLeaderMark = 1460;
constexpr int32_t kOrderNotReady = 3915, kOrderReady = 3916;
constexpr int32_t kOrderUnitFrame = 1082, kOrderUnitClosed = 1083, kOrderUnitMarked = 1085;
constexpr int32_t kOrderRowLeader = 3840;
constexpr int32_t kOrderSeparatorW = 1078, kOrderSeparatorH = 1079;
constexpr int32_t kOrderMemberMenuValue = 1;
constexpr size_t kOrderLeaderTipChars = 1024;

WindowParamId OrderLayout() { return WindowParamDoc::FindWindowId(u"UI_ANOTHERORDERLIST_WND"); }

// The offset moves both edges of an axis, so the part keeps its size. OnCreate passes the extra
// height as dy to push the unit controls below a taller list.
Rect OrderPart(const char16_t* part, int32_t dx = 0, int32_t dy = 0) {
    Rect r{};
    GetLayoutRect(&r, OrderLayout(), part);
    return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The fallback is what a layout without the entry gets, so a missing entry never leaves the value
// undefined.
int32_t OrderInt(const char16_t* path, int32_t fallback = 0) {
    int32_t value = 0;
    return GetWindowParamInt(&value, OrderLayout(), path) ? value : fallback;
}

// The extra height of a group kind: the unit rows of kinds 1 and 2.
int32_t OrderExtraHeight(int32_t kind) {
    if (kind == 1) return OrderInt(u"BASE/CODE[@KEY='addy_only']");
    if (kind == 2) return OrderInt(u"BASE/CODE[@KEY='addy_unit']");
    return 0;
}

void OrderStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, const std::u16string& text, int32_t id,
                 uint32_t colour) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, parent, id);
    s.SetFont(vanta::GetTexFont(kOrderMemberFont));
    s.textColour = colour;
    s.textFormat = 0;
}

// The first three entries go to SetImages in order; the last two are the focus and disabled
// images. In {3446, 3449, 3447, 3448, 3450} the focus image is 3448 and the disabled one 3450.
void OrderImages(vanta::CButton& b, std::array<int32_t, 5> images) {
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

void OrderButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id, std::array<int32_t, 5> images) {
    b.Create(kOrderButtonStyle, r, parent, id);
    OrderImages(b, images);
}

// Stretches the sprite over the whole rectangle. A sprite that can't be found or has no texture is
// skipped, so a missing image leaves a gap and nothing else.
void DrawOrderSprite(int32_t sprite, const Rect& r) {
    vanta::ImageRecord img{};
    if (vanta::LookupUiSpriteImage(sprite, &img) == 0 || !img.texture) return;
    vanta::DrawImageStretched(img, r.left, r.top, r.right, r.bottom, 1.0f, 0xFFFFFFFF);
}

// Draws at the sprite's own size: a 16 by 12 image at (30, 40) fills the area to (46, 52).
void DrawOrderSpriteAt(int32_t sprite, int32_t x, int32_t y) {
    vanta::ImageRecord img{};
    if (vanta::LookupUiSpriteImage(sprite, &img) == 0 || !img.texture) return;
    vanta::DrawImageStretched(img, x, y, x + img.width, y + img.height, 1.0f, 0xFFFFFFFF);
}

Rect OrderMoved(const Rect& r, int32_t dx, int32_t dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Reads leading decimal digits and stops at the first other character, so "640px" gives 640 and an
// empty text gives 0. The limit is tested before each digit is added, so at most 999999 comes out
// and the value can't overflow: "1234567" stops at 123456.
int32_t OrderParseInt(const std::u16string& text) {
    int32_t n = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9' || n >= 100000) break;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// Null means either that no capture is chosen (id 0 or less) or that the container doesn't know
// the id. Callers treat both as "no selection".
const CaptureRecord* OrderCapture() {
    const int32_t id = AnotherGroupCurrentCapture();
    return id > 0 ? CCaptureContainer::Instance().Find(id) : nullptr;
}

// The unit setting window's hand-back: the formation becomes the group's
// unit order (apply), or the order list only comes back (undone).
void GiveOrderListBack() {
    // The order list may have been closed while the unit window was up, so this does nothing
    // unless it is still open.
    if (!IsAnotherOrderListWndOpen()) return;
    CAnotherOrderListWnd::Instance().EnableWindow(1);
    CAnotherOrderListWnd::Instance().UpdateSelection();
}

// The new order has to be stored before the window is given back, because the refresh in
// GiveOrderListBack draws the icons from the stored order. The item window hook is optional and is
// called only when set.
void ApplyOrderUnits(const UnitFormation& formation) {
    SetAnotherGroupUnitOrder(formation);
    GiveOrderListBack();
    if (const auto& refresh = GetStoryFieldWindowHooks().refreshItemWindows) refresh();
}

// The first callback runs when the formation is applied, the second when it is undone. Both must
// end in GiveOrderListBack, or the order list would stay disabled.
constexpr UnitSettingOwner kAnotherOrderUnitOwner{3, ApplyOrderUnits, GiveOrderListBack};

// Hands the capture's units (a group of kind 2 edits its first unit only)
// and the unit order to the unit setting window; this window waits disabled.
// The unit group a row of the order takes from the capture: each row its own
// in a group of kind 1, the first row alone in one of kind 2.
int32_t OrderUnitGroup(const CaptureRecord& row, int32_t kind, int32_t unitRow) {
    // unitRow must be 0 to 2, as it indexes the capture's array directly. A return of 0 stands for
    // a row without a unit group.
    if (kind == 1) return row.pairFirst[static_cast<size_t>(unitRow)];
    return unitRow == 0 ? row.pairFirst[0] : 0;
}

// Whether the unit table marks a slot of the order (its member's marked frame,
// as the unit setting window draws it).
bool OrderSlotMarked(const CaptureRecord& row, int32_t kind, int32_t slot) {
    // A slot from 0 to 8 splits into a unit row and a place in it: slot 7 is row 7 / 3 = 2, place
    // 7 % 3 = 1. A group that isn't in the unit table counts as unmarked.
    const StoryUnitBase* base = CStoryUnitContainer::Instance().FindBase(OrderUnitGroup(row, kind, slot / 3));
    return base != nullptr && base->d[slot % 3] != 0;
}

void OpenOrderUnitSetting(const CaptureRecord& row, int32_t kind, const UnitFormation& order) {
    OpenUnitSettingWnd();
    // Opening can fail. This window is disabled only once the other one is really there, since
    // nothing else would call back to enable it again.
    if (!IsUnitSettingWndOpen()) return;
    CAnotherOrderListWnd::Instance().EnableWindow(0);
    CUnitSettingWnd& units = CUnitSettingWnd::Instance();
    units.SetFormation(order);
    units.SetUnits(row.id, OrderUnitGroup(row, kind, 0), OrderUnitGroup(row, kind, 1), OrderUnitGroup(row, kind, 2));
    units.SetOwner(kAnotherOrderUnitOwner);
    // Rebuild comes last so that it works from the formation, units and owner set just above.
    units.Rebuild();
}

}  // namespace

// The first slot of each unit row (0, 3 and 6) shows a leader text with the master's name; the
// other slots, and a first slot without an item record or master, show the plain item tooltip. The
// request keeps only a pointer, so the text must live in the member leaderTip and not in a local.
// It is cut to 1023 characters.
int32_t CAnotherOrderListWnd::CUnitIcon::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (slot % 3 == 0 && request != nullptr && Record() != nullptr && master != nullptr) {
        leaderTip = FillTextArguments(LookupTextF("GAME_UNITSETTING_LEADER"), {TextArgument::Text(master->name.c_str())});
        if (leaderTip.size() > kOrderLeaderTipChars - 1) leaderTip.resize(kOrderLeaderTipChars - 1);
        static_cast<vanta::ToolTipRequest*>(request)->text = leaderTip.c_str();
        return 1;
    }
    return CItemIcon::GetToolTip(key, request, extra);
}

// One object serves every opening: the window is created and destroyed on it repeatedly, so its
// fields outlast a close. OnCreate therefore resets the popup state.
CAnotherOrderListWnd& CAnotherOrderListWnd::Instance() {
    static CAnotherOrderListWnd window;
    return window;
}

// Read from the group info on each call and not cached, so a refresh follows the current mode.
int32_t CAnotherOrderListWnd::Kind() const { return GetGroupInfo().mode; }

// A row outside the list gives an empty rectangle, which no mouse position can hit.
Rect CAnotherOrderListWnd::MemberRect(int32_t k) const {
    Rect r{};
    if (k >= 0 && k < kAnotherOrderMembers) members_[static_cast<size_t>(k)].GetRect(&r);
    return r;
}

int32_t CAnotherOrderListWnd::OnCreate() {
    const std::u16string none = LookupTextF("GAME_ANOTHERORDERLISTWND_NOSELECT");
    OrderButton(captureButton_, this, OrderPart(u"BTN_CAPTURE"), kAnotherOrderCaptureId, {3446, 3449, 3447, 3448, 3450});
    OrderStatic(category_, this, OrderPart(u"STC_CATEGORY"), none, kAnotherOrderListWndId, GetTextColor(0));
    OrderStatic(capture_, this, OrderPart(u"STC_CAPTURE"), none, kAnotherOrderListWndId, GetTextColor(0));
    OrderStatic(tagMember_, this, OrderPart(u"STC_TAGMEMBER"), u"", kAnotherOrderListWndId, GetTextColor('S'));
    const Rect member = OrderPart(u"STC_MEMBER");
    const int32_t memberStep = OrderInt(u"STC_MEMBER/CODE[@KEY='addy']", member.Height());
    memberAddx_ = OrderInt(u"STC_MEMBER/CODE[@KEY='addx']", member.Width());
    // There may be no desktop or no tooltip control, in which case the member rows simply go
    // without tooltips. OnClose removes the tools added here.
    vanta::CToolTip* tips = GetDesktop() != nullptr ? GetDesktop()->ToolTip() : nullptr;
    for (int32_t k = 0; k < kAnotherOrderMembers; ++k) {
        vanta::CStatic& s = members_[static_cast<size_t>(k)];
        OrderStatic(s, this, OrderMoved(member, 0, memberStep * k), u"", kAnotherOrderMemberId + k, GetTextColor(0));
        if (tips != nullptr) tips->AddTool(&s, nullptr, nullptr, 0);
    }
    // The same extra height that OpenAnotherOrderListWnd adds to the window. Both must use the
    // same kind, or the unit rows would not line up with the bottom of the window.
    const int32_t extra = OrderExtraHeight(Kind());
    const int32_t rowStep = OrderInt(u"STC_UNIT/CODE[@KEY='addx']", 96);
    const int32_t iconStep = OrderInt(u"ICON_UNIT/CODE[@KEY='addx']", 28);
    const Rect label = OrderPart(u"STC_UNIT", 0, extra), icon = OrderPart(u"ICON_UNIT", 0, extra),
               leader = OrderPart(u"PICT_LEADER", 0, extra);
    for (int32_t row = 0; row < 3; ++row) {
        const int32_t dx = rowStep * row;
        // Created with the raw template; the SetText that follows fills in the row number, counted
        // from 1.
        OrderStatic(unitLabels_[static_cast<size_t>(row)], this, OrderMoved(label, dx, 0),
                    LookupTextF("GAME_STORYFIELDUNIT_UNITNAME"), kAnotherOrderListWndId, GetTextColor('S'));
        unitLabels_[static_cast<size_t>(row)].SetText(
            FillTextArguments(LookupTextF("GAME_STORYFIELDUNIT_UNITNAME"), {TextArgument::Number(row + 1)}).c_str());
        leaderPictures_[static_cast<size_t>(row)] = OrderMoved(leader, dx, 0);
        for (int32_t slot = 0; slot < 3; ++slot) {
            // Icons are stored row by row: row 1, slot 2 is index 5. With the fallback steps of 96
            // and 28 it sits 96 + 56 = 152 to the right of the first icon.
            CUnitIcon& u = units_[static_cast<size_t>(3 * row + slot)];
            u.slot = 3 * row + slot;
            u.Create(vanta::kStyleVisible, OrderMoved(icon, dx + iconStep * slot, 0), this, kAnotherOrderUnitIconId + 3 * row + slot);
            u.SetSkin(kOrderUnitFrame);
            // The icons only display the order. Changing it goes through the unit setting window.
            u.SetDragEnabled(0);
        }
    }
    OrderButton(unit_, this, OrderPart(u"BTN_UNIT"), kAnotherOrderUnitId, {3832, 3835, 3833, 3834, 3836});
    OrderButton(ok_, this, OrderPart(u"BTN_OK"), kAnotherOrderOkId, {3436, 3439, 3437, 3438, 3440});
    OrderButton(exit_, this, OrderPart(u"BTN_EXIT"), kAnotherOrderExitId, {3441, 3444, 3442, 3443, 3445});
    OrderButton(help_, this, OrderPart(u"BTN_HELP"), kAnotherOrderHelpId, {3396, 3398, 3397, 3399, 3400});
    separators_ = {OrderPart(u"LINE_W_0"), OrderPart(u"LINE_W_1"), OrderPart(u"LINE_W_2")};
    separatorH_ = OrderPart(u"LINE_H");
    listFrame_ = OrderPart(u"BG_LIST");
    popupOpen_ = false;
    popupMember_ = -1;
    UpdateSelection();
    return CCtrlDialog::OnCreate();
}

// The OK button has two roles: in mode 1 it starts the group, in mode 2 it switches the player's
// ready state, and its images follow that state. In other modes the OK images stay as they were
// last set. okImage_ records the first image of the set in use.
void CAnotherOrderListWnd::SetButtonImages() {
    const int32_t mode = GetAnotherWorldTeam().captureMode;
    if (mode == 2) {
        OrderImages(captureButton_, {3910, 3913, 3911, 3912, 3914});
    } else {
        OrderImages(captureButton_, {3446, 3449, 3447, 3448, 3450});
    }
    if (mode == 1) {
        OrderImages(ok_, {3436, 3439, 3437, 3438, 3440});
        okImage_ = 3436;
    } else if (mode == 2) {
        const bool ready = AnotherGroupOwnReady();
        OrderImages(ok_, ready ? std::array<int32_t, 5>{3431, 3434, 3432, 3433, 3435}
                               : std::array<int32_t, 5>{3426, 3429, 3427, 3428, 3430});
        okImage_ = ready ? 3431 : 3426;
    }
}

// Brings the controls in line with the shared state. It can be called at any time, since it does
// nothing while the window isn't created. It also writes team.memberCount, so it is more than a
// display update.
void CAnotherOrderListWnd::UpdateSelection() {
    if (!IsCreated()) return;
    AnotherWorldTeam& team = GetAnotherWorldTeam();
    const GroupInfo& info = GetGroupInfo();
    const int32_t kind = Kind();
    const CaptureRecord* row = OrderCapture();
    if (row != nullptr) {
        const CaptureGroupRecord* category = CCaptureContainer::Instance().FindGroup(row->side, row->groupId);
        // When the capture's group isn't in the container, the name stored in the capture record
        // itself is shown.
        category_.SetText(category != nullptr ? category->groupName.c_str() : row->groupName.c_str());
        capture_.SetText(row->text5.c_str());
    } else {
        const std::u16string none = LookupTextF("GAME_ANOTHERORDERLISTWND_NOSELECT");
        category_.SetText(none.c_str());
        capture_.SetText(none.c_str());
    }
    // Members first: the all-ready rule counts the members shown.
    for (vanta::CStatic& s : members_) s.SetText(u"");
    if (kind == 1) {
        tagMember_.SetText(u"");
        // A group of kind 1 has no member list, so the count is fixed at 1.
        team.memberCount = 1;
    } else {
        int32_t shown = 0;
        for (const AnotherWorldMember& m : team.members) {
            if (m.charaId < 1) continue;
            // Empty slots are skipped and the names close up: members in slots 0, 2 and 5 appear
            // in rows 0, 1 and 2. A row number is therefore not a slot number, and OnMessage has
            // to map it back.
            members_[static_cast<size_t>(shown++)].SetText(m.name.c_str());
        }
        tagMember_.SetText(FillTextArguments(LookupTextF("GAME_ANOTHERORDERLISTWND_STC_TAGMEM"),
                                             {TextArgument::Number(shown), TextArgument::Number(info.groupByte)})
                               .c_str());
        team.memberCount = shown;
    }
    const int32_t mode = team.captureMode;
    // Without a capture the button is off in every mode. Only in mode 1, where it starts the
    // group, must everyone be ready as well; in mode 2 a capture is enough.
    ok_.EnableWindow(row != nullptr && (mode != 1 || AnotherGroupAllReady()) ? 1 : 0);
    const bool units = kind != 0;
    unit_.ShowWindow(units ? 1 : 0);
    for (vanta::CStatic& l : unitLabels_) l.ShowWindow(units ? 1 : 0);
    for (int32_t k = 0; k < kAnotherOrderUnits; ++k) {
        CUnitIcon& icon = units_[static_cast<size_t>(k)];
        icon.ShowWindow(units ? 1 : 0);
        if (!units) continue;
        const int32_t serial = team.unitOrder[static_cast<size_t>(k)];
        // A serial of 0, an item the manager no longer finds, or no capture all empty the icon, so
        // an old item never stays on display.
        const ItemRecord* item = row != nullptr && serial > 0 ? CItemManager::Instance().FindItem(serial) : nullptr;
        if (item != nullptr) {
            icon.SetItemId(serial, static_cast<int32_t>(item->ItemId), 0);
        } else {
            icon.SetItem(0, nullptr, 0);
        }
        // Kind 1 opens all the slots; kind 2 opens only the first row, slots 0 to 2. The skin is
        // chosen in this order: closed, then marked, then the normal frame. OrderSlotMarked is
        // reached only for open slots, which also guarantees that row isn't null there.
        const bool open = row != nullptr && (kind == 1 || k < 3);
        icon.EnableWindow(open ? 1 : 0);
        icon.SetSkin(!open ? kOrderUnitClosed : OrderSlotMarked(*row, kind, k) ? kOrderUnitMarked : kOrderUnitFrame);
    }
    // Once the player has reported ready, the units are locked until ready is taken back.
    unit_.EnableWindow(units && row != nullptr && !AnotherGroupOwnReady() ? 1 : 0);
    SetButtonImages();
}

int32_t CAnotherOrderListWnd::OnCommand(int32_t id) {
    AnotherWorldTeam& team = GetAnotherWorldTeam();
    switch (id) {
        case kAnotherOrderCaptureId:
            OpenAnotherCaptureWnd();
            CAncientArchInfoMng::Instance().another = 1;
            // Waits disabled only if the capture window did open, so a failed opening leaves this
            // one usable.
            if (IsAnotherCaptureWndOpen()) EnableWindow(0);
            return 1;
        case kAnotherOrderUnitId: {
            const CaptureRecord* row = OrderCapture();
            // The command counts as handled, but nothing opens while an event command is pending,
            // another window is busy or no capture is chosen.
            if (IsEventCommandWaiting() || GetBusyWindowState() != 0 || row == nullptr) return 1;
            OpenOrderUnitSetting(*row, Kind(), team.unitOrder);
            return 1;
        }
        case kAnotherOrderOkId: {
            if (AnotherGroupCurrentCapture() <= 0) return 1;
            if (team.captureMode == 1) {
                SendGroupStart();
            } else if (team.captureMode == 2) {
                // Sends the opposite of the current state: 0 when the player is ready, 1 when not.
                SendGroupState(0, AnotherGroupOwnReady() ? 0 : 1);
            }
            return 1;
        }
        case kAnotherOrderExitId:
            // Only the request goes out here; this handler doesn't close the window itself.
            SendGroupLeave();
            return 1;
        case kAnotherOrderHelpId:
            OpenBrowserWindow(LookupTextF("GAME_HELP_TITLE"), LookupTextF("GAME_OPEN_ANOTHERORDERHELPBTN_URL_GAMEHELP_JPN"),
                              OrderParseInt(LookupTextF("GAME_HELP_WIDTH")), OrderParseInt(LookupTextF("GAME_HELP_HEIGHT")),
                              -1, -1, 0);
            return 1;
        default: return CCtrlDialog::OnCommand(id);
    }
}

// The flag is cleared before the menus close, so a menu command arriving from then on fails the
// popupOpen_ test in OnMessage. popupMember_ keeps its old value, which counts only while the flag
// is set.
void CAnotherOrderListWnd::ClosePopup() {
    popupOpen_ = false;
    SetFocus();
    ClosePopupMenus();
}

// Handles the right button alone and passes every other message to the dialog. A right click
// closes any open menu first, and is consumed even when it hits no member. The menu exists only in
// mode 1.
int32_t CAnotherOrderListWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message != platform::WM_RBUTTONDOWN) return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    if (popupOpen_) ClosePopup();
    if (GetAnotherWorldTeam().captureMode != 1) return 1;
    // Starts at row 1: the first row carries the leader mark and can't be removed from the group.
    for (int32_t k = 1; k < kAnotherOrderMembers; ++k) {
        const vanta::CStatic& s = members_[static_cast<size_t>(k)];
        if (s.GetText() == nullptr || s.GetText()[0] == 0) continue;
        // The hit area is the row moved by 4 in both directions. The right and bottom edges are
        // excluded: a row from 10 to 110 accepts x from 14 to 113.
        const Rect r = OrderMoved(MemberRect(k), 4, 4);
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
        popupText_ = LookupTextF("GAME_ANOTHERORDERLISTWND_POPMENU%d", 0);
        // The menu item holds a pointer to the text, so the text is kept in a member that outlives
        // this call.
        popupItems_[0] = PopupMenuItem{popupText_.c_str(), 'R', kOrderMemberMenuValue};
        // The array is passed without a count, so this empty entry ends the list.
        popupItems_[1] = PopupMenuItem{};
        popupMember_ = k;
        popupOpen_ = true;
        // The click is relative to the window while the menu needs absolute coordinates, so the
        // window's origin is added.
        const Rect abs = GetAbsRect();
        ShowPopupMenuWithTarget(abs.left + x, abs.top + y, popupItems_.data(), this, &members_[static_cast<size_t>(k)],
                                kAnotherOrderMenuId, -1);
        return 1;
    }
    return 1;
}

// Takes the menu's answer and passes everything else to the dialog. Whatever was chosen, the popup
// is closed afterwards; only the one known menu value with a valid row sends a kick.
int32_t CAnotherOrderListWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kAnotherOrderMenuId && popupOpen_) {
        if (static_cast<int32_t>(static_cast<int64_t>(wParam)) == kOrderMemberMenuValue && popupMember_ > 0 &&
            popupMember_ < kAnotherOrderMembers) {
            // The popup's row is the member's place among the shown names.
            int32_t shown = 0;
            const AnotherWorldTeam& team = GetAnotherWorldTeam();
            for (int32_t k = 0; k < AnotherWorldTeam::kSlots; ++k) {
                const AnotherWorldMember& m = team.members[static_cast<size_t>(k)];
                if (m.charaId < 1) continue;
                // Counts occupied slots until the row is reached. With members in slots 0, 2 and
                // 5, row 2 skips slots 0 and 2 and stops at k = 5, so the request carries slot 5
                // and that member's id. If fewer members are left than the row needs, nothing is
                // sent.
                if (shown++ != popupMember_) continue;
                GetAnotherWorldTeam().orderListSelection = k;
                SendGroupKick(k, static_cast<int32_t>(m.charaId));
                break;
            }
        }
        ClosePopup();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// The dialog paints first and the marks go on top. Control rectangles are relative to the window,
// so each one is moved by the window's absolute origin before drawing.
void CAnotherOrderListWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    const int32_t kind = Kind();
    Rect c{};
    category_.GetRect(&c);
    vanta::DrawBevelRect(Rect{abs.left + c.left, abs.top + c.top - 2, abs.left + c.right, abs.top + c.bottom + 2}, 1.0f,
                         0xFFAF9687, 0xFFFFFFFF, 0xFFFFFFFF, 0);
    capture_.GetRect(&c);
    vanta::DrawBevelRect(Rect{abs.left + c.left, abs.top + c.top - 2, abs.left + c.right, abs.top + c.bottom + 2}, 1.0f,
                         0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0);
    if (kind != 1) {
        if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(2)) {
            const Rect f = OrderMoved(listFrame_, abs.left, abs.top);
            vanta::DrawFrameImages(this, f.left, f.top, f.right, f.bottom, *frames, 0xFFFFFFFF, false, 0);
        }
        const Rect first = OrderMoved(MemberRect(0), abs.left + 4, abs.top + 4);
        vanta::ImageRecord mark{};
        // The mark's width sets how far left of the first name it goes, with 10 as a stand-by when
        // the sprite isn't found. A name at 50 and a mark 16 wide put it at 50 - 16 - 4 = 30.
        const int32_t markWidth = vanta::LookupUiSpriteImage(kOrderLeaderMark, &mark) != 0 ? mark.width : 10;
        if (members_[0].GetText() != nullptr && members_[0].GetText()[0] != 0)
            DrawOrderSpriteAt(kOrderLeaderMark, first.left - markWidth - 4, first.top);
        const AnotherWorldTeam& team = GetAnotherWorldTeam();
        int32_t shown = 0;
        for (const AnotherWorldMember& m : team.members) {
            // Skips empty slots just as UpdateSelection does, so each mark lands beside the right
            // name, and stops at the number of rows.
            if (m.charaId < 1 || shown >= kAnotherOrderMembers) continue;
            const Rect r = OrderMoved(MemberRect(shown), abs.left, abs.top);
            // The first row shows the not-ready mark whatever its flag says.
            const bool ready = shown > 0 && (m.flags & AnotherWorldTeam::kReadyBit) != 0;
            DrawOrderSpriteAt(ready ? kOrderReady : kOrderNotReady, r.left + memberAddx_ + 2, r.top);
            ++shown;
        }
    }
    for (size_t k = 0; k < separators_.size(); ++k) {
        // Kind 0 leaves out the second line and kind 1 the first; other kinds draw all of them.
        if ((kind == 0 && k == 1) || (kind == 1 && k == 0)) continue;
        DrawOrderSprite(kOrderSeparatorW, OrderMoved(separators_[k], abs.left, abs.top));
    }
    if (kind != 1) DrawOrderSprite(kOrderSeparatorH, OrderMoved(separatorH_, abs.left, abs.top));
    if (kind != 0) {
        for (const Rect& r : leaderPictures_) DrawOrderSprite(kOrderRowLeader, OrderMoved(r, abs.left, abs.top));
    }
}

// The popup goes first, while the window can still take the focus. The tooltip control was given
// pointers to the member rows, so they are removed here; otherwise the next OnCreate would add
// them a second time. The capture selection and the group are cleared before the item windows
// refresh, so those see the state after the reset. The dialog's own closing comes last.
void CAnotherOrderListWnd::OnClose() {
    if (popupOpen_) ClosePopup();
    if (vanta::CToolTip* tips = GetDesktop() != nullptr ? GetDesktop()->ToolTip() : nullptr) {
        for (vanta::CStatic& s : members_) tips->DelTool(&s, 0);
    }
    GetAArchCaptureSelection().ClearSelection();
    ResetAnotherGroup();
    if (const auto& refresh = GetStoryFieldWindowHooks().refreshItemWindows) refresh();
    CCtrlDialog::OnClose();
}

// An open window is only brought to the front and refreshed. Otherwise it is created with a height
// that fits the group's kind: a base of 400 and an extra of 120 give 520. The group mode must
// therefore be set before this call, because UpdateSelection doesn't resize the window.
void OpenAnotherOrderListWnd() {
    CAnotherOrderListWnd& window = CAnotherOrderListWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        window.UpdateSelection();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    const LayoutBox base = GetLayoutBox(OrderLayout(), u"BASE");
    const int32_t height = base.cy + OrderExtraHeight(GetGroupInfo().mode);
    if (window.Create(LookupTextF("GAME_ANOTHERORDERLISTWND_TITLE").c_str(), kOrderListStyle, Rect{0, 0, base.cx, height},
                      desktop, kAnotherOrderListWndId) == 0) {
        return;
    }
    // Centred only after a successful creation, when the window has its final size.
    window.CenterWindow();
}

// Does nothing when the window isn't open, so it can be called without a check.
void CloseAnotherOrderListWnd() {
    CAnotherOrderListWnd& window = CAnotherOrderListWnd::Instance();
    if (window.IsCreated()) window.Destroy();
}

bool IsAnotherOrderListWndOpen() { return CAnotherOrderListWnd::Instance().IsCreated(); }

// For callers that changed the group or team state: the window doesn't watch that state, so its
// controls change only when UpdateSelection runs.
void RefreshAnotherOrderList() {
    if (IsAnotherOrderListWndOpen()) CAnotherOrderListWnd::Instance().UpdateSelection();
}
