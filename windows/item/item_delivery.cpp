/*
 * Lets the player gather item pieces for a delivery, shows the points they are worth and sends
 * their serials and counts to the server. ItemDeliveryLists works on copies of the item records:
 * Fill takes them from the item stores, and moves shift counts between the copies without touching
 * the stores. The icons pass drops and uses to the window, which changes the lists and then calls
 * ShowGrids to bring icons, bars and points up to date. OK goes through Decide, which ends in
 * sending, a warning first, or a refusal.
 */
#include "windows/item/item_delivery.h"

#include <algorithm>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/crafting_tables.h"
#include "game/castle_state.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/choice_window_parts.h"
#include "windows/item/quantity_dialog.h"

using vanta::Rect;

namespace {

constexpr int32_t kDeliveryLeftBarId = 8811, kDeliveryRightBarId = 8812;
constexpr int32_t kDeliveryOkId = 8813, kDeliveryCancelId = 8814, kDeliveryWarningId = 8817;
constexpr int32_t kDeliveryTabFirstId = 8820;
constexpr int32_t kDeliveryPitch = 36;
constexpr int32_t kDeliveryColumns = 5;
// Both grids start at y 51, so 6 rows of 36 end at 267 and 4 rows at 195, the bottoms of the
// fallback boxes of their bars.
constexpr int32_t kDeliveryLeftRows = 6, kDeliveryRightRows = 4;
constexpr int32_t kQuantityToDelivery = 23, kQuantityBack = 24;
constexpr int32_t kQuantityLimit = 999;
// Flags below 64 mean that no bit from 0x40 upwards is set.
constexpr uint32_t kInstanceFlagsBelow = 64;
constexpr uint32_t kDeliveryTextColour = 0xFF5A280F;
constexpr uint32_t kDeliveryStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
// Wheel areas in window coordinates. Right and bottom edges are exclusive, so x 215 and 216 belong
// to neither list.
constexpr Rect kDeliveryLeftArea{0, 43, 215, 280};
constexpr Rect kDeliveryRightArea{217, 16, 424, 199};

std::u16string DeliveryText(const char* key) { return LookupTextF("%s", key); }

Rect DeliveryBox(const char16_t* part, const Rect& fallback) { return ItemLayoutBox(u"UI_ITEMDELIVERY_WND", part, fallback); }

// A count of 0 or less stands for one piece; moves, badges, points and sending all rely on this
// same reading.
int32_t DeliveryPieces(const ItemRecord& r) { return std::max<int32_t>(r.Count, 1); }

std::vector<ItemRecord>::iterator DeliveryFindSerial(std::vector<ItemRecord>& list, uint32_t serial) {
    return std::find_if(list.begin(), list.end(), [serial](const ItemRecord& r) { return r.Serial == serial; });
}

// Moves count pieces of from's entry to the list to (all when count covers it).
bool DeliveryMovePieces(std::vector<ItemRecord>& from, std::vector<ItemRecord>& to, uint32_t serial, int32_t count) {
    auto it = DeliveryFindSerial(from, serial);
    // An unknown serial or a count below 1 leaves both lists as they were.
    if (it == from.end() || count < 1) return false;
    // Cutting the count to what is there lets callers pass INT32_MAX for the whole entry.
    const int32_t moved = std::min(count, DeliveryPieces(*it));
    // Copied before the erase below, which makes the iterator invalid.
    ItemRecord piece = *it;
    piece.Count = static_cast<int16_t>(moved);
    if (moved >= DeliveryPieces(*it)) {
        from.erase(it);
    } else {
        // Reached when fewer pieces move than the entry has, so at least one stays: moving 4 of 10
        // leaves 6 here and puts 4 in the other list.
        it->Count = static_cast<int16_t>(it->Count - moved);
    }
    // A serial has at most one entry per list after a move: pieces that follow earlier ones are
    // added to their count. A new entry goes to the end, so an item moved out whole and back can
    // change its place in the grid.
    auto there = DeliveryFindSerial(to, serial);
    if (there != to.end()) {
        there->Count = static_cast<int16_t>(there->Count + moved);
    } else {
        to.push_back(piece);
    }
    return true;
}

bool DeliveryAllowed(const ItemRecord& r) {
    const auto serial = static_cast<int32_t>(r.Serial);
    // An item needs a master record, no high flag bits, no part in the story units or in current
    // use, and a row in the delivery table, without which it would earn no points.
    return r.Master != nullptr && r.ItemFlags < kInstanceFlagsBelow && !StoryUnitState::ContainsUnit(serial) &&
           !IsMyPlayerInUseItem(serial) && CItemDeliveryContainer::Instance().Find(static_cast<int32_t>(r.ItemId));
}

bool DeliveryInside(const Rect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

// ---- the lists ----

void ItemDeliveryLists::Fill() {
    for (int32_t t = 0; t < kItemDeliveryTabs; ++t) {
        std::vector<ItemRecord>& list = sources_[static_cast<size_t>(t)];
        list.clear();
        // Tab 0 shows store kind 2, tab 1 kind 3 and so on; Back undoes the same offset of 2. The
        // list was cleared first, so a missing store gives an empty tab.
        const ItemStore* store = CItemManager::Instance().GetStoreByKind(t + 2);
        if (store == nullptr) continue;
        for (const ItemRecord& r : *store) {
            if (DeliveryAllowed(r)) list.push_back(r);
        }
    }
    // The source lists hold the full counts again, so keeping old delivery entries would count
    // their pieces twice.
    delivery_.clear();
}

const std::vector<ItemRecord>& ItemDeliveryLists::Source(int32_t tab) const {
    // Reading clamps a bad tab to the nearest valid one, so there is always a list to return,
    // while ToDelivery refuses such a tab.
    return sources_[static_cast<size_t>(std::clamp(tab, 0, kItemDeliveryTabs - 1))];
}

void ItemDeliveryLists::AddSource(int32_t tab, const ItemRecord& record) {
    sources_[static_cast<size_t>(std::clamp(tab, 0, kItemDeliveryTabs - 1))].push_back(record);
}

bool ItemDeliveryLists::ToDelivery(int32_t tab, uint32_t serial, int32_t count) {
    if (tab < 0 || tab >= kItemDeliveryTabs) return false;
    return DeliveryMovePieces(sources_[static_cast<size_t>(tab)], delivery_, serial, count);
}

bool ItemDeliveryLists::Back(uint32_t serial, int32_t count) {
    auto it = DeliveryFindSerial(delivery_, serial);
    if (it == delivery_.end()) return false;
    // The way back follows the record's Place and not the selected tab, so an item returns to its
    // own tab while another one is showing.
    const int32_t tab = static_cast<int32_t>(it->Place) - 2;
    if (tab < 0 || tab >= kItemDeliveryTabs) return false;  // entries of other stores stay
    return DeliveryMovePieces(delivery_, sources_[static_cast<size_t>(tab)], serial, count);
}

int32_t ItemDeliveryLists::Points() const {
    // Summed in 64 bits and clamped at the end, so large counts cannot overflow the int32_t
    // result. An item worth 300 points with 5 pieces adds 1500.
    int64_t sum = 0;
    for (const ItemRecord& r : delivery_) {
        const DeliveryPointRow* row = CItemDeliveryContainer::Instance().Find(static_cast<int32_t>(r.ItemId));
        if (row != nullptr) sum += static_cast<int64_t>(row->points) * DeliveryPieces(r);
    }
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
}

ItemDeliveryLists::Confirm ItemDeliveryLists::Decide(int32_t currentPoints) const {
    if (delivery_.empty()) return Confirm::kNothing;
    if (currentPoints == kMaterialPointsMax) return Confirm::kFull;
    // The sum is formed in 64 bits. Landing exactly on the maximum still sends without a warning;
    // one point more asks first.
    if (static_cast<int64_t>(currentPoints) + Points() <= kMaterialPointsMax) return Confirm::kSend;
    return Confirm::kWarn;
}

// ---- icons ----

void CItemDeliveryIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    // A serial of 0 marks an empty cell, which has nothing to move.
    if (target == nullptr || serial == 0) return;
    droppedOn = target->id;
    // All icons of a grid share one id, so the ids tell the grids apart but not the cells. A drop
    // within the same grid moves nothing.
    const bool toDelivery = id == kItemDeliveryLeftIconId && target->id == kItemDeliveryRightIconId;
    const bool back = id == kItemDeliveryRightIconId && target->id == kItemDeliveryLeftIconId;
    if (toDelivery || back) CItemDeliveryWnd::Instance().DragMove(static_cast<uint32_t>(serial), toDelivery);
}

// Moves the entire stack without asking for a quantity, unlike a drag.
void CItemDeliveryIcon::Use() {
    if (serial != 0) CItemDeliveryWnd::Instance().MoveWhole(static_cast<uint32_t>(serial), id == kItemDeliveryLeftIconId);
}

int32_t CBoxAnswerSink::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND) {
        // The low 16 bits of wParam carry the command id. The message counts as handled even when
        // no callback is set.
        if (answered) answered(static_cast<int32_t>(wParam & 0xFFFF));
        return 1;
    }
    return vanta::CCtrl::OnMessage(message, wParam, lParam, result);
}

