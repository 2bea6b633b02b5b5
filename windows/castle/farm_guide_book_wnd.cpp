// The farm guide book window.
#include "windows/castle/farm_guide_book_wnd.h"

#include <algorithm>

#include "core/fs/client_log.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/guide_farm_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/icon_ctrl.h"
#include "ui/framework/window_actions.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/castle/farm_window_parts.h"
#include "windows/castle/sow_seed_wnd.h"
#include "windows/item/quantity_dialog.h"

using vanta::Rect;

namespace {

// Runs the window of a book in which items are registered towards up to three ranks per entry. A
// page or category change picks an entry id, which RequestPage sends; SetPageData takes the
// counts, rates the slots through FarmBookSlotOf and refreshes the texts and stars that DrawAlt
// paints. A dropped item passes DropItem, for a stack also the quantity dialog and
// RegisterQuantity, then ConfirmRegister, and is sent only once OnMessage receives the OK answer.
// Between these steps dropSlot_, droppedSerial_ and quantity_ hold the pending registration.
constexpr int32_t kBookWidth = 480, kBookHeight = 268;
constexpr int32_t kBookRankStarOff = 2738, kBookRankStarOn = 2739;
constexpr int32_t kBookPageStarOff = 2742, kBookPageStarOn = 2743;
constexpr int32_t kBookUnderline = 1078;
constexpr int32_t kBookIconSkin = 1082;
constexpr uint32_t kBookNoLeftDrag = 0x10;  // the right button still shows the crop's details
// Matches the three-element arrays indexed by rank, so a rank count has to be limited to it before
// it is used as a loop bound.
constexpr int32_t kBookMaxRanks = 3;
// Upper limit for one registration out of a stack, applied in RegisterQuantity before the quantity
// is confirmed.
constexpr int32_t kBookMaxQuantity = 999;
constexpr uint32_t kBookMoveLeftDown = 0x0201;  // WM_LBUTTONDOWN
constexpr uint8_t kBookSecondModeWarning = 0x08;

Rect BookRect(int32_t l, int32_t t, int32_t r, int32_t b) { return Rect{l, t, r, b}; }

// A static of the book at the rectangle moved by (-4, -4).
void BookStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, Rect r, int32_t font, uint32_t align, uint32_t colour,
                const char16_t* text = u"") {
    GuideBookStatic(s, parent, r, font, align, colour, CFarmGuideBookWnd::kWindowId, text);
}

// Slots run left to right in two columns 214 pixels apart, with rows 50 pixels apart. Slot 3 is
// the right column of the second row, so an icon at (25, 60) moves to (239, 110).
Rect BookSlotRect(const Rect& first, int32_t s) {
    Rect r = first;
    r.Offset(214 * (s % 2), 50 * (s / 2));
    return r;
}

std::u16string BookKeyText(const char* key) { return LookupTextF("%s", key); }

}  // namespace

// ---- rules ----

FarmBookSlot FarmBookSlotOf(int32_t count, int32_t threshold1, int32_t increment2, int32_t increment3,
                            int32_t rankCount, int32_t mode, int32_t target) {
    // The second and third thresholds are increments on the one before. With 5, 10, 20, three
    // ranks and a count of 8, rank 1 is reached, missing is 7 (to rank 2) and stillNeeded is 27,
    // because 8 + 27 = 35 = 5 + 10 + 20.
    FarmBookSlot s;
    rankCount = std::min(rankCount, kBookMaxRanks);
    // A non-zero mode has no ranks: only the distance to the single target counts, and a count at
    // or above it leaves both amounts at zero.
    if (mode != 0) {
        if (count < target) s.missing = s.stillNeeded = target - count;
        return s;
    }
    // A first threshold below 1 earns no rank, whatever the count, because the ranked branch asks
    // for at least 1.
    if (count < threshold1) {
        s.missing = s.stillNeeded = threshold1 - count;
    } else if (rankCount >= 1 && threshold1 >= 1) {
        s.rank = 1;
        // How far the count is past the second rank; negative means the slot is still on its way
        // there. For a count of 20 with 5, 10, 20 this is 5, so rank 2 is held and 15 are missing
        // for rank 3.
        const int32_t d = count - threshold1 - increment2;
        if (d < 0 && rankCount > 1) s.missing = s.stillNeeded = increment2 - (count - threshold1);
        if (d >= 0 && rankCount >= 2) {
            s.rank = 2;
            const int32_t e = d - increment3;
            if (e < 0 && rankCount > 2) s.missing = s.stillNeeded = increment3 - d;
            if (e >= 0 && rankCount >= 3) s.rank = 3;
        }
    }
    // The step in progress is already in stillNeeded, so only the steps after it are added: from
    // rank 0 of three both increments, from rank 1 only the third, from rank 2 nothing.
    for (int32_t k = s.rank + 1; k <= rankCount - 1; ++k) s.stillNeeded += k == 1 ? increment2 : increment3;
    return s;
}

