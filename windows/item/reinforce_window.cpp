/*
 * Shows the reinforcement window and the window with its result. Update notices a pick in one of
 * the three lists and calls SelectSlot, which refills the lists that depend on it, fills the four
 * slots and ends in UpdateTexts. OnOK leads, after a question if no support was picked, to
 * StartCast; when the gauge answers, OnMessage copies the choice into ReinforceSession and sends
 * it. The result window reads that copy and brings the main window back when it closes. slotRows_
 * and supports_ hold list rows, so they must be reset when a list is refilled.
 */
#include "windows/item/reinforce_window.h"

#include <algorithm>

#include "chara/own_player.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/enhance_tables.h"
#include "data/item_container.h"
#include "effect/effect_manager.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "ui/framework/quit_window.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/choice_window_parts.h"

using vanta::Rect;

namespace {

constexpr const char16_t* kReinforceLayout = u"UI_REINFORCE";
constexpr int32_t kReinforceRowSkin = 1082, kReinforceBarSkin = 97, kReinforceLineSprite = 32;
// The reinforcement window closes from its caption too; the result window
// only through its OK.
constexpr uint32_t kReinforceStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr uint32_t kReinforceResultStyle = vanta::kStyleVisible | vanta::kStyleCaption;
// Window position flags: keep the size (1) or the place (2), the order (4),
// the activation (0x10).

// Centred until the window is first closed; kept for this run.
WindowPlacement& RememberedReinforcePlace() {
    static WindowPlacement place = WindowPlacement::SessionOnly(true);
    return place;
}

// The no-support question while it is open.
CMsgBox*& NoSupportBox() {
    // Returned by reference so that callers can also set it: OnOK stores the box, OnMessage and
    // OnClose clear it. Since the box may have closed meanwhile, the pointer is tested with
    // IsMsgBoxOpen before use.
    static CMsgBox* box = nullptr;
    return box;
}

std::u16string ReinforceText(const char* key) { return LookupTextF("%s", key); }

Rect ReinforceBox(const char16_t* part, const Rect& fallback) { return ItemLayoutBox(kReinforceLayout, part, fallback); }

int32_t ReinforceParam(const char16_t* path, int32_t fallback) {
    // The variable starts at the fallback and the result of the call is not tested, so a lookup
    // that writes nothing returns the fallback.
    int32_t value = fallback;
    GetWindowParamInt(&value, WindowParamDoc::FindWindowId(kReinforceLayout), path);
    return value;
}

Rect ReinforceMoved(const Rect& r, int32_t dx, int32_t dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

void ReinforceLabel(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, const std::u16string& text, int32_t font,
                    uint32_t colour, bool centred) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, parent, kReinforceWindowId);
    if (CdxTexFont* f = vanta::GetTexFont(font)) s.SetFont(f);
    s.textColour = colour;
    s.textFormat = centred ? vanta::kTextCentred : 0;
}

// A one-line label in a layout mode other than 1: the toolkit's 4-pixel
// margins above and below would leave no room for a line of the window's
// font in these 16- and 20-pixel boxes (nothing would be shown), so the
// line keeps one pixel above and below.
void ReinforceOneLineMode(vanta::CStatic& s, int32_t mode) {
    s.mode = mode;
    s.SetMargins(s.marginX, 1);
}

void ReinforceButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id,
                     std::array<int32_t, 5> images) {
    b.Create(vanta::kStyleVisible | vanta::kStyleTabStop, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

const ItemBoostRecord* ReinforceBoost(int32_t itemId) {
    return itemId > 0 ? CItemBoostContainer::Instance().Find(itemId) : nullptr;
}

std::u16string ReinforceItemName(int32_t itemId) {
    const ItemMasterRecord* m = itemId > 0 ? CItemContainer::Instance().Find(itemId) : nullptr;
    // The default record is recognised by its address and counts as not found; the name is then
    // empty.
    return m != nullptr && m != &CItemContainer::DefaultRecord() ? m->name : std::u16string();
}

bool ReinforceHasItemRow(int32_t itemId) {
    const ItemMasterRecord* m = itemId > 0 ? CItemContainer::Instance().Find(itemId) : nullptr;
    return m != nullptr && m != &CItemContainer::DefaultRecord();
}

// The text of key used as a format with two numbers.
std::u16string ReinforceCountText(int32_t before, int32_t after) {
    return FillTextArguments(ReinforceText("GAME_REINFORCE_COUNT_NUM"),
                             {TextArgument::Number(before), TextArgument::Number(after)}, 255);
}

void DrawReinforceText(CdxTexFont* font, int32_t x, int32_t y, const std::u16string& text, uint32_t colour) {
    if (font != nullptr && !text.empty()) {
        font->DrawText(static_cast<float>(x), static_cast<float>(y), 1.0f, colour, text.c_str(), 0);
    }
}

}  // namespace

// ---- the lists and slot icons ----

int32_t CReinforceWnd::CReinforceListBox::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam,
                                                  int64_t lParam) {
    // A double click empties the slot fed by this list and is not passed on. List 2 feeds two
    // slots, and this clears slot 2; slot 3 is emptied from its own icon.
    if (message == platform::WM_LBUTTONDBLCLK) {
        CReinforceWnd::Instance().ClearSlot(listNumber);
        return 1;
    }
    return CIconListBox::OnMouse(message, x, y, wParam, lParam);
}

// The highlight is painted before the base class draws the row, so the row's contents lie on top.
// It marks support B, because the list's own selection is taken by support A.
void CReinforceWnd::CReinforceListBox::DrawItem(int32_t index, int32_t x, int32_t y) {
    if (extraHighlight.count(index) != 0) {
        vanta::FillRect(Rect{x - 2, y - 1, rect.Width() + x - 2, y - 1 + itemHeight}, 1.0f, unfocusedColour);
    }
    CIconListBox::DrawItem(index, x, y);
}

