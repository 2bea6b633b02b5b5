/*
 * Transforms a base item into another one, following the rows of a transform table. Starting
 * stores the base in a shared state and counts its candidates: a lone one is taken directly,
 * otherwise the player picks a kind or a list entry first. A chosen row of the single kind is sent
 * at once with the base serial alone, while a multi row opens the material window, which sends
 * when its slots are complete. The base must be set before counting, and counting must come before
 * listing, because the list reads flags that the count leaves behind.
 */
#include "windows/item/item_transform.h"

#include <algorithm>

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/choice_window_parts.h"
#include "windows/item/item_choice_list.h"
#include "windows/item/item_info.h"

using vanta::Rect;

namespace {

constexpr const char16_t* kItemTransLayout = u"UI_ITEMTRANSWND";
constexpr const char16_t* kItemTransListLayout = u"UI_REINFORCE_LIST";
constexpr const char16_t* kTransSelectLayout = u"UI_CHOICE";
constexpr uint32_t kItemTransRowColour = 0xFF86411F;
constexpr uint32_t kItemTransCaptionColour = 0xFFC0C0C0;
// Either bit is enough to refuse an item as material; together they make the mask 0xC0.
constexpr uint32_t kItemTransFlaggedBits = 0x40 | 0x80;
constexpr uint32_t kItemTransStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr int32_t kItemTransSkin = 1082, kItemTransBarSkin = 97;
constexpr int32_t kTransSelectHeight = 100;
constexpr int32_t kTransSelectRows = 3;
constexpr int32_t kItemTransButtonWidth = 56;
constexpr int32_t kItemTransLogSpeaker = 0;
// The list style bit that keeps the selection drawn without focus.
constexpr uint32_t kItemTransListStyleBit = 0x100;
constexpr int32_t kItemTransCloseOrder = window_order::kItemDetail + 1;

std::u16string ItemTransText(const char* key) { return LookupTextF("%s", key); }

void ItemTransLog(const char* key) { AddLogMessage(kItemTransLogSpeaker, ItemTransText(key).c_str()); }

Rect ItemTransBox(const char16_t* part, const Rect& fallback) { return ItemLayoutBox(kItemTransLayout, part, fallback); }

int32_t ItemTransParam(const char16_t* layout, const char16_t* path, int32_t fallback) {
    int32_t value = 0;
    // The fallback applies only when the lookup fails; a value of 0 that was found is kept.
    return GetWindowParamInt(&value, WindowParamDoc::FindWindowId(layout), path) ? value : fallback;
}

bool ItemTransHasMaster(int32_t itemId) {
    const ItemMasterRecord* m = itemId > 0 ? CItemContainer::Instance().Find(itemId) : nullptr;
    // The container's default record stands for an unknown item, so it counts as missing just like
    // null.
    return m != nullptr && m != &CItemContainer::DefaultRecord();
}

// Takes five consecutive images from first on. With 857, SetImages gets 857, 859 and 858, and the
// focus and disabled images are 860 and 861, so the next button's set can start at 862.
void ItemTransButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id, int32_t first,
                     bool visible = true) {
    b.Create((visible ? vanta::kStyleVisible : 0) | vanta::kStyleTabStop, r, parent, id);
    b.SetImages(first, first + 2, first + 1);
    b.SetFocusAndDisabledImages(first + 3, first + 4);
}

// Creates a centred window of the given size on the desktop.
bool ItemTransCreate(CCtrlDialog& w, const char* titleKey, int32_t id, const Rect& size) {
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return false;
    if (!w.Create(ItemTransText(titleKey).c_str(), kItemTransStyle, size, desktop, id)) return false;
    w.CenterWindow();
    w.Activate();
    return true;
}

void ItemTransRefreshDetail() {
    if (IsItemInfoOpen()) CItemInfo::Instance().Refresh();
}

}  // namespace

// ---- the state ----

ItemTransState& ItemTransState::Instance() {
    static ItemTransState state;
    return state;
}

void ItemTransState::SetBase(int32_t itemId, int32_t serial) {
    baseItemId_ = itemId;
    baseSerial_ = serial;
}

const TransformEntry* ItemTransState::Row(int32_t transformId) const {
    return CItemTransContainer::Instance().Find(transformId);
}