// ---- the window ----

CItemDeliveryWnd& CItemDeliveryWnd::Instance() {
    static CItemDeliveryWnd window;
    return window;
}

int32_t CItemDeliveryWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    CdxTexFont* small = vanta::GetTexFont(1);
    const Rect tab = DeliveryBox(u"TAB", Rect{9, 24, 209, 44});
    for (int32_t t = 0; t < kItemDeliveryTabs; ++t) {
        CTextButton& b = tabs_[static_cast<size_t>(t)];
        // With the 200 pixel fallback box the tabs share the width evenly, rounded down, and each
        // button ends 2 pixels early to leave a gap.
        const int32_t w = tab.Width() / kItemDeliveryTabs;
        b.Create(vanta::kStyleVisible, Rect{tab.left + w * t, tab.top, tab.left + w * (t + 1) - 2, tab.bottom}, this,
                 kDeliveryTabFirstId + t);
        // Builds a one-character label, so the numbering works for up to nine tabs.
        const char16_t label[2] = {static_cast<char16_t>(u'1' + t), 0};
        b.SetText(label);
        if (small) b.SetFont(small);
        b.textAlign = CTextButton::kAlignCentre;
    }
    CreateOkCancelButtons(ok_, cancel_, this, DeliveryBox(u"OKBTN", Rect{240, 252, 320, 276}),
                          DeliveryBox(u"CANCELBTN", Rect{330, 252, 410, 276}), kDeliveryOkId, kDeliveryCancelId);
    left_bar_.Create(vanta::kStyleVisible, DeliveryBox(u"SCR_L", Rect{192, 51, 208, 267}), this, kDeliveryLeftBarId);
    left_bar_.page = kDeliveryLeftRows;
    left_bar_.SetRange(0, kDeliveryLeftRows);
    right_bar_.Create(vanta::kStyleVisible, DeliveryBox(u"SCR_R", Rect{407, 51, 423, 195}), this, kDeliveryRightBarId);
    right_bar_.page = kDeliveryRightRows;
    right_bar_.SetRange(0, kDeliveryRightRows);
    for (int32_t i = 0; i < kItemDeliveryLeftIcons; ++i) {
        // Cells run left to right, then down: icon 7 is column 2 of row 1, at x 81 and y 87.
        const int32_t x = 9 + kDeliveryPitch * (i % kDeliveryColumns), y = 51 + kDeliveryPitch * (i / kDeliveryColumns);
        left_[static_cast<size_t>(i)].Create(vanta::kStyleVisible, Rect{x, y, x + kDeliveryPitch, y + kDeliveryPitch}, this,
                                             kItemDeliveryLeftIconId);
        left_[static_cast<size_t>(i)].SetSkin(1082);
        left_[static_cast<size_t>(i)].RegisterToolTip();
    }
    for (int32_t i = 0; i < kItemDeliveryRightIcons; ++i) {
        const int32_t x = 224 + kDeliveryPitch * (i % kDeliveryColumns), y = 51 + kDeliveryPitch * (i / kDeliveryColumns);
        right_[static_cast<size_t>(i)].Create(vanta::kStyleVisible, Rect{x, y, x + kDeliveryPitch, y + kDeliveryPitch}, this,
                                              kItemDeliveryRightIconId);
        right_[static_cast<size_t>(i)].SetSkin(1082);
        right_[static_cast<size_t>(i)].RegisterToolTip();
    }
    title_.Create(vanta::kStyleVisible, DeliveryText("GAME_ITEM_DELIVERY_TITLE").c_str(), DeliveryBox(u"TITLE", Rect{226, 24, 416, 40}),
                  this, 16);
    pointsLabel_.Create(vanta::kStyleVisible, DeliveryText("GAME_ITEM_DELIVERY_MATERIALPOINT_STR").c_str(),
                        DeliveryBox(u"MATERIAL_STR", Rect{226, 208, 326, 224}), this, 16);
    points_.Create(vanta::kStyleVisible, u"", DeliveryBox(u"MATERIALPOINT", Rect{226, 226, 416, 242}), this, 16);
    for (vanta::CStatic* s : {&title_, &pointsLabel_, &points_}) {
        if (small) s->SetFont(small);
        s->textColour = kDeliveryTextColour;
    }
    // The message box reports to this sink later. The delivery goes out just for the id the
    // warning was opened with; another answer sends nothing.
    warning_.answered = [this](int32_t answer) {
        if (answer == kDeliveryWarningId) SendDelivery();
    };
    // Creating the window takes fresh copies and empties the delivery, so a selection does not
    // outlast a closed window.
    lists_.Fill();
    tab_ = 0;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    const int32_t result = CCtrlDialog::OnCreate();
    // ShowGrids returns at once while the window is not created, hence the call after the base
    // class has finished.
    ShowGrids();
    return result;
}