void CReinforceWnd::CReinforceItemIcon::Use() { CReinforceWnd::Instance().ClearSlot(slotNumber); }

// ---- the window ----

CReinforceWnd& CReinforceWnd::Instance() {
    static CReinforceWnd window;
    return window;
}

// Builds the controls from the layout. The lists stay empty here; OpenReinforceWnd calls
// RefreshLists once the window exists. Boxes that PlaceBottom moves later are stored as they came
// from the layout.
int32_t CReinforceWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    failKind_ = 0;
    // One object serves each opening, so values from the last one are dropped; -1 means no cast
    // effect is tracked.
    castEffect_ = -1;
    base_ = ReinforceBox(u"BASE", Rect{0, 0, 550, 440});
    addy_ = ReinforceParam(u"BASE/CODE[@KEY='addy']", 0);
    const Rect list = ReinforceBox(u"LIST", Rect{10, 40, 160, 200});
    const int32_t addx = ReinforceParam(u"LIST/CODE[@KEY='addx']", 180);
    const Rect bar = ReinforceBox(u"SCBAR", Rect{162, 40, 178, 200});
    for (int32_t k = 0; k < 3; ++k) {
        CReinforceListBox& l = lists_[static_cast<size_t>(k)];
        l.Create(vanta::kStyleVisible, ReinforceMoved(list, k * addx, 0), this, kReinforceListFirst + k);
        l.SetFrameImage(kReinforceRowSkin);
        l.textRight = list.Width();
        l.listNumber = k;
        if (CdxTexFont* f = vanta::GetTexFont(1)) l.SetFont(f);
        l.SetCurSel(-1);
        vanta::CScrollBar& b = bars_[static_cast<size_t>(k)];
        b.Create(vanta::kStyleVisible, ReinforceMoved(bar, k * addx, 0), this, kReinforceBarFirst + k);
        b.SetImages(kReinforceBarSkin);
        // A page is the number of whole rows that fit: 160 pixels with rows of 40 would give 4.
        // The lower limit of 1 covers a list too low for a single row.
        b.page = std::max(1, l.rect.Height() / l.GetItemHeight());
        b.SetPos(0);
        lastBar_[static_cast<size_t>(k)] = 0;
    }
    // Tag k and text k belong together. The order counts, because captions 5 and 6 are red and
    // centred and are used by number in PlaceBottom.
    static const char16_t* const kTags[7] = {u"TAG_ITEM",   u"TAG_MAT",  u"TAG_SUPPORT",        u"TAG_SELECT",
                                             u"TAG_REIN",   u"TAG_WARNING_CANCEL", u"TAG_WARNING"};
    static const char* const kTagTexts[7] = {"GAME_REINFORCE_BASEITEM", "GAME_REINFORCE_MATERIAL",
                                             "GAME_REINFORCE_SUPPORT",  "GAME_REINFORCE_SELECT",
                                             "GAME_REINFORCE_AFTER",    "GAME_REINFORCE_WARNING_CANCEL",
                                             "GAME_REINFORCE_WARNING"};
    for (int32_t k = 0; k < 7; ++k) {
        const bool red = k >= 5;
        ReinforceLabel(captions_[static_cast<size_t>(k)], this, ReinforceBox(kTags[k], Rect{10, 20, 160, 36}),
                       ReinforceText(kTagTexts[k]), 2, red ? reinforce::kRedColour : reinforce::kCaptionColour, red);
    }
    warningBox_ = captions_[6].rect;
    const ReinforceSession& session = ReinforceSession::Instance();
    // A price of 0 hides the warning; otherwise the price is filled into another text for the same
    // caption.
    if (session.price < 1) {
        captions_[6].ShowWindow(0);
    } else {
        captions_[6].SetText(FillTextArguments(ReinforceText("GAME_REINFORCE_WARNING_PRICE"),
                                               {TextArgument::Number(static_cast<int32_t>(session.price))}, 255)
                                 .c_str());
    }
    const Rect icon = ReinforceBox(u"SELECT_ICON", Rect{14, 226, 50, 262});
    const int32_t iconStep = ReinforceParam(u"SELECT_ICON/CODE[@KEY='addy']", 40);
    const Rect text = ReinforceBox(u"SELECT_STR", Rect{56, 236, 260, 252});
    // The icons are created hidden, and ShowSlot shows them once a row is chosen. With the
    // fallback box and step their tops are 226, 266, 306 and 346.
    for (int32_t k = 0; k < 4; ++k) {
        CReinforceItemIcon& s = slots_[static_cast<size_t>(k)];
        s.Create(0, ReinforceMoved(icon, 0, k * iconStep), this, kReinforceSlotFirst + k);
        s.SetSkin(kReinforceRowSkin);
        s.SetDragEnabled(0);
        s.slotNumber = k;
        vanta::CStatic& slotText = slotTexts_[static_cast<size_t>(k)];
        ReinforceLabel(slotText, this, ReinforceMoved(text, 0, k * iconStep), u"", 2, reinforce::kTextColour, false);
        ReinforceOneLineMode(slotText, 6);
        slotText.ShowWindow(0);
    }
    okBox_ = ReinforceBox(u"BTN_OK", Rect{180, 410, 236, 426});
    cancelBox_ = ReinforceBox(u"BTN_CANCEL", Rect{300, 410, 356, 426});
    ReinforceButton(ok_, this, okBox_, kIdOk, {857, 859, 858, 860, 861});
    ReinforceButton(cancel_, this, cancelBox_, kIdCancel, {862, 864, 863, 865, 866});
    ReinforceLabel(bpTag_, this, ReinforceBox(u"TAG_BP", Rect{270, 392, 540, 408}), ReinforceText("GAME_REINFORCE_BP"), 2,
                   reinforce::kCaptionColour, true);
    ReinforceLabel(bpExp_, this, ReinforceBox(u"STC_BPEXP", Rect{280, 410, 400, 426}),
                   ReinforceText("GAME_REINFORCE_BP_EXP"), 1, reinforce::kTextColour, false);
    ReinforceLabel(bpNum_, this, ReinforceBox(u"STC_BPNUM", Rect{400, 410, 540, 426}), u"", 1, reinforce::kTextColour, false);
    ReinforceLabel(bpWarning_, this, ReinforceBox(u"STC_BPWARNING", Rect{270, 428, 540, 444}),
                   ReinforceText("GAME_REINFORCE_BP_WARNING"), 1, reinforce::kRedColour, true);
    ReinforceLabel(success_, this, ReinforceBox(u"STC_SUCCESS", Rect{280, 330, 540, 346}),
                   ReinforceText("GAME_REINFORCE_SUCCESS"), 1, reinforce::kCaptionColour, false);
    ReinforceLabel(fail_, this, ReinforceBox(u"STC_FAIL", Rect{280, 350, 340, 366}), ReinforceText("GAME_REINFORCE_FAIL"),
                   1, reinforce::kCaptionColour, false);
    ReinforceLabel(failComment_, this, ReinforceBox(u"STC_FAIL_COMMENT", Rect{340, 350, 540, 366}),
                   ReinforceText("GAME_REINFORCE_FAIL_0"), 1, reinforce::kTextColour, false);
    paramBox_ = ReinforceBox(u"STC_PARAM", Rect{280, 230, 400, 246});
    paramAddx_ = ReinforceParam(u"STC_PARAM/CODE[@KEY='addx']", 120);
    paramAddy_ = ReinforceParam(u"STC_PARAM/CODE[@KEY='addy']", 16);
    const WindowParamId layout = WindowParamDoc::FindWindowId(kReinforceLayout);
    // Reads FRAME0 to FRAME9. The names are plain ASCII, so copying them character by character
    // into char16_t is enough. DrawAlt skips a frame without width or height.
    for (int32_t k = 0; k < 10; ++k) {
        const std::string name = "FRAME" + std::to_string(k);
        frames_[static_cast<size_t>(k)] = LayoutBoxRect(GetLayoutBox(layout, std::u16string(name.begin(), name.end()).c_str()));
    }
    for (int32_t k = 0; k < 2; ++k) {
        const std::string name = "BPFRAME" + std::to_string(k);
        bonusFrames_[static_cast<size_t>(k)] =
            LayoutBoxRect(GetLayoutBox(layout, std::u16string(name.begin(), name.end()).c_str()));
    }
    lineBox_ = LayoutBoxRect(GetLayoutBox(layout, u"LINE0"));
    // This invisible control owns the question box and the gauge. OnClose compares the gauge's
    // owner with it, so that a gauge of another window is left alone.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kReinforceWindowId);
    bonusMode_ = false;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Goes from slot row to list entry to owned item, so null means that no base is chosen or that the