// Counts ranks from the first upwards and stops at the first one that not every shown entry has
// reached. With 10 entries and reached {10, 10, 4} the result is 2.
int32_t FarmBookCompleteRanks(const std::array<int32_t, 3>& reached, int32_t entriesShown) {
    int32_t complete = 0;
    while (complete < kBookMaxRanks && reached[static_cast<size_t>(complete)] == entriesShown) ++complete;
    return complete;
}

// Pages count from 1 and wrap at both ends: with 5 pages, a step of -1 from page 1 gives 5 and a
// step of 1 from page 5 gives 1.
int32_t FarmBookWrapPage(int32_t page, int32_t step, int32_t pageCount) {
    const int32_t next = page + step;
    if (next < 1) return pageCount;
    if (next > pageCount) return 1;
    return next;
}

// ---- the entry icon ----

int32_t CFarmGuideBookIcon::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    CFarmGuideBookWnd& w = CFarmGuideBookWnd::Instance();
    // A drop on an entry icon reaches the icon, not the window, so it is handed on here. Which
    // icon was hit does not matter, since DropItem finds the slot from the item itself.
    if (message == kIconDropMessage && (wParam & 0xFFFF) == static_cast<uint64_t>(kInventoryIconId) && parent == &w) {
        w.DropItem(static_cast<uint32_t>(lParam));
        return 1;
    }
    return CItemIcon::OnMessage(message, wParam, lParam, result);
}

// ---- the window ----

CFarmGuideBookWnd& CFarmGuideBookWnd::Instance() {
    static CFarmGuideBookWnd window;
    return window;
}

// Looked up anew by entryId_ on every call, and null while no valid entry is selected, so callers
// check it before use.
const FarmBookRecord* CFarmGuideBookWnd::Row() const { return CFarmGuideBookContainer::Instance().FindById(entryId_); }

bool CFarmGuideBookWnd::BoxPending() const { return FarmBoxIsOpen(box_); }