std::u16string CItemDeliveryWnd::PointsText() const {
    return FillTextArguments(DeliveryText("GAME_ITEM_DELIVERY_MATERIALPOINT"), {TextArgument::Number(lists_.Points())}, 255);
}

void CItemDeliveryWnd::ShowGrids() {
    if (!IsCreated()) return;
    const auto fill = [](auto& icons, const std::vector<ItemRecord>& list, int32_t firstRow) {
        // The bar counts rows, not items: position 2 makes item 10 the first one shown.
        const size_t first = static_cast<size_t>(std::max(firstRow, 0) * kDeliveryColumns);
        for (size_t i = 0; i < icons.size(); ++i) {
            CItemDeliveryIcon& icon = icons[i];
            if (first + i < list.size()) {
                const ItemRecord& r = list[first + i];
                icon.SetItem(static_cast<int32_t>(r.Serial), r.Master, static_cast<int32_t>(r.Value1));
                icon.badgeValue = DeliveryPieces(r);
            } else {
                // Cells past the end must be cleared, or they would keep the serial of an item
                // that has moved away and still react to drops.
                icon.SetItem(0, nullptr, 0);
                icon.badgeValue = 0;
            }
        }
    };
    const std::vector<ItemRecord>& source = lists_.Source(tab_);
    // Rounds up to whole rows: 11 items give 15 / 5 = 3 rows, none gives 0. The ranges are set
    // before the positions are read, so the grids follow what the bars hold afterwards.
    left_bar_.SetRange(0, (static_cast<int32_t>(source.size()) + kDeliveryColumns - 1) / kDeliveryColumns);
    right_bar_.SetRange(0, (static_cast<int32_t>(lists_.Delivery().size()) + kDeliveryColumns - 1) / kDeliveryColumns);
    fill(left_, source, left_bar_.position);
    fill(right_, lists_.Delivery(), right_bar_.position);
    for (int32_t t = 0; t < kItemDeliveryTabs; ++t) {
        tabs_[static_cast<size_t>(t)].textColour = t == tab_ ? 0xFFFFFFFF : kDeliveryTextColour;
    }
    points_.SetText(PointsText().c_str());
    // Remembering the drawn positions lets Update redraw when a bar has moved and not in each
    // frame.
    lastLeft_ = left_bar_.position;
    lastRight_ = right_bar_.position;
}