// item is no longer owned. slotRows_[0] has to be set before this is called.
const ItemRecord* CReinforceWnd::BaseItem() const {
    const IconListEntry* e = lists_[0].GetEntry(slotRows_[0]);
    return e != nullptr && e->serial > 0 ? CItemManager::Instance().FindItem(e->serial) : nullptr;
}

int32_t CReinforceWnd::BaseLevel() const {
    const ItemRecord* base = BaseItem();
    return base != nullptr ? reinforce::LevelOf(*base) : 0;
}

int32_t CReinforceWnd::TargetLevel() const {
    const IconListEntry* material = lists_[1].GetEntry(slotRows_[1]);
    return reinforce::TargetLevel(BaseLevel(), material != nullptr ? ReinforceBoost(material->id) : nullptr);
}

// The index equals the list row, which is what ReinforceSupportSlots needs to turn its rows into
// records.
std::vector<int32_t> CReinforceWnd::SupportIds() const {
    std::vector<int32_t> ids;
    for (int32_t row = 0; row < lists_[2].EntryCount(); ++row) ids.push_back(lists_[2].GetEntry(row)->id);
    return ids;
}

// Starts the window over with nothing chosen. The material and support lists stay empty until
// SelectSlot fills them for a base item.
void CReinforceWnd::RefreshLists() {
    if (!IsCreated()) return;
    for (CReinforceListBox& l : lists_) {
        l.ResetContent();
        l.extraHighlight.clear();
    }
    const ReinforceSession& session = ReinforceSession::Instance();
    for (uint32_t serial : session.baseSerials) {
        const ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
        // The serials come from the last item list, so an item may since have gone or reached
        // level 30; it then gets no row.
        if (item == nullptr || !reinforce::IsBaseCandidate(*item)) continue;
        lists_[0].AddEntry(IconListEntry::kItem, static_cast<int32_t>(item->ItemId), reinforce::kTextColour,
                           static_cast<int32_t>(serial), static_cast<int32_t>(item->Value1), 1);
    }
    for (int32_t k = 0; k < 3; ++k) {
        bars_[static_cast<size_t>(k)].SetRange(0, lists_[static_cast<size_t>(k)].GetCount());
        bars_[static_cast<size_t>(k)].SetPos(0);
        lastBar_[static_cast<size_t>(k)] = 0;
        lists_[static_cast<size_t>(k)].SetCurSel(-1);
        lists_[static_cast<size_t>(k)].SetTopIndex(0);
    }
    supports_ = ReinforceSupportSlots{};
    // This sets the slot rows back to -1 before UpdateTexts reads them; old rows would point into
    // the refilled lists.
    HideSlotsFrom(0);
    bonusMode_ = session.bonus != 0;
    PlaceBottom(bonusMode_ ? addy_ : 0);
    ok_.EnableWindow(0);
    UpdateTexts();
}

