/*
 * Collects another character's items into two lists and lays them out as read-only icons. An
 * answer passes through Accept, then the name and AddItem, and Open creates the window if needed
 * and calls Refresh. Refresh turns the records into icon views, sets skins and sizes, and hands
 * the second list to FillParts for the DEM places. The icons refer back to records held in the
 * lists, so the places must be laid again after the lists change. Draw also ends the one-second
 * lock that follows a complete answer.
 */
#include "windows/status/chara_equip_info.h"

#include <utility>

#include "services/window_registry.h"
#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

namespace {

constexpr uint32_t kInfoWindowStyle = 0x12C00000;
constexpr int32_t kInfoIconSide = 36;
constexpr int32_t kDemShiftLeft = 35;
constexpr int32_t kLockMs = 1000;
constexpr size_t kTitleChars = 255;
constexpr int32_t kCaptionWidth = 165;
constexpr const char* kInfoSection = "CharaEquipInfoWin";
constexpr int32_t kInfoDividerImage = 1079;
constexpr int32_t kInfoDividerX = 130;

// The places sit 25 pixels further right than in the own equipment window.
constexpr int32_t kInfoPlaceShift = 25;

WindowParamId InfoLayoutId() { return WindowParamDoc::FindWindowId(u"UI_CHARAEQUIPINFO_WND"); }

}  // namespace

// ---- the icon ----

void CEquipInfoIcon::Show(const EquipIconView& shown, const ItemRecord* record) {
    view = shown;
    SetItem(shown.serial, shown.master, 0);
    recordOverride = record;
    badgeValue = shown.count;
    halfTint = shown.mirrorOf != -1 ? 1 : 0;
    SetDragEnabled(0);
}

// The left press is swallowed here so the base class never sees it and cannot start a drag. A
// right press on an empty place falls through to the base class.
int32_t CEquipInfoIcon::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN) return 1;  // no dragging here
    if (message == platform::WM_RBUTTONDOWN && master != nullptr) {
        const ItemRecord* record = Record();
        const vanta::Point at = ControlPointOnScreen(*this, x, y);
        OpenItemInformation(at.x, at.y, master, serial, record, 0, 0, 1);
        return 1;
    }
    return CItemIcon::OnMouse(message, x, y, wParam, lParam);
}

int32_t CEquipInfoIcon::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (master == nullptr) {
        if (request == nullptr) return 0;
        // An empty place shows its name, numbered from zero within its own group: place 8 asks for
        // GAME_EQUIP_PLACE_2, part place 12 for GAME_DEMEQUIP_PLACE_2. The two ranges overlap, so
        // partIcon has to choose the group.
        return AnswerToolTip(request, partIcon ? LookupTextF("GAME_DEMEQUIP_PLACE_%d", place - kDemPartFirstPlace)
                                               : LookupTextF("GAME_EQUIP_PLACE_%d", place - kEquipFirstPlace));
    }
    return CItemIcon::GetToolTip(key, request, extra);
}

// ---- the record ----

CCharaEquipInfoWnd& CCharaEquipInfoWnd::Instance() {
    static CCharaEquipInfoWnd window;
    return window;
}

CCharaEquipInfoWnd::~CCharaEquipInfoWnd() {
    if (IsCreated()) DestroyCtrl();
}

void CCharaEquipInfoWnd::Reset() {
    // Closing comes first because OnClose stamps readyTick_ with the current time; the zero below
    // would be overwritten if the order were reversed.
    Close();
    accepted_ = false;
    dem_ = false;
    ready_ = false;
    readyTick_ = 0;
    name_.clear();
    lists_[0].clear();
    lists_[1].clear();
}

// Leaves accepted_ as it is, unlike Reset, and starts the tick at the current time instead of
// zero.
void CCharaEquipInfoWnd::ClearRecord() {
    dem_ = false;
    ready_ = false;
    readyTick_ = platform::TimeGetTime();
    name_.clear();
    lists_[0].clear();
    lists_[1].clear();
}