void CItemDeliveryWnd::MoveWhole(uint32_t serial, bool toDelivery) {
    if (toDelivery) {
        lists_.ToDelivery(tab_, serial, INT32_MAX);
    } else {
        lists_.Back(serial, INT32_MAX);
    }
    ShowGrids();
}

void CItemDeliveryWnd::DragMove(uint32_t serial, bool toDelivery) {
    const std::vector<ItemRecord>& list = toDelivery ? lists_.Source(tab_) : lists_.Delivery();
    const auto it = std::find_if(list.begin(), list.end(), [serial](const ItemRecord& r) { return r.Serial == serial; });
    if (it == list.end()) return;
    // A single piece leaves nothing to ask, so it moves at once.
    if (it->Count < 2) {
        MoveWhole(serial, toDelivery);
        return;
    }
    // Nothing moves yet: the dialog gets the direction as one of two codes, and the lists change
    // when MoveCount is called.
    OpenMoveItem(serial, it->Master, it->Count, toDelivery ? kQuantityToDelivery : kQuantityBack, kQuantityLimit,
                 static_cast<int32_t>(it->Value1));
}

void CItemDeliveryWnd::MoveCount(int32_t count, uint32_t serial, int32_t direction) {
    // Direction 0 means into the delivery, any other value back. The source is the tab selected at
    // this moment; a serial that is not on it moves nothing.
    if (direction == 0) {
        lists_.ToDelivery(tab_, serial, count);
    } else {
        lists_.Back(serial, count);
    }
    ShowGrids();
}