// Grows the window by dy and moves the buttons and warnings with it. Places are counted from the
// stored boxes, so repeated calls do not add up: a base height of 440 with dy 60 gives 500 each
// time, and dy 0 restores 440.
void CReinforceWnd::PlaceBottom(int32_t dy) {
    SetWindowPos(0, rect.left, rect.top, base_.Width(), base_.Height() + dy, vanta::kSizeOnly);
    ok_.SetWindowPos(0, okBox_.left, okBox_.top + dy, 0, 0, vanta::kMoveOnly);
    cancel_.SetWindowPos(0, cancelBox_.left, cancelBox_.top + dy, 0, 0, vanta::kMoveOnly);
    const Rect cancelCaption = ReinforceBox(u"TAG_WARNING_CANCEL", captions_[5].rect);
    if (dy != 0) {
        // With extra height the cancel warning goes 20 pixels above the other warning, not to its
        // layout place.
        captions_[5].SetWindowPos(0, warningBox_.left, warningBox_.top - 20 + dy, 0, 0, vanta::kMoveOnly);
    } else {
        captions_[5].SetWindowPos(0, cancelCaption.left, cancelCaption.top, 0, 0, vanta::kMoveOnly);
    }
    captions_[6].SetWindowPos(0, warningBox_.left, warningBox_.top + dy, 0, 0, vanta::kMoveOnly);
}

// Empties the given slot and those after it, because a later choice rests on the earlier ones.
void CReinforceWnd::HideSlotsFrom(int32_t slot) {
    for (int32_t k = std::max(slot, 0); k < 4; ++k) {
        slotRows_[static_cast<size_t>(k)] = -1;
        CReinforceItemIcon& icon = slots_[static_cast<size_t>(k)];
        icon.SetItem(0, nullptr, 0);
        icon.ShowWindow(0);
        slotTexts_[static_cast<size_t>(k)].SetText(u"");
        slotTexts_[static_cast<size_t>(k)].ShowWindow(0);
    }
}

void CReinforceWnd::ShowSlot(int32_t slot) {
    // Slots 2 and 3 both show rows of list 2.
    const int32_t list = std::min(slot, 2);
    const IconListEntry* e = lists_[static_cast<size_t>(list)].GetEntry(slotRows_[static_cast<size_t>(slot)]);
    CReinforceItemIcon& icon = slots_[static_cast<size_t>(slot)];
    vanta::CStatic& text = slotTexts_[static_cast<size_t>(slot)];
    if (e == nullptr) {
        icon.SetItem(0, nullptr, 0);
        icon.ShowWindow(0);
        text.SetText(u"");
        text.ShowWindow(0);
        return;
    }
    const ItemMasterRecord* master = CItemContainer::Instance().Find(e->id);
    icon.ShowWindow(1);
    icon.SetItem(e->serial, master, e->overlayItemId);
    const std::u16string name = ReinforceItemName(e->id);
    text.SetText(FillTextArguments(LookupTextF("GAME_REINFORCE_SELECT_%d", slot), {TextArgument::Text(name.c_str())}, 255)
                     .c_str());
    text.ShowWindow(1);
}

// Carries a new selection in one list through to what depends on it. A base refills the materials
// and drops the supports, a material refills the supports, and a support goes to
// ReinforceSupportSlots. The common end copies the rows into slotRows_ and renews slots and texts.
void CReinforceWnd::SelectSlot(int32_t list) {
    if (!IsCreated()) return;
    ReinforceSession& session = ReinforceSession::Instance();
    if (list == 0) {
        // Must come first, since BaseItem below reads this row.
        slotRows_[0] = lists_[0].GetCurSel();
        for (int32_t k : {1, 2}) {
            lists_[static_cast<size_t>(k)].ResetContent();
            lists_[static_cast<size_t>(k)].extraHighlight.clear();
            lists_[static_cast<size_t>(k)].SetCurSel(-1);
        }
        supports_ = ReinforceSupportSlots{};
        slotRows_[1] = slotRows_[2] = slotRows_[3] = -1;
        if (const ItemRecord* base = BaseItem(); base != nullptr && base->Master != nullptr) {
            for (int32_t id : session.MaterialIdsFor(base->Master->kind)) {
                lists_[1].AddEntry(IconListEntry::kItem, id, reinforce::kTextColour, 0, 0, 1);
            }
        }
        bars_[1].SetRange(0, lists_[1].GetCount());
        bars_[1].SetPos(0);
        bars_[2].SetRange(0, 0);
        bars_[2].SetPos(0);
        ok_.EnableWindow(0);
        // The first material is chosen at once. The inner call does the slots and texts for the
        // base as well, hence the return.
        if (lists_[1].GetCount() > 0) {
            lists_[1].SetCurSel(0);
            SelectSlot(1);
            return;
        }
    } else if (list == 1) {
        slotRows_[1] = lists_[1].GetCurSel();
        lists_[2].ResetContent();
        lists_[2].extraHighlight.clear();
        lists_[2].SetCurSel(-1);
        supports_ = ReinforceSupportSlots{};
        slotRows_[2] = slotRows_[3] = -1;
        if (BaseItem() != nullptr) {
            // Supports are offered for the base's present level, while conflicts and the failure
            // cost are judged at the target level.
            for (int32_t id : session.SupportIdsFor(BaseLevel())) {
                lists_[2].AddEntry(IconListEntry::kItem, id, reinforce::kTextColour, 0, 0, 1);
            }
        }
        bars_[2].SetRange(0, lists_[2].GetCount());
        bars_[2].SetPos(0);
        // Base and material are enough to start; OnOK asks when no support was picked.
        ok_.EnableWindow(1);
    } else if (list == 2) {
        supports_.Pick(lists_[2].GetCurSel(), SupportIds(), TargetLevel());
        lists_[2].extraHighlight.clear();
        if (supports_.b >= 0) lists_[2].extraHighlight.insert(supports_.b);
        MarkSupportConflicts();
    }
    slotRows_[0] = lists_[0].GetCurSel();
    slotRows_[1] = lists_[1].GetCurSel();
    // After a pick, A is the list's current row, so Update finds no difference and does not call
    // this again for the same click.
    slotRows_[2] = supports_.a;
    slotRows_[3] = supports_.b;
    for (int32_t k = 0; k < 4; ++k) ShowSlot(k);
    UpdateTexts();
}