void CCharaEquipInfoWnd::Accept(bool dem) {
    // The clearing also resets dem_, so the race must be stored after it.
    ClearRecord();
    accepted_ = true;
    dem_ = dem;
}

bool CCharaEquipInfoWnd::AddItem(int32_t list, const ItemRecord& item) {
    // List 1 holds the DEM parts; any other number goes to list 0. Each list has its own limit of
    // 32.
    std::vector<ItemRecord>& items = lists_[list == 1 ? 1 : 0];
    if (items.size() >= kListMax) return false;
    items.push_back(item);
    // The master is looked up again for the stored copy, replacing whatever the passed record
    // carried. A part whose master is not found is later skipped by FillParts.
    items.back().Master = CItemContainer::Instance().Find(static_cast<int32_t>(item.ItemId));
    return true;
}

// Searches list 0 before list 1 and returns the first match. The pointer leads into the list's own
// storage and holds only until that list is changed or cleared.
const ItemRecord* CCharaEquipInfoWnd::FindItem(uint32_t serial) const {
    for (const std::vector<ItemRecord>& list : lists_) {
        for (const ItemRecord& r : list) {
            if (r.Serial == serial) return &r;
        }
    }
    return nullptr;
}

void CCharaEquipInfoWnd::RefreshPartner() {
    if (IsCreated()) Refresh();
}

// ---- the window ----

int32_t CCharaEquipInfoWnd::OnCreate() {
    for (int32_t k = 0; k < kEquipIconCount; ++k) {
        CEquipInfoIcon& icon = places_[static_cast<size_t>(k)];
        const auto& at = kEquipPlaceCorners[static_cast<size_t>(k)];
        const int32_t x = at[0] + kInfoPlaceShift;
        icon.Create(vanta::kStyleVisible, Rect{x, at[1], x + kInfoIconSide, at[1] + kInfoIconSide}, this,
                    kEquipmentIconId);
        icon.place = kEquipFirstPlace + k;
        icon.skins = EquipDefaultSkins(k);
        icon.SetSkin(icon.skins.a);
        icon.Show(EquipIconView{}, nullptr);
    }
    // The parts are created without the visible style and disabled. FillParts switches them on
    // when the record belongs to a DEM player.
    for (int32_t k : {0, 3, 1, 2, 4, 5}) {
        CEquipInfoIcon& icon = parts_[static_cast<size_t>(k)];
        const auto& at = kInspectedDemPartCorners[static_cast<size_t>(k)];
        const DemPartIconRow& row = kDemPartIcons[static_cast<size_t>(k)];
        icon.Create(0, Rect{at[0], at[1], at[0] + kInfoIconSide, at[1] + kInfoIconSide}, this, row.controlId);
        icon.place = kDemPartFirstPlace + k;
        icon.partIcon = true;
        icon.skins = EquipIconSkins{row.skinA, row.skinB, -1, -1};
        icon.SetSkin(row.skinA);
        icon.Show(EquipIconView{}, nullptr);
        icon.EnableWindow(0);
    }
    vanta::LookupUiSpriteImage(kInfoDividerImage, &divider_);
    return CCtrlDialog::OnCreate();
}