// Reads the container at each call, so the result follows the current base. A candidate's row may
// still be missing, which is why the callers check Row for null.
std::vector<ItemTransCandidate> ItemTransState::Candidates() const {
    std::vector<ItemTransCandidate> list;
    for (const auto& [index, pair] : CItemTransContainer::Instance().ListByLevelValue(baseItemId_)) {
        (void)index;
        list.push_back(ItemTransCandidate{pair.first, pair.second});
    }
    return list;
}

// Returns the result item when exactly one candidate fits the kind, and -1 for none or several.
// The three flags tell these cases apart: two single rows and one multi row under kAll give -1
// with bothKinds and severalSingle set and severalMulti clear. With no candidate all three stay
// false.
int32_t ItemTransState::CountCandidates(ItemTransKind kind) {
    bothKinds = severalSingle = severalMulti = false;
    int32_t single = 0, multi = 0, last = -1;
    for (const ItemTransCandidate& c : Candidates()) {
        const TransformEntry* row = Row(c.transformId);
        if (row == nullptr) continue;
        // Only the value 1 means multi; any other value counts as single.
        const bool isMulti = row->multiLevel == 1;
        if (kind == ItemTransKind::kSingle && isMulti) continue;
        if (kind == ItemTransKind::kMulti && !isMulti) continue;
        ++(isMulti ? multi : single);
        last = c.resultItemId;
    }
    if (single + multi == 1) return last;
    bothKinds = single > 0 && multi > 0;
    severalSingle = single > 1;
    severalMulti = multi > 1;
    return -1;
}

// Copies the row, so the choice does not depend on the container's entry afterwards. When the row
// is missing, the earlier choice stays as it was.
bool ItemTransState::ChooseCandidate(const ItemTransCandidate& candidate) {
    const TransformEntry* row = Row(candidate.transformId);
    if (row == nullptr) return false;
    chosen_ = *row;
    chosenSet_ = true;
    chosenResult_ = candidate.resultItemId;
    return true;
}

bool ItemTransState::Choose(int32_t resultItemId) {
    for (const ItemTransCandidate& c : Candidates()) {
        // Matches on the result item alone; if two candidates give the same result, the first one
        // is taken.
        if (c.resultItemId == resultItemId) return ChooseCandidate(c);
    }
    return false;
}

std::vector<ItemTransCandidate> ItemTransState::ListedCandidates() const {
    std::vector<ItemTransCandidate> listed;
    for (const ItemTransCandidate& c : Candidates()) {
        const TransformEntry* row = Row(c.transformId);
        if (row == nullptr) continue;
        const bool isMulti = row->multiLevel == 1;
        // A kind is listed only if the last CountCandidates found several of it. Run that first,
        // or the flags describe an older count.
        if ((isMulti && severalMulti) || (!isMulti && severalSingle)) listed.push_back(c);
    }
    return listed;
}

// ---- the slots ----

void ItemTransSlots::Setup(const TransformEntry& row, int32_t baseItemId, int32_t baseSerial,
                           const std::function<bool(int32_t)>& hasMaster) {
    // A slot's state is -1 when its item has no master record, 0 when it waits for a material, and
    // otherwise the serial placed in it. A row listing items 100, 100 and 200, with base item 100
    // of serial 7, starts as 7, 0, 0, and slots without a known item get -1. An empty hasMaster
    // makes every slot -1.
    bool basePlaced = false;
    for (size_t k = 0; k < kItemTransSlots; ++k) {
        rowItem_[k] = row.levels[k].levelValue;
        placed_[k] = 0;
        state_[k] = hasMaster && hasMaster(rowItem_[k]) ? 0 : -1;
        // One base item fills one slot, also when the row lists it twice.
        if (!basePlaced && rowItem_[k] == baseItemId && state_[k] == 0) {
            state_[k] = baseSerial;
            placed_[k] = baseItemId;
            basePlaced = true;
        }
    }
}

bool ItemTransSlots::Add(int32_t serial, int32_t itemId) {
    for (size_t k = 0; k < kItemTransSlots; ++k) {
        // The first unfilled slot that wants this item takes it. Slots already holding a serial
        // are skipped, so a second item of the same id goes to the next matching slot.
        if (rowItem_[k] == itemId && (state_[k] == 0 || state_[k] == -1)) {
            state_[k] = serial;
            placed_[k] = itemId;
            return true;
        }
    }
    return false;
}