void CReinforceWnd::ScrollToRow(int32_t list, int32_t row) {
    CReinforceListBox& l = lists_[static_cast<size_t>(list)];
    l.SetCurSel(row);
    // Scrolls just far enough to make the row the last visible one: with 4 visible rows at top 0,
    // row 6 gives top 3. lastBar_ is set too, so Update does not take this for a move of the bar.
    if (row >= l.top + l.visibleRows) {
        l.SetTopIndex(std::max(0, row - l.visibleRows + 1));
        bars_[static_cast<size_t>(list)].SetPos(l.top);
        lastBar_[static_cast<size_t>(list)] = bars_[static_cast<size_t>(list)].position;
    }
}

// Repeats an earlier choice by ids, base first, because SelectSlot fills the next list. Without
// the base row nothing is selected; if the material is missing, the one SelectSlot chose by itself
// stays; a missing support is skipped.
void CReinforceWnd::RestoreSelection(int32_t serial, int32_t materialId, int32_t rateUpId, int32_t notResetId) {
    if (!IsCreated()) return;
    auto rowOf = [this](int32_t list, auto matches) {
        for (int32_t row = 0; row < lists_[static_cast<size_t>(list)].EntryCount(); ++row) {
            if (matches(*lists_[static_cast<size_t>(list)].GetEntry(row))) return row;
        }
        return -1;
    };
    const int32_t baseRow = rowOf(0, [serial](const IconListEntry& e) { return e.serial == serial; });
    if (baseRow < 0) return;
    ScrollToRow(0, baseRow);
    SelectSlot(0);
    if (materialId > 0) {
        const int32_t row = rowOf(1, [materialId](const IconListEntry& e) { return e.id == materialId; });
        if (row < 0) return;
        ScrollToRow(1, row);
        SelectSlot(1);
    }
    // The not-reset support comes second and so ends up as A, with the rate-up moved to B when the
    // two go together.
    for (int32_t supportId : {rateUpId, notResetId}) {
        if (supportId <= 0) continue;
        const int32_t row = rowOf(2, [supportId](const IconListEntry& e) { return e.id == supportId; });
        if (row < 0) continue;
        ScrollToRow(2, row);
        SelectSlot(2);
    }
}

// Emptying a slot also empties what depends on it. Slot 0 rebuilds the lists and then runs through
// the material branch as well; slot 1 keeps the base; slots 2 and 3 touch the supports alone.
void CReinforceWnd::ClearSlot(int32_t slot) {
    if (!IsCreated() || slot < 0 || slot > 3) return;
    if (slot == 0) RefreshLists();
    if (slot <= 1) {
        lists_[2].ResetContent();
        lists_[2].extraHighlight.clear();
        bars_[2].SetRange(0, 0);
        bars_[2].SetPos(0);
        // Without a selection Update has no row to act on, so the material is not picked again.
        lists_[1].SetCurSel(-1);
        lists_[1].SetTopIndex(0);
        bars_[1].SetPos(0);
        lastBar_[1] = lastBar_[2] = 0;
        supports_ = ReinforceSupportSlots{};
        ok_.EnableWindow(0);
        HideSlotsFrom(slot);
    } else if (slot == 2) {
        const bool hadB = supports_.b >= 0;
        if (hadB) {
            // The selection moves to B's row before ClearA overwrites b. If it stayed on the old
            // A, Update would see a row unlike slot 2 and pick it again.
            lists_[2].SetCurSel(supports_.b);
            supports_.ClearA();
        } else {
            lists_[2].SetCurSel(-1);
            supports_.a = -1;
        }
        lists_[2].extraHighlight.clear();
        MarkSupportConflicts();
        if (hadB) {
            slotRows_[2] = supports_.a;
            ShowSlot(2);
            HideSlotsFrom(3);
        } else {
            HideSlotsFrom(2);
        }
    } else {
        lists_[2].extraHighlight.clear();
        supports_.ClearB();
        MarkSupportConflicts();
        HideSlotsFrom(3);
    }
    UpdateTexts();
}

// Run after a change of the support picks, as a row's dimming depends on both slots and the target
// level.
void CReinforceWnd::MarkSupportConflicts() {
    const std::vector<int32_t> ids = SupportIds();
    const int32_t target = TargetLevel();
    for (int32_t row = 0; row < lists_[2].EntryCount(); ++row) {
        lists_[2].SetEntryDimmed(row, supports_.Dimmed(row, ids, target) ? 1 : 0);
    }
}