void CItemDeliveryWnd::SelectTab(int32_t tab) {
    if (tab < 0 || tab >= kItemDeliveryTabs) return;
    tab_ = tab;
    // The new tab can be shorter, so the left grid starts at its top; the delivery side keeps its
    // position.
    left_bar_.SetPos(0);
    ShowGrids();
}

void CItemDeliveryWnd::SendDelivery() {
    std::vector<uint32_t> serials;
    std::vector<uint16_t> counts;
    // The two arrays run in parallel: the count at an index belongs to the serial at the same
    // index. The clamp keeps each count within uint16_t.
    for (const ItemRecord& r : lists_.Delivery()) {
        serials.push_back(r.Serial);
        counts.push_back(static_cast<uint16_t>(std::clamp(DeliveryPieces(r), 1, 0xFFFF)));
    }
    // The sender refuses more than 100 entries and sends nothing.
    SendItemDelivery(serials.data(), static_cast<int32_t>(serials.size()), counts.data(),
                     static_cast<int32_t>(counts.size()));
}

void CItemDeliveryWnd::Confirm() {
    // The player's points are read when OK is pressed, so the decision uses the current total.
    switch (lists_.Decide(GetFCastleInfo().materialPoints)) {
        case ItemDeliveryLists::Confirm::kNothing: return;
        case ItemDeliveryLists::Confirm::kFull:
            ShowMsgBox(nullptr, DeliveryText("GAME_ITEM_DELIVERY_FULLPOINTERRMSG").c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
            return;
        case ItemDeliveryLists::Confirm::kSend: SendDelivery(); return;
        case ItemDeliveryLists::Confirm::kWarn: {
            const std::u16string text =
                FillTextArguments(DeliveryText("GAME_ITEM_DELIVERY_WARNING"), {TextArgument::Number(kMaterialPointsMax)}, 255);
            // The box returns before the player answers. SendDelivery runs from the sink and sends
            // the lists as they stand by then.
            ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &warning_, kDeliveryWarningId);
            return;
        }
    }
}