bool ItemTransSlots::Remove(int32_t slot, int32_t itemId) {
    if (slot < 0 || slot >= kItemTransSlots) return false;
    const auto k = static_cast<size_t>(slot);
    // The item must be the one placed there. The state test also turns away slots at 0 or -1,
    // which hold nothing to take out.
    if (placed_[k] != itemId || state_[k] <= 0) return false;
    state_[k] = 0;
    placed_[k] = 0;
    return true;
}

bool ItemTransSlots::Complete() const {
    // Slots at -1 do not block completion, only those at 0 do: 7, 12, -1, -1, -1 is complete,
    // while 7, 0, -1, -1, -1 is not.
    return std::all_of(state_.begin(), state_.end(), [](int32_t s) { return s != 0; });
}

std::array<uint32_t, kItemTransSlots> ItemTransSlots::Serials(int32_t baseSerial) const {
    std::array<uint32_t, kItemTransSlots> serials{};
    // The base serial goes first, whichever slot it fills, and is skipped in the loop so that it
    // is not sent twice. With base 7, the states 12, 7, 15, -1, -1 give 7, 12, 15, 0, 0.
    serials[0] = static_cast<uint32_t>(baseSerial);
    size_t n = 1;
    // The limit on n matters when no slot holds the base serial: every slot would then add an
    // entry after the first, one more than the array can take.
    for (size_t k = 0; k < kItemTransSlots && n < kItemTransSlots; ++k) {
        // The first slot without a known item ends the list, so the used slots of a row must come
        // before the unused ones.
        if (state_[k] == -1) break;
        if (state_[k] != baseSerial) serials[n++] = static_cast<uint32_t>(state_[k]);
    }
    return serials;
}

// ---- the icons ----

void CItemTransIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    CItemTransWnd& w = CItemTransWnd::Instance();
    // Only a drop outside this window takes the material out. A null target counts as outside.
    if (!w.IsCreated() || w.IsItemTransControl(target)) return;
    w.RemoveMaterial(this);
}

void CItemTransIcon::Use() {
    CItemTransWnd& w = CItemTransWnd::Instance();
    if (w.IsCreated()) w.RemoveMaterial(this);
}

int32_t CItemTransIcon::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == kIconDropMessage && static_cast<int32_t>(wParam) == kInventoryIconId) {
        // The message carries the serial in lParam. The material goes to the first slot that wants
        // it, not necessarily to the icon it was dropped on.
        CItemTransWnd::Instance().OfferMaterial(static_cast<int32_t>(lParam));
        return 1;
    }
    return CItemIcon::OnMessage(message, wParam, lParam, result);
}

int32_t CItemTransIcon::GetToolTip(int32_t key, void* request, int32_t extra) {
    return CItemIcon::GetToolTip(key, request, extra);
}

// ---- the material window ----

CItemTransWnd& CItemTransWnd::Instance() {
    static CItemTransWnd window;
    return window;
}

int32_t CItemTransWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    const Rect before = ItemTransBox(u"ICON_BEFORE", Rect{20, 44, 56, 80});
    // The distance between slots is the icon width plus the gap from the layout. With the
    // fallbacks it is 36 + 8 = 44, so the first slots start at x 20, 64 and 108.
    const int32_t step = before.right - before.left + ItemTransParam(kItemTransLayout, u"ICON_BEFORE/CODE[@KEY='addx']", 8);
    for (int32_t i = 0; i < kItemTransSlots; ++i) {
        CItemTransIcon& icon = materials_[static_cast<size_t>(i)];
        const Rect r{before.left + step * i, before.top, before.right + step * i, before.bottom};
        icon.Create(vanta::kStyleVisible, r, this, kItemTransIconId);
        icon.SetSkin(kItemTransSkin);
        // Dragging starts disabled; UpdateState allows it once the slot holds an item.
        icon.SetDragEnabled(0);
        icon.RegisterToolTip();
    }
    result_.Create(vanta::kStyleVisible, ItemTransBox(u"ICON_AFTER", Rect{110, 118, 146, 154}), this, kItemTransIconId);
    result_.SetSkin(kItemTransSkin);
    result_.SetDragEnabled(0);
    result_.RegisterToolTip();
    ItemTransButton(ok_, this, ItemTransBox(u"OKBTN", Rect{44, 172, 100, 188}), kItemTransOkId, 857);
    ItemTransButton(cancel_, this, ItemTransBox(u"CANCELBTN", Rect{156, 172, 212, 188}), kItemTransCancelId, 862);
    ok_.EnableWindow(0);
    Rect font = ItemTransBox(u"FONT", Rect{14, 24, 240, 38});
    font = Rect{font.left - 4, font.top - 4, font.right - 4, font.bottom - 4};
    caption_.Create(vanta::kStyleVisible, ItemTransText("GAME_ITEMTRANS_FAONT_MATERIAL").c_str(), font, this,
                    kItemTransCaptionId);
    if (CdxTexFont* f = vanta::GetTexFont(1)) caption_.SetFont(f);
    caption_.textColour = kItemTransCaptionColour;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    const int32_t created = CCtrlDialog::OnCreate();
    const ItemTransState& state = ItemTransState::Instance();
    // The slots are set up only after the icons exist, because ShowSlots writes to them. Opening
    // therefore needs a chosen row beforehand; without one the slots are reset to their defaults.
    if (const TransformEntry* row = state.Chosen()) {
        slots_.Setup(*row, state.BaseItemId(), state.BaseSerial(), ItemTransHasMaster);
    } else {
        slots_ = ItemTransSlots{};
    }
    ShowSlots();
    result_.SetFocus();
    return created;
}