// Works out what the texts show from the current rows. The failure kind, the lines and the two
// levels are kept as members because OnMessage stores them in the session with the request.
// Without a base or material they stay at 0 and empty.
void CReinforceWnd::UpdateTexts() {
    if (!IsCreated()) return;
    ReinforceSession& session = ReinforceSession::Instance();
    lines_.clear();
    failKind_ = 0;
    shownLevel_ = shownTarget_ = 0;
    const ItemRecord* base = BaseItem();
    const IconListEntry* materialRow = lists_[1].GetEntry(slotRows_[1]);
    const ItemBoostRecord* material = materialRow != nullptr ? ReinforceBoost(materialRow->id) : nullptr;
    const int32_t level = base != nullptr ? reinforce::LevelOf(*base) : 0;
    if (base != nullptr && base->Master != nullptr && material != nullptr) {
        const int32_t target = reinforce::TargetLevel(level, material);
        const int32_t kind = reinforce::StatusKind(*material, base->Master->kind);
        const int32_t gain = reinforce::StatusGain(*material, base->Master->kind, level, target);
        // A gain of -1 means the material does not apply; a gain of 0 still shows the names.
        if (kind >= 0 && gain >= 0) lines_ = reinforce::StatusLines(kind, gain);
        const std::vector<int32_t> ids = SupportIds();
        auto support = [&ids](int32_t row) {
            return row >= 0 && row < static_cast<int32_t>(ids.size()) ? ReinforceBoost(ids[static_cast<size_t>(row)])
                                                                        : nullptr;
        };
        failKind_ = reinforce::FailKind(support(supports_.a), support(supports_.b), target);
        shownLevel_ = level;
        shownTarget_ = target;
    }
    failComment_.SetText(LookupTextF("GAME_REINFORCE_FAIL_%d", failKind_).c_str());
    for (vanta::CStatic* s : {&bpTag_, &bpExp_, &bpNum_}) s->ShowWindow(bonusMode_ ? 1 : 0);
    // Hidden and emptied before the return below, so that no old bonus numbers remain.
    bpWarning_.ShowWindow(0);
    bpNum_.SetText(u"");
    const CMyPlayerChara* own = OwnPlayerChara();
    if (!bonusMode_ || base == nullptr || base->Master == nullptr || own == nullptr) return;
    // The two rates are added by what they have over 100: a session rate of 150 with an active
    // rate of 120 gives 170, and both at 100 give 100.
    const int32_t rate = static_cast<int32_t>(session.rate) + ReinforceActiveBonusRate() - 100;
    const reinforce::BonusExp exp = reinforce::ComputeBonusExp(own->GetBaseInfo().level, own->GetCurrentJobLevel(), base->Master->equipLevel,
                                         level, rate);
    bpNum_.SetText(FillTextArguments(u"+ %d / %d", {TextArgument::Number(exp.first), TextArgument::Number(exp.second)}, 255)
                       .c_str());
    bpNum_.textColour = exp.warning ? reinforce::kRedColour : reinforce::kTextColour;
    bpWarning_.ShowWindow(exp.warning ? 1 : 0);
}

void CReinforceWnd::RefreshTexts() {
    CReinforceWnd& w = Instance();
    if (w.IsCreated()) w.UpdateTexts();
}

int32_t CReinforceWnd::Update() {
    if (IsVisible()) {
        for (size_t k = 0; k < 3; ++k) {
            // lastBar_ is the position both last agreed on. If the bar moved, the list follows;
            // otherwise a list that moved takes the bar along. The bar wins if both did.
            if (bars_[k].position != lastBar_[k]) {
                lists_[k].SetTopIndex(bars_[k].position);
                lastBar_[k] = bars_[k].position;
            } else if (lists_[k].top != lastBar_[k]) {
                bars_[k].SetPos(lists_[k].top);
                lastBar_[k] = bars_[k].position;
            }
        }
        for (int32_t k = 0; k < 3; ++k) {
            const CReinforceListBox& l = lists_[static_cast<size_t>(k)];
            const int32_t row = l.GetCurSel();
            // A selection unlike the slot's row is a new pick. Lists are checked in order and one
            // is handled per call, because SelectSlot may empty the lists after it. A row of -1 is
            // no pick.
            if (row >= 0 && row < l.GetCount() && row != slotRows_[static_cast<size_t>(k)]) {
                SelectSlot(k);
                break;
            }
        }
    }
    return CCtrlDialog::Update();
}

bool CReinforceWnd::NoSupportBoxOpen() const {
    CMsgBox* box = NoSupportBox();
    return box != nullptr && IsMsgBoxOpen(box);
}

// A material row is needed for a start. Testing slot 2 is enough to know about supports, since B
// is filled only while A is.
void CReinforceWnd::OnOK() {
    if (NoSupportBoxOpen() || slotRows_[1] < 0) return;
    const IconListEntry* material = lists_[1].GetEntry(slotRows_[1]);
    if (material == nullptr || !ReinforceHasItemRow(material->id)) return;
    if (slotRows_[2] >= 0) {
        StartCast();
        return;
    }
    NoSupportBox() = ShowMsgBox(nullptr, ReinforceText("GAME_REINFORCE_MSGBOX_NOSUPPORT").c_str(), true,
                                kMsgBoxOkCancel, 0, 0, 0, &relay_, kReinforceNoSupportAnswer);
}

// Nothing is sent yet. Without an own player the action and effect are left out, but the gauge is
// still shown and its answer leads on in OnMessage.
void CReinforceWnd::StartCast() {
    if (CMyPlayerChara* own = OwnPlayerChara()) {
        own->PlayActionWithRide(kReinforceCastAction, 1, false, false);
        const int32_t id = own->GetObjectIdSigned();
        castEffect_ =
            CEffectManager::Instance().PlayEffectWithTarget(kReinforceCastEffect, own->GetPosition(), id, id, 0, -1.0f, true,
                                                            nullptr);
    }
    // The flag is taken back in ShowAgain or OnClose; a path that leaves the cast without either
    // would keep it set.
    forceHidden = 1;
    ShowWindow(0);
    ShowGaugeWnd(u"", ReinforceText("GAME_REINFORCE_CAST_MSG").c_str(), kReinforceCastSeconds, &relay_,
                 kReinforceCastAnswer);
}

// Does nothing when the window was closed meanwhile, so the result window can call it without a
// test of its own.
void CReinforceWnd::ShowAgain() {
    if (!IsCreated()) return;
    forceHidden = 0;
    ShowWindow(1);
    Activate();
}