int32_t CItemDeliveryWnd::OnCommand(int32_t command) {
    switch (command) {
        case kDeliveryOkId: Confirm(); return 1;
        case kDeliveryCancelId: CloseItemDeliveryWnd(); return 1;
        default: break;
    }
    // Tab ids are consecutive from 8820, so command 8821 selects tab 1.
    if (command >= kDeliveryTabFirstId && command < kDeliveryTabFirstId + kItemDeliveryTabs) {
        SelectTab(command - kDeliveryTabFirstId);
        return 1;
    }
    return 0;
}

int32_t CItemDeliveryWnd::Update() {
    // The bars are polled: a position that differs from the last drawn one triggers the redraw.
    if (IsVisible() && (left_bar_.position != lastLeft_ || right_bar_.position != lastRight_)) ShowGrids();
    return CCtrlDialog::Update();
}

int32_t CItemDeliveryWnd::OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t y) {
    if (!IsVisible() || vanta::CCtrlBase::GetActiveWindow() != this) return 1;
    const Rect abs = GetAbsRect();
    // The areas are relative to the window, so its absolute corner is taken off first.
    const int32_t cx = x - abs.left, cy = y - abs.top;
    // One wheel notch is 120, and turning down gives a negative delta: -240 scrolls 2 rows
    // further. The integer division drops anything smaller than a notch.
    const int32_t rows = delta / -120;
    if (DeliveryInside(kDeliveryLeftArea, cx, cy)) left_bar_.SetPos(left_bar_.position + rows);
    if (DeliveryInside(kDeliveryRightArea, cx, cy)) right_bar_.SetPos(right_bar_.position + rows);
    ShowGrids();
    return 1;
}

void CItemDeliveryWnd::DrawAlt() {
    // The base class draws first so that the panels and frames lie on top of it. An image that
    // cannot be loaded is left out.
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    vanta::ImageRecord image{};
    if (vanta::GetImage(1079, &image) && image.texture != nullptr) {
        vanta::DrawImageStretched(image, abs.left + 216, abs.top + 16, abs.left + 216 + image.width, abs.bottom, 1.0f,
                                  0xFFFFFFFF);
    }
    if (vanta::GetImage(1078, &image) && image.texture != nullptr) {
        vanta::DrawImageStretched(image, abs.left + 217, abs.top + 200, abs.right, abs.top + 200 + image.height, 1.0f,
                                  0xFFFFFFFF);
    }
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(1)) {
        for (const vanta::CStatic* s : {&title_, &points_}) {
            // The frame reaches 3 pixels past the text box at the sides and 2 above and below.
            vanta::DrawPanelFrame(abs.left + s->rect.left - 3, abs.top + s->rect.top - 2, abs.left + s->rect.right + 3,
                                  abs.top + s->rect.bottom + 2, *set, false, 0xFFFFFFFF);
        }
    }
}

void CItemDeliveryWnd::OnClose() {
    // The server hears of the closing before the base class runs its own.
    SendItemDeliveryClose();
    CCtrlDialog::OnClose();
}

void CItemDeliveryWnd::OnCancel() { CloseItemDeliveryWnd(); }

void OpenItemDeliveryWnd() {
    CItemDeliveryWnd& w = CItemDeliveryWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_ITEMDELIVERY_WND"), u"BASE");
    // A layout without a positive width or height falls back to 430 by 290, each side on its own.
    const int32_t cx = base.cx > 0 ? base.cx : 430, cy = base.cy > 0 ? base.cy : 290;
    if (!w.Create(DeliveryText("GAME_ITEM_DELIVERY_WNDCAPTION").c_str(), kDeliveryStyle, Rect{base.px, base.py, base.px + cx, base.py + cy},
                  desktop, kItemDeliveryWndId)) {
        return;
    }
    w.CenterWindow();
}

void CloseItemDeliveryWnd() {
    CItemDeliveryWnd& w = CItemDeliveryWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsItemDeliveryWndOpen() { return CItemDeliveryWnd::Instance().IsCreated(); }