int32_t CFarmGuideBookWnd::OnCreate() {
    // Paired with ResumeAutoFocus near the end; an early return added in between would leave
    // automatic focus suspended.
    vanta::SuspendAutoFocus();
    BookStatic(title_, this, BookRect(10, 25, 170, 41), 3, 8, 0xFFFFFFFF);
    BookStatic(page_, this, BookRect(413, 45, 427, 59), 2, 0x20, kEntryColour);
    BookStatic(slash_, this, BookRect(426, 41, 433, 55), 2, 0, kEntryColour, u"/");
    BookStatic(pageCountText_, this, BookRect(440, 45, 454, 59), 2, 0x20, kEntryColour);
    GuideBookButton(menuButton_, this, BookRect(174, 27, 188, 41), kMenuButtonId, {956, 959, 957, 958, 960});
    GuideBookButton(previous_, this, BookRect(390, 40, 406, 56), kPreviousId, {937, 940, 938, 939, 941});
    GuideBookButton(next_, this, BookRect(453, 40, 469, 56), kNextId, {942, 945, 943, 944, 946});
    GuideBookButton(reload_, this, BookRect(413, 19, 469, 36), kReloadId, {987, 990, 988, 989, -1});
    GuideBookButton(reward_, this, BookRect(283, 21, 383, 45), kRewardId, {2507, 2509, 2508, 2507, 2510});
    // Stays disabled until SetPageData or SetRewardState brings a non-zero state.
    reward_.EnableWindow(0);
    for (int32_t s = 0; s < kSlots; ++s) {
        const auto k = static_cast<size_t>(s);
        CFarmGuideBookIcon& icon = icons_[k];
        icon.Create(vanta::kStyleVisible, BookSlotRect(BookRect(25, 60, 59, 94), s), this, kFirstIconId + s);
        icon.SetSkin(kBookIconSkin);
        icon.mouseFlags = kBookNoLeftDrag;
        BookStatic(names_[k], this, BookSlotRect(BookRect(65, 62, 230, 74), s), 1, 0, kDimColour);
        names_[k].mode = 3;
        BookStatic(counts_[k], this, BookSlotRect(BookRect(70, 80, 160, 90), s), 0, 0, kDimColour);
        rankStars_[k].fill(kBookRankStarOff);
    }
    pageStars_.fill(kBookPageStarOff);
    // The relay's control id is what OnMessage compares with lParam to recognise a message box
    // answer.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kMsgBoxCtrlId);
    // The window is a single static object that outlives each closing, so the state of the
    // previous opening has to be reset here by hand.
    entryId_ = -1;
    pageCount_ = currentPage_ = 0;
    category_.clear();
    registered_.fill(0);
    slots_.fill(FarmBookSlot{});
    rankCount_ = entriesShown_ = completeRanks_ = quantity_ = 0;
    rewardState_ = 0;
    dropSlot_ = -1;
    droppedSerial_ = -1;
    box_ = nullptr;
    menu_.Forget();
    // Has to come before RequestPage, which sends the entryId_ chosen here.
    SelectCategory(0);
    RequestPage();
    // The first request does not block the reader's first steps.
    requestInFlight_ = false;
    secondModeWarning_ = warningShown_ = errorBoxShown_ = false;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Allows one request at a time. A failed send leaves the flag clear, so the next attempt is not
// blocked.
bool CFarmGuideBookWnd::RequestPage() {
    if (requestInFlight_) return false;
    if (SendFarmBookPageRequest(entryId_) < 0) return false;
    requestInFlight_ = true;
    return true;
}

void CFarmGuideBookWnd::SelectCategory(int32_t index) {
    const std::vector<std::u16string>& categories = CFarmGuideBookContainer::Instance().Categories();
    // An index out of range, which includes index 0 when there are no categories, leaves the
    // window without an entry and with page 0 of 0.
    if (index < 0 || index >= static_cast<int32_t>(categories.size())) {
        title_.SetText(u"");
        entryId_ = -1;
        pageCount_ = currentPage_ = 0;
        return;
    }
    const std::u16string& name = categories[static_cast<size_t>(index)];
    const int32_t first = CFarmGuideBookContainer::Instance().FindPageEntry(name, 0);
    const FarmBookRecord* row = CFarmGuideBookContainer::Instance().FindById(first);
    // Returns before any member is changed, so the category shown until now stays in place.
    if (first < 0 || row == nullptr) {
        GuideBookLogDebug("ERROR : [ %s ]category setting is abnormal", name);
        return;
    }
    category_ = name;
    title_.SetText(name.c_str());
    entryId_ = first;
    pageCount_ = CFarmGuideBookContainer::Instance().CountEntries(name);
    // The table counts pages from 0, the window from 1; TurnPage subtracts the 1 again for its
    // lookup.
    currentPage_ = row->page + 1;
    // Shows the names of the new page at once; its counts and stars follow when SetPageData is
    // called.
    RefreshEntries(0);
}

void CFarmGuideBookWnd::TurnPage(int32_t step) {
    const int32_t old = currentPage_;
    currentPage_ = FarmBookWrapPage(currentPage_, step, pageCount_);
    const int32_t found = CFarmGuideBookContainer::Instance().FindPageEntry(category_, currentPage_ - 1);
    entryId_ = found;
    RequestPage();
    if (found < 0) {
        GuideBookLogDebug("ERROR : Page setting of [ %s ]category is abnormal", category_);
        currentPage_ = old;
    }
    RefreshEntries(0);
}

void CFarmGuideBookWnd::SetPageData(int32_t entryId, const int16_t* counts, int32_t n, uint8_t state, uint8_t mode) {
    // The counts are ranked by the thresholds of the page they belong to
    // (an answer that arrives after a later page change is that page's).
    secondModeWarning_ = mode != 0 && (state & kBookSecondModeWarning) != 0;
    entryId_ = entryId;
    const FarmBookRecord* row = Row();
    // Clamped because it bounds the loops over the star arrays, which hold three elements. Without
    // a record no stars are drawn.
    rankCount_ = row != nullptr ? std::clamp(row->bookValue, 0, kBookMaxRanks) : 0;
    reward_.EnableWindow(state != 0 ? 1 : 0);
    rewardState_ = state;
    std::array<int32_t, 3> reached{};
    for (int32_t s = 0; s < kSlots; ++s) {
        const auto k = static_cast<size_t>(s);
        // Slots beyond the n delivered counts, or all of them when counts is null, are taken as 0.
        registered_[k] = s < n && counts != nullptr ? counts[s] : int16_t{0};
        slots_[k] = FarmBookSlot{};
        rankStars_[k].fill(kBookRankStarOff);
        if (row == nullptr) continue;
        slots_[k] = FarmBookSlotOf(registered_[k], row->rankValue1[s], row->rankValue2[s], row->rankValue3[s], rankCount_,
                                   mode, row->rankValue4[s]);
        // A slot counts for its own rank and each one below: a slot at rank 2 raises reached[0]
        // and reached[1]. FarmBookCompleteRanks relies on this.
        for (int32_t r = 0; r < slots_[k].rank; ++r) ++reached[static_cast<size_t>(r)];
        for (int32_t j = 0; j < rankCount_; ++j) {
            // The lit sprites have consecutive ids, one per rank position, while the unlit one is
            // shared. In a non-zero mode every star of the page is lit regardless of the counts.
            rankStars_[k][static_cast<size_t>(j)] = mode != 0 || j < slots_[k].rank ? kBookRankStarOn + j : kBookRankStarOff;
        }
    }
    // Has to run before the complete ranks are worked out, since it recounts entriesShown_, which
    // they are compared with.
    RefreshEntries(mode);
    completeRanks_ = mode != 0 ? kBookMaxRanks : FarmBookCompleteRanks(reached, entriesShown_);
    for (int32_t j = 0; j < kBookMaxRanks; ++j) {
        pageStars_[static_cast<size_t>(j)] = j < completeRanks_ ? kBookPageStarOn + j : kBookPageStarOff;
    }
}

void CFarmGuideBookWnd::RefreshEntries(int32_t mode) {
    const FarmBookRecord* row = Row();
    // In a non-zero mode a record with at most three ranks shows 0 as its missing number, although
    // slots_ still holds the real amount for ConfirmRegister.
    const bool hideCounts = row != nullptr && row->bookValue <= kBookMaxRanks && mode != 0;
    page_.SetText(GuideBookNumber(currentPage_).c_str());
    pageCountText_.SetText(GuideBookNumber(pageCount_).c_str());
    entriesShown_ = 0;
    for (int32_t s = 0; s < kSlots; ++s) {
        const auto k = static_cast<size_t>(s);
        CFarmGuideBookIcon& icon = icons_[k];
        icon.mouseFlags = kBookNoLeftDrag;
        const ItemMasterRecord* item =
            row != nullptr && row->rankItemId[s] > 0 ? CItemContainer::Instance().Find(row->rankItemId[s]) : nullptr;
        // An id of 0 or below, or one without an item record, blanks the slot and leaves it out of
        // entriesShown_.
        if (item == nullptr) {
            icon.SetItem(-1, nullptr, 0);
            icon.halfTint = 0;
            names_[k].SetText(u"");
            counts_[k].SetText(u"");
            continue;
        }
        // DrawAlt uses this total as the number of leading slots to decorate, so filled slots are
        // expected to come before blank ones.
        ++entriesShown_;
        icon.SetItem(-1, item, 0);
        // Entries with nothing registered yet are greyed, icon and texts alike, but only in mode
        // 0.
        const bool dim = registered_[k] <= 0 && mode == 0;
        icon.halfTint = dim ? 2 : 0;
        names_[k].textColour = counts_[k].textColour = dim ? kDimColour : kEntryColour;
        names_[k].SetText(item->name.c_str());
        std::u16string count = FillTextArguments(BookKeyText("GAME_FCFARM_GUIDEBOOKWND_RANKNUM").c_str(),
                                                 {TextArgument::Number(hideCounts ? 0 : slots_[k].missing)});
        if (count.size() > 63) count.resize(63);
        counts_[k].SetText(count.c_str());
    }
}

void CFarmGuideBookWnd::SetRewardState(int8_t state) {
    // A negative state keeps the stored one and merely applies it to the button again, which
    // brings the button back after OnCommand disabled it if a reward state is still set.
    if (state >= 0) rewardState_ = static_cast<uint8_t>(state);
    reward_.EnableWindow(rewardState_ != 0 ? 1 : 0);
}

// Overwrites box_, so each caller first makes sure that no box is open or clears the pointer. The
// answer comes back through relay_ as a WM_COMMAND to OnMessage, with kBoxAnswer standing for OK.
void CFarmGuideBookWnd::ShowBox(const std::u16string& text, MsgBoxType type) {
    box_ = ShowMsgBox(nullptr, text.c_str(), true, type, 0, 0, 0, &relay_, kBoxAnswer);
}

void CFarmGuideBookWnd::ShowErrorBox() {
    // Makes OnMessage treat OK on this box as a plain dismissal; otherwise it would go on to send
    // a registration.
    errorBoxShown_ = true;
    FarmCloseBox(box_);
    ShowBox(BookKeyText("GAME_FCFARM_GUIDEBOOKWND_ERRORMSGBOX"), kMsgBoxOk);
}

// Gives the first slot that asks for the item, or -1 if the page has none.
int32_t CFarmGuideBookWnd::FindSlot(const FarmBookRecord& row, int32_t itemId) const {
    for (int32_t s = 0; s < kSlots; ++s) {
        if (row.rankItemId[s] == itemId) return s;
    }
    return -1;
}

void CFarmGuideBookWnd::DropItem(uint32_t serial) {
    // A pending box still refers to dropSlot_ and droppedSerial_, so a second drop must not
    // replace them before it is answered.
    if (BoxPending() || menu_.IsOpen()) return;
    const ItemMasterRecord* master = nullptr;
    const ItemRecord* item = FarmDroppedItem(serial, &master);
    if (item == nullptr) return;
    // Items without the lowest flag bit are refused with a log text before the page is searched.
    if ((item->ItemFlags & 1u) == 0) {
        FarmLogKey("GAME_FCFARM_GUIDEBOOKWND_UNKNOWN");
        return;
    }
    const FarmBookRecord* row = Row();
    const int32_t slot = row != nullptr ? FindSlot(*row, master->id) : -1;
    if (slot < 0) {
        FarmLogKey("GAME_FCFARM_GUIDEBOOKWND_DROP_ERROR");
        return;
    }
    dropSlot_ = slot;
    droppedSerial_ = static_cast<int32_t>(serial);
    // A single item goes straight to the confirmation. For a larger stack the quantity dialog
    // opens, and its result returns to RegisterQuantity through the operation registered for
    // kQuantityMode.
    if (item->Count <= 1) {
        ConfirmRegister(master->id, 1);
    } else {
        OpenMoveItem(serial, master, item->Count, kQuantityMode, 0, 0);
    }
}

void CFarmGuideBookWnd::RegisterQuantity(uint32_t serial, int32_t quantity) {
    // The item and the slot are looked up again because the stack may be gone or another page open
    // by the time the quantity dialog is answered.
    const ItemMasterRecord* master = nullptr;
    const ItemRecord* item = FarmDroppedItem(serial, &master);
    const FarmBookRecord* row = Row();
    if (item == nullptr || row == nullptr) return;
    const int32_t slot = FindSlot(*row, master->id);
    if (slot < 0) {
        FarmLogKey("GAME_FCFARM_GUIDEBOOKWND_DROP_ERROR");
        return;
    }
    dropSlot_ = slot;
    droppedSerial_ = static_cast<int32_t>(serial);
    ConfirmRegister(master->id, std::min(quantity, kBookMaxQuantity));
}

void CFarmGuideBookWnd::ConfirmRegister(int32_t itemId, int32_t quantity) {
    const ItemMasterRecord* master = itemId > 0 ? CItemContainer::Instance().Find(itemId) : nullptr;
    // The range check protects the slots_ lookup below, as dropSlot_ is -1 until something has
    // been dropped.
    if (BoxPending() || master == nullptr || dropSlot_ < 0 || dropSlot_ >= kSlots) return;
    quantity_ = quantity;
    // Measured to the last rank, not just the next one, so one registration can cross several
    // ranks.
    const int32_t needed = slots_[static_cast<size_t>(dropSlot_)].stillNeeded;
    const bool cut = quantity_ > needed;
    // An excess is cut, not refused: 40 offered with 27 needed asks to confirm 27, using the text
    // for a reduced amount. If nothing is needed any more, the error box appears instead.
    if (cut) {
        quantity_ = needed;
        if (needed == 0) {
            ShowErrorBox();
            return;
        }
    }
    std::u16string text =
        FillTextArguments(BookKeyText(cut ? "GAME_FCFARM_GUIDEBOOKWND_CONFIRM_OVER" : "GAME_FCFARM_GUIDEBOOKWND_CONFIRM").c_str(),
                          {TextArgument::Text(master->name.c_str()), TextArgument::Number(quantity_)});
    if (text.size() > 127) text.resize(127);
    ShowBox(text, kMsgBoxOkCancel);
}

// Ends a registration after its box was answered. It only forgets the box pointer and does not
// close the box, unlike ShowErrorBox and OnClose.
void CFarmGuideBookWnd::ResetRegistration() {
    box_ = nullptr;
    quantity_ = 0;
    errorBoxShown_ = false;
    warningShown_ = false;
    dropSlot_ = 0;
    droppedSerial_ = -1;
}

void CFarmGuideBookWnd::ToggleMenu() {
    menu_.Toggle(CFarmGuideBookContainer::Instance().Categories(), title_, this, &menuButton_);
}

void CFarmGuideBookWnd::CloseMenu() { menu_.Close(title_); }

void CFarmGuideBookWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    // The bevel is drawn 2 pixels in from the left and top and 6 pixels beyond the right and
    // bottom of the title.
    Rect t = title_.GetAbsRect();
    vanta::DrawBevelRect(Rect{t.left + 2, t.top + 2, t.right + 6, t.bottom + 6}, 1.0f, 0xFFAF9687, 0xFFE6D2B4,
                         0xFFE6D2B4, 0);
    vanta::ImageRecord line{};
    vanta::LookupUiSpriteImage(kBookUnderline, &line);
    for (int32_t s = 0; s < entriesShown_; ++s) {
        const auto k = static_cast<size_t>(s);
        // These rectangles are relative to the window, so its absolute corner is added for
        // drawing.
        const Rect name = names_[k].rect, count = counts_[k].rect;
        if (line.texture != nullptr) {
            vanta::DrawImageStretched(line, abs.left + name.left - 2, abs.top + name.bottom + 7, abs.left + name.right + 2,
                                      abs.top + name.bottom + 7 + line.height, 1.0f, 0xFFFFFFFF);
        }
        for (int32_t j = 0; j < rankCount_; ++j) {
            // Rank stars are 14 pixels wide and 16 apart, starting 10 pixels right of the count
            // text.
            const int32_t x = abs.left + count.right + 10 + 16 * j, y = abs.top + count.bottom - 6;
            FarmDrawSprite(rankStars_[k][static_cast<size_t>(j)], Rect{x, y, x + 14, y + 14});
        }
    }
    for (int32_t j = 0; j < rankCount_; ++j) {
        // Page stars are 24 pixels wide and 26 apart, so the third starts at 200 + 52 = 252 from
        // the window's left edge.
        const int32_t x = abs.left + 200 + 26 * j, y = abs.top + 20;
        FarmDrawSprite(pageStars_[static_cast<size_t>(j)], Rect{x, y, x + 24, y + 24});
    }
}