int32_t CReinforceWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The question box is recognised by its control id in lParam. Consent carries the answer id
    // that OnOK gave it; another answer brings the window back.
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId && IsCreated()) {
        NoSupportBox() = nullptr;
        if (static_cast<int32_t>(wParam) == kReinforceNoSupportAnswer) {
            StartCast();
        } else {
            ShowAgain();
            CloseGaugeWnd();
        }
        return 1;
    }
    // The gauge has answered. The choice is written to the session before sending, because
    // OnResult and the result window read it from there.
    if (message == platform::WM_COMMAND && static_cast<int32_t>(wParam) == kReinforceCastAnswer && IsCreated()) {
        ReinforceSession& session = ReinforceSession::Instance();
        const ItemRecord* base = BaseItem();
        const IconListEntry* material = lists_[1].GetEntry(slotRows_[1]);
        ReinforceSession::Request request;
        if (base != nullptr) {
            request.baseSerial = static_cast<int32_t>(base->Serial);
            request.baseItemId = static_cast<int32_t>(base->ItemId);
            request.baseFusedId = static_cast<int32_t>(base->Value1);
        }
        request.materialId = material != nullptr ? material->id : 0;
        // The supports are sorted by kind, not by slot, as either kind can be A. Ids that are not
        // set stay 0.
        for (int32_t slot : {2, 3}) {
            const IconListEntry* e = lists_[2].GetEntry(slotRows_[static_cast<size_t>(slot)]);
            const ItemBoostRecord* r = e != nullptr ? ReinforceBoost(e->id) : nullptr;
            if (r == nullptr) continue;
            if (r->kind == reinforce::kKindRateUp) request.rateUpId = e->id;
            if (r->kind == reinforce::kKindNotReset) request.notResetId = e->id;
        }
        // Set before sending so that the next item list can restore this choice; it is taken back
        // below if nothing was sent.
        request.pendingReselect = true;
        session.failKind = failKind_;
        session.request = request;
        session.snapshot = lines_;
        session.levelBefore = shownLevel_;
        session.levelAfter = shownTarget_;
        // The effect is no longer tracked, so closing the window from here on does not stop it.
        castEffect_ = -1;
        // The condition below runs left to right: the null tests come before own is used and keep
        // a request without a base item from being sent.
        const CMyPlayerChara* own = OwnPlayerChara();
        // Without an own player, or when the request cannot go out, nothing
        // waits for an answer: the window comes back as it was.
        if (own == nullptr || base == nullptr ||
            SendReinforce(request.baseSerial, request.materialId, request.rateUpId, request.notResetId,
                          own->GetBaseInfo().level, own->GetCurrentJobLevel(), ReinforceActiveBonusRate(),
                          session.rate) < 0) {
            session.request.pendingReselect = false;
            ShowAgain();
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// While a base is chosen, cancel just clears the choice; a second cancel reaches the base class.
void CReinforceWnd::OnCancel() {
    if (slotRows_[0] >= 0) {
        ClearSlot(0);
        return;
    }
    CCtrlDialog::OnCancel();
}

// Ends the session on the server and stops what a cast or question left running. The place is
// stored and the members are reset before the base class closes the window.
void CReinforceWnd::OnClose() {
    SendReinforceClose();
    if (CMsgBox* box = NoSupportBox(); box != nullptr && IsMsgBoxOpen(box)) CloseMsgBox(box);
    NoSupportBox() = nullptr;
    // A cast still running would ask for a session that has ended.
    if (GetGaugeWnd().IsCreated() && GetGaugeWnd().ownerCtrl == &relay_) CloseGaugeWnd();
    if (castEffect_ >= 0) CEffectManager::Instance().StopEffect(castEffect_);
    castEffect_ = -1;
    lines_.clear();
    slotRows_ = {-1, -1, -1, -1};
    supports_ = ReinforceSupportSlots{};
    // A window closed during a cast still has this flag set, and the same object is used for the
    // next opening.
    forceHidden = 0;
    RememberedReinforcePlace().Keep(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

void CReinforceWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(1)) {
        auto frame = [&](const Rect& r) {
            if (r.Width() > 0 && r.Height() > 0) {
                vanta::DrawFrameImages(this, abs.left + r.left, abs.top + r.top, abs.left + r.right, abs.top + r.bottom,
                                       *set, 0xFFFFFFFF, false, 0);
            }
        };
        for (const Rect& r : frames_) frame(r);
        if (bonusMode_) {
            for (const Rect& r : bonusFrames_) frame(r);
        }
    }
    vanta::ImageRecord line{};
    if (lineBox_.Width() > 0 && vanta::GetImage(kReinforceLineSprite, &line) && line.texture != nullptr) {
        // The line moves down by the same amount as the buttons in PlaceBottom.
        const int32_t dy = bonusMode_ ? addy_ : 0;
        vanta::DrawImageStretched(line, abs.left + lineBox_.left, abs.top + lineBox_.top + dy, abs.left + lineBox_.right,
                                  abs.top + lineBox_.bottom + dy, 0.9f, activeColour);
    }
    CdxTexFont* font = vanta::GetTexFont(1);
    // With the fallback box and step, three status lines stand at 230, 246 and 262, and the count
    // line follows at 278.
    int32_t y = paramBox_.top;
    for (const StatusRiseLine& l : lines_) {
        DrawReinforceText(font, abs.left + paramBox_.left, abs.top + y, l.name, l.nameColour);
        DrawReinforceText(font, abs.left + paramBox_.left + paramAddx_, abs.top + y, l.value, l.valueColour);
        y += paramAddy_;
    }
    if (BaseItem() != nullptr && slotRows_[1] >= 0) {
        DrawReinforceText(font, abs.left + paramBox_.left, abs.top + y, ReinforceText("GAME_REINFORCE_COUNT"), reinforce::kTextColour);
        DrawReinforceText(font, abs.left + paramBox_.left + paramAddx_, abs.top + y,
                          ReinforceCountText(shownLevel_, shownTarget_), reinforce::kTextColour);
    }
}

// ---- the result window ----

CReinforceResultWnd& CReinforceResultWnd::Instance() {
    static CReinforceResultWnd window;
    return window;
}

int32_t CReinforceResultWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    icon_.Create(vanta::kStyleVisible, Rect{132, 30, 168, 66}, this, 16);
    icon_.SetSkin(kReinforceRowSkin);
    icon_.SetDragEnabled(0);
    ReinforceLabel(name_, this, Rect{12, 70, 292, 90}, u"", 2, reinforce::kTextColour, true);
    ReinforceOneLineMode(name_, 2);
    ReinforceLabel(resultText_, this, Rect{12, 95, 292, 115}, u"", 2, reinforce::kTextColour, true);
    ReinforceButton(ok_, this, Rect{125, 200, 181, 217}, kIdOk, {857, 859, 858, 860, 861});
    ok_.SetFocus();
    // Counts as a failure until SetResult is called, which OnResult does right after opening.
    result_ = 0;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// The name comes from the item table by id, so it does not need the item in the inventory. The
// failure kind is read from the session, where it was stored with the request.
void CReinforceResultWnd::SetResult(int32_t serial, int32_t itemId, int32_t fusedItemId, int32_t result) {
    if (!IsCreated()) return;
    result_ = result;
    icon_.SetItemId(serial, itemId, fusedItemId);
    // A failure of kind 0 disables and tints the icon; with kinds 1 to 3 it stays normal even on
    // failure.
    const bool lost = result == 0 && ReinforceSession::Instance().failKind == 0;
    icon_.EnableWindow(lost ? 0 : 1);
    icon_.halfTint = lost ? 1 : 0;
    resultText_.SetText(ReinforceText(result != 0 ? "GAME_REINFORCE_RESULT_OK" : "GAME_REINFORCE_RESULT_NG").c_str());
    resultText_.textColour = result != 0 ? reinforce::kSuccessColour : reinforce::kRedColour;
    name_.SetText(ReinforceItemName(itemId).c_str());
}

void CReinforceResultWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    const ReinforceSession& session = ReinforceSession::Instance();
    CdxTexFont* font = vanta::GetTexFont(1);
    if (font == nullptr) return;
    // A failure shows one text picked by the stored failure kind and leaves out the status lines.
    if (result_ == 0) {
        Rect box{abs.left + 55, abs.top + 120, abs.left + 265, abs.top + 160};
        const std::u16string text = LookupTextF("GAME_REINFORCE_RESULT_FAIL_%d", session.failKind);
        font->DrawTextRect(&box, 1.0f, reinforce::kTextColour, text.c_str(), vanta::kTextCentred);
        return;
    }
    int32_t y = 120;
    // The snapshot was taken with the request, so later picks in the main window do not alter
    // these lines.
    for (const StatusRiseLine& l : session.snapshot) {
        DrawReinforceText(font, abs.left + 65, abs.top + y, l.name, l.nameColour);
        DrawReinforceText(font, abs.left + 165, abs.top + y, l.value, l.valueColour);
        y += 15;
    }
    DrawReinforceText(font, abs.left + 65, abs.top + y, ReinforceText("GAME_REINFORCE_COUNT"), reinforce::kTextColour);
    DrawReinforceText(font, abs.left + 165, abs.top + y, ReinforceCountText(session.levelBefore, session.levelAfter),
                      reinforce::kTextColour);
}

// The cast left the main window hidden, and after a success or a failed attempt this is where it
// returns.
void CReinforceResultWnd::OnClose() {
    CReinforceWnd::Instance().ShowAgain();
    CCtrlDialog::OnClose();
}

// ---- openers ----

void OpenReinforceWnd(vanta::CCtrlBase* parent) {
    CReinforceWnd& w = CReinforceWnd::Instance();
    ReinforceSession& session = ReinforceSession::Instance();
    // An open window keeps its place. The lists are refilled first, since the stored ids are then
    // looked up among the new rows; pendingReselect is cleared so that this happens once per
    // request.
    if (w.IsCreated()) {
        w.Activate();
        w.RefreshLists();
        if (session.request.pendingReselect) {
            w.RestoreSelection(session.request.baseSerial, session.request.materialId, session.request.rateUpId,
                               session.request.notResetId);
            session.request.pendingReselect = false;
        }
        return;
    }
    if (parent == nullptr || !parent->IsCreated()) return;
    const Rect base = ItemLayoutBox(kReinforceLayout, u"BASE", Rect{0, 0, 550, 440});
    WindowPlacement& p = RememberedReinforcePlace();
    const bool centred = p.Centred();
    const Rect placed = p.OpenRect(0, 0, base.Width(), base.Height());
    // A centred window is created at 0, 0 with the layout's size and centred afterwards; otherwise
    // it opens at the kept place.
    const Rect r = centred ? Rect{0, 0, base.Width(), base.Height()} : placed;
    if (!w.Create(ReinforceText("GAME_REINFORCE_TITLE").c_str(), kReinforceStyle, r, parent, kReinforceWindowId)) {
        return;
    }
    if (centred) w.CenterWindow();
    w.RefreshLists();
}

// Closes an open window, whose OnClose sends the close message, or sends that message directly.
// Either way the server hears the end; nothing is opened here.
void ToggleReinforceWnd() {
    if (IsReinforceWndOpen()) {
        CloseReinforceWnd();
    } else {
        SendReinforceClose();
    }
}

void CloseReinforceWnd() {
    CReinforceWnd& w = CReinforceWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsReinforceWndOpen() { return CReinforceWnd::Instance().IsCreated(); }

void OpenReinforceResultWnd() {
    CReinforceResultWnd& w = CReinforceResultWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    // Created without a title and centred afresh on each opening, since no place is kept for it.
    if (w.Create(u"", kReinforceResultStyle, Rect{0, 0, 300, 230}, desktop, kReinforceWindowId)) w.CenterWindow();
}

void CloseReinforceResultWnd() {
    CReinforceResultWnd& w = CReinforceResultWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsReinforceResultWndOpen() { return CReinforceResultWnd::Instance().IsCreated(); }