void CItemTransWnd::Refill() {
    const ItemTransState& state = ItemTransState::Instance();
    const TransformEntry* row = state.Chosen();
    if (row == nullptr) return;
    // Setup starts over, so materials placed for the previous choice are dropped and only the base
    // is put back.
    slots_.Setup(*row, state.BaseItemId(), state.BaseSerial(), ItemTransHasMaster);
    ShowSlots();
}

// Each slot shows the row's item (the placed one when filled), the result
// icon the result item.
void CItemTransWnd::ShowSlots() {
    for (int32_t k = 0; k < kItemTransSlots; ++k) {
        CItemTransIcon& icon = materials_[static_cast<size_t>(k)];
        const int32_t item = slots_.RowItem(k);
        if (slots_.State(k) == -1 && !ItemTransHasMaster(item)) {
            icon.SetItem(0, nullptr, 0);
            continue;
        }
        // An unfilled slot still shows the item it needs, with serial -1 because no owned item
        // stands behind it.
        const int32_t serial = slots_.State(k) > 0 ? slots_.State(k) : -1;
        icon.SetItemId(serial, item, 0);
    }
    result_.SetItemId(-1, ItemTransState::Instance().ChosenResult(), 0);
    UpdateState();
}

void CItemTransWnd::UpdateState() {
    for (int32_t k = 0; k < kItemTransSlots; ++k) {
        CItemTransIcon& icon = materials_[static_cast<size_t>(k)];
        const int32_t s = slots_.State(k);
        // Filled slots are drawn in full and can be dragged out; open ones are half tinted and
        // fixed. A slot at -1 matches neither branch and keeps its look.
        if (s > 0) {
            icon.halfTint = 0;
            icon.SetDragEnabled(1);
        } else if (s == 0) {
            icon.halfTint = 1;
            icon.SetDragEnabled(0);
        }
    }
    // The same test drives the result icon's tint and the OK button, so the two cannot disagree.
    const bool complete = slots_.Complete();
    result_.halfTint = complete ? 0 : 1;
    ok_.EnableWindow(complete ? 1 : 0);
}

// Drops on the window or its icons and AddItemTransMaterial all end here. An unknown serial or a
// flagged item is reported in the log, while an item that no open slot wants is ignored without a
// message.
void CItemTransWnd::OfferMaterial(int32_t serial) {
    if (!IsCreated()) return;
    const ItemRecord* item = CItemManager::Instance().FindItem(serial);
    if (item == nullptr || (item->ItemFlags & kItemTransFlaggedBits) != 0) {
        ItemTransLog("GAME_ITEMTRANS_ERROR_MATERIAL");
        return;
    }
    if (!slots_.Add(serial, static_cast<int32_t>(item->ItemId))) return;
    ShowSlots();
}

void CItemTransWnd::RemoveMaterial(const CItemTransIcon* icon) {
    for (int32_t k = 0; k < kItemTransSlots; ++k) {
        // The slot is found by the icon's address, since the material icons share one control id.
        // An icon that is not among them changes nothing.
        if (&materials_[static_cast<size_t>(k)] != icon) continue;
        if (slots_.Remove(k, slots_.PlacedItem(k))) ShowSlots();
        return;
    }
}