void CCharaEquipInfoWnd::Refresh() {
    if (!IsCreated()) return;
    const LayoutBox base = GetLayoutBox(InfoLayoutId(), u"BASE");
    // Preset with the normal width as the fallback for the DEM width.
    int32_t demWidth = base.cx;
    GetWindowParamInt(&demWidth, InfoLayoutId(), u"BASE/CODE[@KEY='demX']");
    title_ = FillTextArguments(LookupTextF("GAME_CHARAEQUIPINFO_TITLE"), {TextArgument::Text(name_.c_str())}, kTitleChars);
    CdxTexFont* captionFont = vanta::GetTexFont(0);
    // Tries the fonts in the order 3, 2, 1 and takes the first in which the title is narrower than
    // 165 pixels. When none fits, font 0 stays chosen.
    for (int32_t slot : {3, 2, 1}) {
        CdxTexFont* font = vanta::GetTexFont(slot);
        if (font != nullptr && font->GetTextExtent(title_.c_str()).cx < kCaptionWidth) {
            captionFont = font;
            break;
        }
    }
    if (captionFont != nullptr) SetCaptionFont(captionFont);
    SetText(title_.c_str());
    // For a DEM player the places move left to make room for the parts. A corner at x 100 lands at
    // 125 normally and at 100 + 25 - 35 = 90 here.
    const int32_t shift = dem_ ? kDemShiftLeft : 0;
    for (int32_t k = 0; k < kEquipIconCount; ++k) {
        const auto& at = kEquipPlaceCorners[static_cast<size_t>(k)];
        places_[static_cast<size_t>(k)].SetWindowPos(0, at[0] + kInfoPlaceShift - shift, at[1], 0, 0, vanta::kMoveOnly);
    }
    SetWindowPos(0, 0, 0, dem_ ? demWidth : base.cx, base.cy, vanta::kSizeOnly);
    // These two places are filled below like the others but stay hidden and disabled, so they
    // neither show nor take clicks.
    for (int32_t hidden : {1, 3}) {
        places_[static_cast<size_t>(hidden)].ShowWindow(0);
        places_[static_cast<size_t>(hidden)].EnableWindow(0);
    }
    std::vector<InspectedEquipItem> records;
    for (const ItemRecord& r : lists_[0]) {
        records.push_back(InspectedEquipItem{
            r.Place, EquipPlaceItem{static_cast<int32_t>(r.Serial), static_cast<int32_t>(r.ItemId), r.Count, r.Master}});
    }
    std::array<EquipIconView, kEquipIconCount> views{};
    const int32_t lastKind = LayInspectedEquipIcons(views, records);
    const std::array<EquipIconSkins, 2> hands = InspectedHandSkins(lastKind);
    // The last two skins depend on the kind returned by the layout step, so they are set before
    // the loop below applies each icon's skin.
    places_[8].skins = hands[0];
    places_[9].skins = hands[1];
    for (int32_t k = 0; k < kEquipIconCount; ++k) {
        CEquipInfoIcon& icon = places_[static_cast<size_t>(k)];
        const EquipIconView& v = views[static_cast<size_t>(k)];
        // The serial was cast to signed for the view; casting it back restores the same bits, so
        // large serials are still found.
        icon.Show(v, v.Empty() ? nullptr : FindItem(static_cast<uint32_t>(v.serial)));
        icon.SetSkin(icon.skins.a);
    }
    FillParts();
}

void CCharaEquipInfoWnd::FillParts() {
    // Visibility follows the current record each time, since the same window may show a DEM player
    // and then another one.
    for (CEquipInfoIcon& icon : parts_) {
        icon.EnableWindow(dem_ ? 1 : 0);
        icon.ShowWindow(dem_ ? 1 : 0);
    }
    // The part records by their place byte; each part counts one.
    std::array<EquipPlaceItem, kDemPartSlotCount> slots{};
    for (const ItemRecord& r : lists_[1]) {
        // A place byte that belongs to no part, or an item without a master, is left out. If two
        // records name the same place, the later one wins.
        const int32_t slot = DemPartSlotIndex(r.Place);
        if (slot < 0 || r.Master == nullptr) continue;
        slots[static_cast<size_t>(slot)] =
            EquipPlaceItem{static_cast<int32_t>(r.Serial), static_cast<int32_t>(r.ItemId), 1, r.Master};
    }
    std::array<EquipIconView, kDemPartIconCount> views{};
    LayDemPartIcons(views, slots, -1);
    for (int32_t k = 0; k < kDemPartIconCount; ++k) {
        CEquipInfoIcon& icon = parts_[static_cast<size_t>(k)];
        const EquipIconView& v = views[static_cast<size_t>(k)];
        icon.Show(v, v.Empty() ? nullptr : FindItem(static_cast<uint32_t>(v.serial)));
        icon.SetSkin(icon.skins.a);
    }
}