void CFarmGuideBookWnd::OnClose() {
    if (menu_.IsOpen()) CloseMenu();
    FarmCloseBox(box_);
    // With the pointer cleared, OnMessage no longer takes a late box answer for a registration.
    box_ = nullptr;
    SendFarmBookClose();
    CCtrlDialog::OnClose();
}

int32_t CFarmGuideBookWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // Other input keeps the dialog's own handling (its caption drag).
    if (message == kBookMoveLeftDown && menu_.TakeLeftPress(CFarmGuideBookContainer::Instance().Categories(), title_, this,
                                                       &menuButton_, x, y, requestInFlight_)) {
        return 1;
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CFarmGuideBookWnd::OnCommand(int32_t id) {
    switch (id) {
        case kMenuButtonId:
        case kPreviousId:
        case kNextId:
            return TakeGuideBookButton(*this, id);
        case kReloadId:
            RequestPage();
            return 1;
        case kRewardId:
            // Disabled only after a successful send, so a claim cannot be repeated until
            // SetPageData or SetRewardState enables the button again, while a failed send can be
            // retried at once.
            if (SendFarmBookReward(entryId_) >= 0) reward_.EnableWindow(0);
            return 1;
        default:
            return 1;
    }
}

int32_t CFarmGuideBookWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // Without a pending box the answer is not handled here and falls through to the checks below.
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId && box_ != nullptr) {
        const bool ok = static_cast<int32_t>(wParam) == kBoxAnswer;
        if (ok && !errorBoxShown_) {
            // The first OK is answered with a second box instead of a send. warningShown_ then
            // lets the next OK through, while Cancel on either box ends in ResetRegistration.
            if (secondModeWarning_ && !warningShown_) {
                // Cleared without closing, as this box has just been answered; ShowBox then stores
                // the new one.
                box_ = nullptr;
                warningShown_ = true;
                ShowBox(BookKeyText("GAME_FCFARM_GUIDEBOOKWND_ANOTHERWARNING"), kMsgBoxOkCancel);
                return 1;
            }
            // A stack that shrank or went meanwhile is not registered beyond what is held.
            const ItemMasterRecord* master = nullptr;
            const ItemRecord* item = FarmDroppedItem(static_cast<uint32_t>(droppedSerial_), &master);
            if (item != nullptr && item->Count >= quantity_) {
                SendFarmBookRegister(entryId_, dropSlot_, droppedSerial_, quantity_);
            } else {
                FarmLogKey("GAME_FCFARM_GUIDEBOOKWND_DROP_ERROR");
            }
        }
        // Reached after OK, Cancel, the error box and a failed recheck alike, so no flag or serial
        // carries over to the next drop.
        ResetRegistration();
        return 1;
    }
    if (message == platform::WM_COMMAND && lParam == kMenuId) {
        const auto categories = static_cast<int32_t>(CFarmGuideBookContainer::Instance().Categories().size());
        menu_.TakeCategoryChoice(static_cast<int32_t>(wParam), categories, requestInFlight_, title_, [this](int32_t i) {
            // Selecting comes first because the request carries the entryId_ of the new category.
            SelectCategory(i);
            RequestPage();
        });
        return 1;
    }
    // Drops on the window itself are treated the same way as those the entry icons pass on.
    if (message == kIconDropMessage && (wParam & 0xFFFF) == static_cast<uint64_t>(kInventoryIconId)) {
        DropItem(static_cast<uint32_t>(lParam));
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void OpenFarmGuideBookWnd() {
    OpenGuideBookWindow(CFarmGuideBookWnd::Instance(), u"UI_FARMGUIDEBOOK_WND", "GAME_FCFARM_GUIDEBOOKWND_TITTLE", CFarmGuideBookWnd::kWindowId, kBookWidth, kBookHeight);
}

void CloseFarmGuideBookWnd() {
    CFarmGuideBookWnd& w = CFarmGuideBookWnd::Instance();
    // Destroying is limited to a created window, so the call may be repeated or made while the
    // book is closed.
    if (w.IsCreated()) w.Destroy();
}

bool IsFarmGuideBookWndOpen() { return CFarmGuideBookWnd::Instance().IsCreated(); }

void RegisterFarmGuideBookWindow() {
    RegisterWindowAction("CloseFarmGuideBookWnd", CloseFarmGuideBookWnd);
    SetMoveItemOperation(CFarmGuideBookWnd::kQuantityMode, [](const MoveItemRequest& r) {
        // The quantity dialog can outlast the book; a result that arrives after the book was
        // closed is dropped.
        if (IsFarmGuideBookWndOpen()) CFarmGuideBookWnd::Instance().RegisterQuantity(r.serial, r.count);
    });
    RegisterFarmWindowEntry("CFarmGuideBookWnd", CloseFarmGuideBookWnd, IsFarmGuideBookWndOpen);
}