bool CItemTransWnd::IsItemTransControl(const vanta::CCtrlBase* control) const {
    if (control == nullptr) return false;
    if (control == this || control == &result_ || control == &ok_ || control == &cancel_ || control == &caption_) {
        return true;
    }
    return std::any_of(materials_.begin(), materials_.end(), [control](const CItemTransIcon& i) { return &i == control; });
}

int32_t CItemTransWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == kIconDropMessage && static_cast<int32_t>(wParam) == kInventoryIconId) {
        OfferMaterial(static_cast<int32_t>(lParam));
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CItemTransWnd::OnCommand(int32_t command) {
    if (command == kItemTransOkId) {
        OnOK();
        return 1;
    }
    if (command == kItemTransCancelId) {
        OnCancel();
        return 1;
    }
    return CCtrlDialog::OnCommand(command);
}

void CItemTransWnd::OnOK() {
    const ItemTransState& state = ItemTransState::Instance();
    const TransformEntry* row = state.Chosen();
    // Checked again here, so a call that does not come from the button cannot send an incomplete
    // set.
    if (row == nullptr || !slots_.Complete()) return;
    // The window stays until the answer.
    SendItemTransform(row->transformId, slots_.Serials(state.BaseSerial()));
}

void CItemTransWnd::OnCancel() { CloseItemTransWnd(); }

void CItemTransWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    vanta::FrameImageSet* set = vanta::GetFrameImageSet(1);
    if (set == nullptr) return;
    const Rect abs = GetAbsRect();
    for (const char16_t* part : {u"FRAME_BEFORE", u"FRAME_AFTER"}) {
        // Index 6 is the first letter after FRAME_, so B picks the fallback for the materials'
        // frame and A the one for the result's.
        const Rect fallback = part[6] == u'B' ? Rect{14, 38, 242, 88} : Rect{100, 110, 156, 162};
        const Rect r = ItemTransBox(part, fallback);
        // The layout boxes are relative to the window, so its absolute position is added before
        // drawing.
        vanta::DrawPanelFrame(abs.left + r.left, abs.top + r.top, abs.left + r.right, abs.top + r.bottom, *set, false,
                              activeColour);
    }
}

// ---- the kind selection window ----

CTransSelectWnd& CTransSelectWnd::Instance() {
    static CTransSelectWnd window;
    return window;
}

int32_t CTransSelectWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    const int32_t w = Width();
    list_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, Rect{4, 20, w - 24, 68}, this, kTransSelectListId);
    if (CdxTexFont* f = vanta::GetTexFont(2)) list_.SetFont(f);
    list_.style &= ~kItemTransListStyleBit;
    // OnOK goes by the row index, so the order of these texts matters: row 0 is the single kind,
    // row 1 the multi kind, and row 2 just closes the window.
    for (int32_t i = 0; i < kTransSelectRows; ++i) {
        list_.AddString(LookupTextF("GAME_TRANSLIST_SELECT_%d", i).c_str(), kItemTransRowColour);
    }
    ItemTransButton(ok_, this, Rect{w - 84, 76, w - 28, 92}, kTransSelectOkId, 857);
    ok_.EnableWindow(0);
    decorationFlags = 0;
    vanta::ResumeAutoFocus();
    const int32_t created = CCtrlDialog::OnCreate();
    list_.SetFocus();
    return created;
}

int32_t CTransSelectWnd::Update() {
    // The button is brought in line with the selection on each update while visible, so no
    // selection handler is needed.
    if (IsVisible()) ok_.EnableWindow(list_.GetCurSel() >= 0 ? 1 : 0);
    return CCtrlDialog::Update();
}

int32_t CTransSelectWnd::OnCommand(int32_t command) {
    if (command == kTransSelectOkId || command == kTransSelectListId) {
        OnOK();
        return 1;
    }
    return CCtrlDialog::OnCommand(command);
}