void CCharaEquipInfoWnd::Draw() {
    CCtrlDialog::Draw();
    if (dem_ && divider_.width > 0) {
        const Rect abs = GetAbsRect();
        vanta::DrawImageStretched(divider_, abs.left + kInfoDividerX, abs.top + 16, abs.left + kInfoDividerX + divider_.width,
                                  abs.top + Height() - 1, 1.0f, 0xFFFFFFFF);
    }
    // The lock is released from drawing, so it needs the window on screen; OnClose clears it
    // otherwise. The unsigned subtraction survives the tick counter's wrap: from 0xFFFFFF00 to
    // 0x000002F0 is 1008 ms, which is over the limit.
    if (ready_ && platform::TimeGetTime() - readyTick_ > static_cast<uint32_t>(kLockMs)) {
        ready_ = false;
        readyTick_ = platform::TimeGetTime();
    }
}

void CCharaEquipInfoWnd::OnClose() {
    // Position is read while the window still exists, then kept in the members for the next Open
    // and in the settings for the next run.
    Rect r;
    GetRect(&r);
    px = r.left;
    py = r.top;
    WriteSettingInt(kInfoSection, "px", px);
    WriteSettingInt(kInfoSection, "py", py);
    ready_ = false;
    readyTick_ = platform::TimeGetTime();
    CCtrlDialog::OnClose();
}

void CCharaEquipInfoWnd::Open() {
    if (!IsCreated()) {
        const LayoutBox base = GetLayoutBox(InfoLayoutId(), u"BASE");
        // The settings are read once per run; afterwards the members are the current position.
        if (!positionRead) {
            px = ReadSettingInt(kInfoSection, "px", -1);
            py = ReadSettingInt(kInfoSection, "py", -1);
            positionRead = true;
        }
        const int32_t x = px == -1 ? 0 : px;
        const int32_t y = py == -1 ? 0 : py;
        Create(u"", kInfoWindowStyle, Rect{x, y, x + base.cx, y + base.cy}, vanta::CCtrlBase::GetDesktop(),
               kCharaEquipInfoWndId);
        // An x of -1 stands for no saved position. The window is then created at x 0 and centred
        // afterwards, because centring needs a created window.
        if (IsCreated() && px == -1) CenterWindow();
    }
    // Runs for an already open window too, so a second answer replaces the character shown.
    Refresh();
    if (IsCreated()) Activate();
}

void CCharaEquipInfoWnd::Close() {
    if (IsCreated()) Destroy();
}

void OpenCharaEquipInfoWnd() { CCharaEquipInfoWnd::Instance().Open(); }
void CloseCharaEquipInfoWnd() { CCharaEquipInfoWnd::Instance().Close(); }

void ResetCharaEquipInfoWndPos() {
    CCharaEquipInfoWnd& window = CCharaEquipInfoWnd::Instance();
    if (window.IsCreated()) {
        window.CenterWindow();
        return;
    }
    // A closed window is only marked for centring. Setting positionRead keeps the next Open from
    // reading the old place back out of the settings.
    window.px = -1;
    window.py = -1;
    window.positionRead = true;
}

void RegisterCharaEquipInfoWnd() {
    GameWindowEntry entry;
    entry.name = "CharaEquipInfoWnd";
    entry.close = CloseCharaEquipInfoWnd;
    entry.isOpen = [] { return CCharaEquipInfoWnd::Instance().IsOpen(); };
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 101;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("ResetCharaEquipInfoWndPosition", ResetCharaEquipInfoWndPos);
}