void CTransSelectWnd::OnOK() {
    // The selection is read before Destroy, while the list still exists.
    const int32_t chosen = list_.GetCurSel();
    Destroy();
    if (chosen != 0 && chosen != 1) return;
    ItemTransState& state = ItemTransState::Instance();
    // Counts again for the chosen kind alone, which also resets the flags. With one single and two
    // multi rows, row 0 yields the single result directly, and row 1 yields -1 and leads to the
    // list.
    const int32_t r = state.CountCandidates(chosen == 0 ? ItemTransKind::kSingle : ItemTransKind::kMulti);
    if (r == -1) {
        // Only the chosen kind is listed.
        (chosen == 0 ? state.severalMulti : state.severalSingle) = false;
        OpenItemTransListWnd();
        return;
    }
    ChooseTransformCandidate(state.BaseSerial(), r);
}

// ---- the candidate list window ----

CItemTransListWnd& CItemTransListWnd::Instance() {
    static CItemTransListWnd window;
    return window;
}

int32_t CItemTransListWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    const int32_t w = Width(), h = Height();
    // Without layout values the buttons sit around the middle: at width 260 OK spans 54 to 110 and
    // Cancel 150 to 206.
    const int32_t okX = ItemTransParam(kItemTransListLayout, u"OKBTN/CODE[@KEY='px']", w / 2 - 76);
    const int32_t cancelX = ItemTransParam(kItemTransListLayout, u"CANCELBTN/CODE[@KEY='px']", w / 2 + 20);
    list_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, Rect{4, 20, w - 24, h - 34}, this, kItemTransListId);
    list_.SetFrameImage(kItemTransSkin);
    list_.style &= ~kItemTransListStyleBit;
    list_.textRight = w - 28;
    if (CdxTexFont* f = vanta::GetTexFont(1)) list_.SetFont(f);
    CreateOkCancelButtons(ok_, cancel_, this, Rect{okX, h - 29, okX + kItemTransButtonWidth, h - 13},
                          Rect{cancelX, h - 29, cancelX + kItemTransButtonWidth, h - 13});
    bar_.Create(vanta::kStyleVisible, Rect{w - 20, 20, w - 4, h - 34}, this, kItemTransListBarId);
    bar_.SetImages(kItemTransBarSkin);
    bar_.page = std::max(list_.visibleRows, 1);
    bar_.SetPos(0);
    // The window object is reused, so positions remembered from an earlier opening are cleared.
    lastBar_ = lastTop_ = 0;
    decorationFlags = 0;
    vanta::ResumeAutoFocus();
    const int32_t created = CCtrlDialog::OnCreate();
    list_.SetFocus();
    return created;
}

void CItemTransListWnd::Fill() {
    shown_.clear();
    if (!IsCreated()) return;
    list_.ResetContent();
    int32_t row = 0;
    for (const ItemTransCandidate& c : ItemTransState::Instance().ListedCandidates()) {
        list_.AddEntry(IconListEntry::kItem, c.resultItemId, kItemTransRowColour, -1, 0, 0);
        // The map ties each list row to its candidate, so OnOK can go from the selected row
        // straight to the transform.
        shown_[row++] = c;
    }
    if (row == 0) {
        ItemTransLog("GAME_ITEMTRANS_ERROR_NOTLIST");
        // With nothing to list the window destroys itself, so a caller must not assume that it is
        // still open after Fill.
        Destroy();
        return;
    }
    bar_.SetRange(0, row);
}

int32_t CItemTransListWnd::Update() {
    if (IsVisible() && GetActiveWindow() == this) FollowListAndBar(bar_, list_, lastBar_, lastTop_);
    return CCtrlDialog::Update();
}

int32_t CItemTransListWnd::OnCommand(int32_t command) {
    if (command == kItemTransListId) {
        OnOK();
        return 1;
    }
    return CCtrlDialog::OnCommand(command);
}

void CItemTransListWnd::OnOK() {
    // No selection gives -1, which is never a key in shown_, so the lookup also covers that case.
    const auto it = shown_.find(list_.GetCurSel());
    if (it == shown_.end()) return;
    ItemTransState& state = ItemTransState::Instance();
    const bool chosen = state.ChooseCandidate(it->second);
    // The entry is still read after this for the send, so shown_ must keep its contents through
    // Destroy.
    Destroy();
    if (!chosen) return;
    if (state.ChosenIsMulti()) {
        OpenItemTransWnd();
        return;
    }
    SendItemTransform(it->second.transformId, {static_cast<uint32_t>(state.BaseSerial()), 0, 0, 0, 0});
}

// ---- openers ----

void StartItemTransform(int32_t baseItemId, int32_t baseSerial) {
    ItemTransState& state = ItemTransState::Instance();
    state.SetBase(baseItemId, baseSerial);
    // The returned id alone decides whether the player is asked. On -1 the flags choose the
    // window: candidates of both kinds lead to the kind selection, everything else to the list. If
    // there are no candidates, the list logs a message and closes itself.
    const int32_t r = state.CountCandidates(ItemTransKind::kAll);
    if (r != -1) {
        ChooseTransformCandidate(baseSerial, r);
        return;
    }
    CloseItemInfo();
    if (state.bothKinds) {
        OpenTransSelectWnd();
    } else {
        OpenItemTransListWnd();
    }
}

void ChooseTransformCandidate(int32_t serial, int32_t resultItemId) {
    ItemTransState& state = ItemTransState::Instance();
    // The result is searched again among the current base's candidates; if it is not there,
    // nothing is opened or sent.
    if (!state.Choose(resultItemId)) return;
    if (state.ChosenIsMulti()) {
        OpenItemTransWnd();
        return;
    }
    SendItemTransform(state.Chosen()->transformId, {static_cast<uint32_t>(serial), 0, 0, 0, 0});
}

void OpenTransSelectWnd() {
    CTransSelectWnd& w = CTransSelectWnd::Instance();
    // An open window is rebuilt rather than reused, so it comes up with a new list and OK
    // disabled.
    if (w.IsCreated()) w.Destroy();
    const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kTransSelectLayout), u"BASE");
    ItemTransCreate(w, "GAME_ITEMTRANS_SELSECT", kTransSelectWndId, Rect{0, 0, base.cx > 0 ? base.cx : 240, kTransSelectHeight});
}

void OpenItemTransListWnd() {
    CItemTransListWnd& w = CItemTransListWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
    } else {
        const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kItemTransListLayout), u"BASE");
        const Rect size{0, 0, base.cx > 0 ? base.cx : 260, base.cy > 0 ? base.cy : 300};
        if (!ItemTransCreate(w, "GAME_TRANSLIST_TITTLE", kItemTransListWndId, size)) return;
    }
    // Filled on both paths, because the base or the listed kind may have changed while the window
    // was open.
    w.Fill();
}

void OpenItemTransWnd() {
    CItemTransWnd& w = CItemTransWnd::Instance();
    // An open window needs Refill to take up the new choice; a new one sets up its slots in
    // OnCreate.
    if (w.IsCreated()) {
        w.Refill();
        return;
    }
    const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kItemTransLayout), u"BASE");
    ItemTransCreate(w, "GAME_ITEMTRANS_TITTLE", kItemTransWndId,
                    Rect{0, 0, base.cx > 0 ? base.cx : 256, base.cy > 0 ? base.cy : 200});
}

void AddItemTransMaterial(int32_t serial) { CItemTransWnd::Instance().OfferMaterial(serial); }

void CloseItemTransWnd() {
    // The item detail is refreshed even if the material window was not open.
    ItemTransRefreshDetail();
    if (CItemTransWnd::Instance().IsCreated()) CItemTransWnd::Instance().Destroy();
}

void CloseItemTransWindows() {
    CloseItemTransWnd();
    if (CTransSelectWnd::Instance().IsCreated()) CTransSelectWnd::Instance().Destroy();
    if (CItemTransListWnd::Instance().IsCreated()) CItemTransListWnd::Instance().Destroy();
}

bool IsItemTransOpen() {
    return CItemTransWnd::Instance().IsCreated() || CTransSelectWnd::Instance().IsCreated() ||
           CItemTransListWnd::Instance().IsCreated();
}

int32_t SendItemTransform(int32_t transformId, const std::array<uint32_t, kItemTransSlots>& serials) {
    // The full array goes out at its fixed length, with unused places left at 0.
    return SendItemTrans(transformId, serials.data(), kItemTransSlots);
}

void RegisterItemTransformWindows() {
    GameWindowEntry entry;
    entry.name = "ItemTransWnd";
    // One entry stands for all three windows, so close and isOpen must cover the same set. A new
    // window of this group has to be added to both.
    entry.close = CloseItemTransWindows;
    entry.isOpen = IsItemTransOpen;
    entry.closeOrder = kItemTransCloseOrder;
    entry.fieldCloseOrder = kItemTransCloseOrder;
    RegisterGameWindow(std::move(entry));
}
