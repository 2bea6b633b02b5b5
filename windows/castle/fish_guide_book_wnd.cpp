// The fish guide book window.
#include "windows/castle/fish_guide_book_wnd.h"

#include <algorithm>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/guide_farm_tables.h"
#include "data/item_container.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "windows/castle/farm_window_parts.h"
#include "session/game_send.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/castle/farm_guide_book_wnd.h"

using vanta::Rect;

namespace {

// Shows one page of a fish category at a time and marks which fish the player has caught.
// SelectCategory or TurnPage fills pageEntries_, RequestPage sends those ids, and SetCaughtMask
// turns the answer into shownIds_, the reward button and the row texts. One row index ties
// together the page entries, the mask bits, shownIds_, the statics and the marks, so the entries
// must be set before the request and stay unchanged until its answer. requestInFlight_ holds back
// a second request and a category step while an answer is awaited.
constexpr int32_t kFishBookWidth = 432, kFishBookHeight = 400;
constexpr int32_t kFishBookRowStep = 17;
constexpr int32_t kFishBookHeaderFrames = 1434;
constexpr uint32_t kFishBookLeftDown = 0x0201;  // WM_LBUTTONDOWN
constexpr int32_t kFishBookNameChars = 63;

// The column headers: number, name and properties.
constexpr Rect kFishBookHeaders[3] = {{18, 87, 58, 105}, {58, 87, 289, 105}, {289, 87, 421, 105}};

Rect FishBookHeaderRect(int32_t i) {
    Rect r = kFishBookHeaders[i];
    // The table's first box, 18, 87, 58, 105, becomes 14, 83, 54, 101 inside the window.
    r.Offset(-4, -4);
    return r;
}

void FishBookStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, int32_t font, uint32_t align,
                    uint32_t colour, const char16_t* text = u"") {
    GuideBookStatic(s, parent, r, font, align, colour, CFishGuideBookWnd::kWindowId, text);
}

// A row's static: not moved, the row statics' own control id.
void FishBookRowStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r) {
    s.Create(vanta::kStyleVisible, u"", r, parent, CFishGuideBookWnd::kRowStaticId);
    // If the font is not available the static keeps the one it has.
    if (CdxTexFont* f = vanta::GetTexFont(1)) s.SetFont(f);
    s.SetMargins(0, 0);
    s.textColour = CFishGuideBookWnd::kEntryColour;
    s.textFormat = 0;
}

vanta::CToolTip* FishBookTips() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    // Null while there is no desktop, so callers test the result before adding or removing tools.
    return desktop != nullptr ? desktop->ToolTip() : nullptr;
}

constexpr uint32_t kFishBookCounterFill = 0xFFE6DCC4;

void FishBookFrame(vanta::CCtrlBase* owner, const vanta::FrameImageSet& set, int32_t left, int32_t top, int32_t right,
                   int32_t bottom) {
    vanta::DrawFrameImages(owner, left, top, right, bottom, set, 0xFFFFFFFF, false, 0);
}

}  // namespace

// ---- rules ----

int32_t FishBookWrapCategory(int32_t index, int32_t step, int32_t count) {
    // With five categories, a step of -1 from 0 gives 4 and a step of 1 from 4 gives 0. Without
    // categories the result is 0, which SelectCategory then rejects as out of range.
    if (count <= 0) return 0;
    const int32_t next = index + step;
    if (next < 0) return count - 1;
    if (next >= count) return 0;
    return next;
}

bool FishBookRewardOpen(uint16_t mask, int32_t entries, uint8_t rewardTaken) {
    // An empty page (its lookup failed) has nothing to reward.
    if (entries <= 0) return false;
    int32_t caught = 0;
    // Bits beyond the page's entries are not counted. With three entries, mask 7 gives three
    // caught and opens the reward if it was not taken, while mask 5 gives two and keeps it closed.
    for (int32_t i = 0; i < entries && i < CFishGuideBookWnd::kRows; ++i) caught += (mask >> i) & 1;
    return rewardTaken == 0 && caught == entries;
}

// ---- the window ----

CFishGuideBookWnd& CFishGuideBookWnd::Instance() {
    static CFishGuideBookWnd window;
    return window;
}

int32_t CFishGuideBookWnd::OnCreate() {
    // Automatic focus stays suspended while the child controls are made, and must be resumed
    // before leaving.
    vanta::SuspendAutoFocus();
    FishBookStatic(title_, this, Rect{31, 29, 191, 45}, 3, 8, 0xFFFFFFFF);
    FishBookStatic(page_, this, Rect{361, 61, 375, 75}, 2, 0x20, kEntryColour);
    FishBookStatic(slash_, this, Rect{374, 57, 381, 71}, 2, 0, kEntryColour, u"/");
    FishBookStatic(pageCountText_, this, Rect{388, 61, 402, 75}, 2, 0x20, kEntryColour);
    GuideBookButton(previousCategory_, this, Rect{14, 28, 28, 36}, kPreviousCategoryId, {961, 964, 962, 963, 965});
    GuideBookButton(nextCategory_, this, Rect{14, 38, 28, 46}, kNextCategoryId, {966, 969, 967, 968, 970});
    GuideBookButton(menuButton_, this, Rect{194, 31, 208, 45}, kMenuButtonId, {956, 959, 957, 958, 960});
    GuideBookButton(previous_, this, Rect{338, 56, 354, 72}, kPreviousId, {937, 940, 938, 939, 941});
    GuideBookButton(next_, this, Rect{401, 56, 417, 72}, kNextId, {942, 945, 943, 944, 946});
    GuideBookButton(reward_, this, Rect{14, 53, 114, 77}, kRewardId, {2507, 2509, 2508, 2507, 2510});
    // Disabled until SetCaughtMask learns that the whole page is caught and the reward not yet
    // taken.
    reward_.EnableWindow(0);
    for (int32_t i = 0; i < 3; ++i) {
        CTextButton& h = headers_[static_cast<size_t>(i)];
        h.Create(vanta::kStyleVisible, FishBookHeaderRect(i), this, kWindowId);
        if (CdxTexFont* f = vanta::GetTexFont(2)) h.SetFont(f);
        h.SetFrameImages(kFishBookHeaderFrames, -1);
        h.SetTextColor(0xFFFFFFFF);
        h.textAlign = CTextButton::kAlignCentre;
        h.SetText(LookupTextF("GAME_FCFISH_GUIDEBOOKWND_TEXTBTN%d", i).c_str());
        // The headers serve as labels only, so they take no clicks.
        h.EnableWindow(0);
    }
    vanta::CToolTip* tips = FishBookTips();
    for (int32_t r = 0; r < kRows; ++r) {
        const auto k = static_cast<size_t>(r);
        Rect number = FishBookHeaderRect(0);
        // Row 0 lies one step of 17 below the header and each further row another 17: row 2 is
        // moved by 51, from top 83 to 134.
        number.Offset(12, kFishBookRowStep + kFishBookRowStep * r);
        FishBookRowStatic(numbers_[k], this, number);
        Rect name = FishBookHeaderRect(1);
        name.right += 12;
        name.Offset(4, kFishBookRowStep + kFishBookRowStep * r);
        FishBookRowStatic(names_[k], this, name);
        names_[k].mode = 3;
        // The row number is the key that GetToolTip gets back. The rectangle is handed over by
        // address, and OnClose removes the tools again.
        if (tips != nullptr) tips->AddTool(this, nullptr, &names_[k].rect, r);
        marks_[k].fill(kMarkOff);
    }
    // The window object is a static that outlives each closing, so the page state of the last
    // opening is cleared here.
    pageEntries_.clear();
    pageCount_ = currentPage_ = 0;
    shownIds_.fill(-1);
    categoryIndex_ = 0;
    rewardId_ = -1;
    menu_.Forget();
    // The category must be chosen first, because the request is built from the entries it
    // collects.
    SelectCategory(0);
    RequestPage();
    // The first request does not block the reader's first steps.
    requestInFlight_ = false;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Sends the ids of the current page. False means that an answer is still awaited or that sending
// failed; an empty page is still sent, with a count of zero.
bool CFishGuideBookWnd::RequestPage() {
    if (requestInFlight_) return false;
    shownIds_.fill(-1);
    // A page never uses more than kRows entries, which also keeps the writes to both id arrays in
    // bounds.
    const auto n = static_cast<int32_t>(std::min(pageEntries_.size(), static_cast<size_t>(kRows)));
    std::array<uint16_t, kRows> ids{};
    for (int32_t i = 0; i < n; ++i) {
        // These ids are provisional: SetCaughtMask replaces them with -1 for each fish not caught.
        shownIds_[static_cast<size_t>(i)] = static_cast<int16_t>(pageEntries_[static_cast<size_t>(i)]);
        ids[static_cast<size_t>(i)] = static_cast<uint16_t>(shownIds_[static_cast<size_t>(i)]);
    }
    if (SendFishBookPageRequest(ids.data(), n) < 0) return false;
    // Set only after a successful send, so a failed one does not block the next try.
    requestInFlight_ = true;
    return true;
}

void CFishGuideBookWnd::SelectCategory(int32_t index) {
    CFishGuideBookContainer& table = CFishGuideBookContainer::Instance();
    const std::vector<std::u16string>& categories = table.Categories();
    // An index outside the list, as with an empty table, leaves a blank title and no entries;
    // category_ and categoryIndex_ keep their values.
    if (index < 0 || index >= static_cast<int32_t>(categories.size())) {
        title_.SetText(u"");
        pageEntries_.clear();
        pageCount_ = currentPage_ = 0;
        return;
    }
    const std::u16string name = categories[static_cast<size_t>(index)];
    std::vector<int32_t> entries = table.CollectPageIds(name, 0);
    // The first record is looked up before the entries are moved away, because the local list must
    // not be read after that.
    const FishBookRecord* first = entries.empty() ? nullptr : table.FindById(entries.front());
    pageEntries_ = std::move(entries);
    // If the category has no entries or its first record is missing, title, page numbers and
    // category index stay as they were.
    if (first == nullptr) {
        GuideBookLogDebug("ERROR : [ %s ]category setting is abnormal", name);
        return;
    }
    category_ = name;
    title_.SetText(name.c_str());
    pageCount_ = table.CountPages(name);
    // The table counts pages from 0 and the window from 1, so table page 0 is shown as page 1.
    currentPage_ = first->page + 1;
    categoryIndex_ = index;
}

void CFishGuideBookWnd::StepCategory(int32_t step) {
    // Changing the entries now would match the awaited mask against the wrong fish.
    if (requestInFlight_) return;
    const auto count = static_cast<int32_t>(CFishGuideBookContainer::Instance().Categories().size());
    SelectCategory(FishBookWrapCategory(categoryIndex_, step, count));
    RequestPage();
}

void CFishGuideBookWnd::TurnPage(int32_t step) {
    const int32_t old = currentPage_;
    currentPage_ = FarmBookWrapPage(currentPage_, step, pageCount_);
    // The wrapped page number counts from 1, so page 2 collects table page 1.
    pageEntries_ = CFishGuideBookContainer::Instance().CollectPageIds(category_, currentPage_ - 1);
    RequestPage();
    if (pageEntries_.empty()) {
        GuideBookLogDebug("ERROR : Page setting of [ %s ]category is abnormal", category_);
        currentPage_ = old;
    }
}

// Gives a record only if the row is on the page, its id is known and its item exists. RefreshRows
// and RowTip rely on this when they read the item's name without a null test.
const FishBookRecord* CFishGuideBookWnd::RowRecord(int32_t row) const {
    if (row < 0 || row >= static_cast<int32_t>(pageEntries_.size()) || row >= kRows) return nullptr;
    const int32_t id = pageEntries_[static_cast<size_t>(row)];
    if (id < 0) return nullptr;
    const FishBookRecord* record = CFishGuideBookContainer::Instance().FindById(id);
    if (record == nullptr || CItemContainer::Instance().Find(record->value1) == nullptr) return nullptr;
    return record;
}

// Bit i of the mask belongs to row i. With four entries and mask 5, rows 0 and 2 keep their ids
// and the others get -1, which the rest of the window reads as not caught.
void CFishGuideBookWnd::SetCaughtMask(uint16_t mask, uint8_t rewardTaken) {
    const auto n = static_cast<int32_t>(std::min(pageEntries_.size(), static_cast<size_t>(kRows)));
    for (int32_t i = 0; i < kRows; ++i) {
        const bool on = i < n && ((mask >> i) & 1u) != 0;
        shownIds_[static_cast<size_t>(i)] = on ? static_cast<int16_t>(pageEntries_[static_cast<size_t>(i)]) : int16_t{-1};
    }
    reward_.EnableWindow(FishBookRewardOpen(mask, n, rewardTaken) ? 1 : 0);
    // Cleared before the refresh so that RefreshRows picks the reward id from the page now shown.
    rewardId_ = -1;
    RefreshRows();
}

void CFishGuideBookWnd::RefreshRows() {
    page_.SetText(GuideBookNumber(currentPage_).c_str());
    pageCountText_.SetText(GuideBookNumber(pageCount_).c_str());
    // With a single page there is nowhere to turn, so both arrows are disabled.
    previous_.EnableWindow(pageCount_ != 1 ? 1 : 0);
    next_.EnableWindow(pageCount_ != 1 ? 1 : 0);
    for (int32_t j = 0; j < kRows; ++j) {
        const auto k = static_cast<size_t>(j);
        // Reset before the early exits below, so an empty or uncaught row does not keep the marks
        // of the previous page.
        marks_[k].fill(kMarkOff);
        const FishBookRecord* record = RowRecord(j);
        if (record == nullptr) {
            numbers_[k].SetText(u"");
            names_[k].SetText(u"");
            continue;
        }
        // The first row with a valid record supplies the reward id for the whole page. This comes
        // before the caught test, so an uncaught fish can supply it too.
        if (rewardId_ == -1) rewardId_ = record->value4;
        // Numbers count from 1 on each page with two digits, so row 0 shows 01.
        numbers_[k].SetText(FillTextArguments(u"%02d", {TextArgument::Number(j + 1)}).c_str());
        if (shownIds_[k] < 0) {
            names_[k].SetText(kUncaughtName);
            continue;
        }
        std::u16string name = CItemContainer::Instance().Find(record->value1)->name;
        // Cut by UTF-16 units to 63; the tooltip still gives the full name.
        if (name.size() > kFishBookNameChars) name.resize(kFishBookNameChars);
        names_[k].SetText(name.c_str());
        for (int32_t m = 0; m < kMarks; ++m) {
            // Bit m of the flags selects mark m. If bit 1 is set, the second place gets
            // kMarkFirstOn + 1; a clear bit leaves kMarkOff.
            marks_[k][static_cast<size_t>(m)] = ((record->flags >> m) & 1u) != 0 ? kMarkFirstOn + m : kMarkOff;
        }
    }
}

std::u16string CFishGuideBookWnd::RowTip(int32_t row) const {
    const FishBookRecord* record = RowRecord(row);
    // An uncaught fish gives no tip, which would otherwise reveal the name its row hides.
    if (record == nullptr || shownIds_[static_cast<size_t>(row)] < 0) return {};
    return CItemContainer::Instance().Find(record->value1)->name;
}

int32_t CFishGuideBookWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    // Keys outside the rows, or a missing request, are left to the dialog.
    if (key < 0 || key >= kRows || request == nullptr) return CCtrlDialog::GetToolTip(key, request, extra);
    // The text is kept in a member because the request receives only a pointer to it; a local
    // string would be gone once this returns.
    tip_ = RowTip(key);
    if (tip_.empty()) return 0;
    static_cast<vanta::ToolTipRequest*>(request)->text = tip_.c_str();
    return 1;
}

void CFishGuideBookWnd::ToggleMenu() {
    menu_.Toggle(CFishGuideBookContainer::Instance().Categories(), title_, this, &menuButton_);
}

void CFishGuideBookWnd::CloseMenu() { menu_.Close(title_); }

void CFishGuideBookWnd::Draw() {
    // The dialog is drawn first so that the panels, frames and marks below lie on top of it.
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    // Boxes are taken from the statics' absolute places, so the drawing follows the window when it
    // is moved.
    const Rect t = title_.GetAbsRect();
    vanta::DrawBevelRect(Rect{t.left + 2, t.top + 2, t.right + 6, t.bottom + 6}, 1.0f, 0xFFAF9687, 0xFFFFFFFF,
                         0xFFFFFFFF, 0);
    // The page counter stands on a parchment panel of its own: the body
    // around it lets the windows behind show through.
    const Rect p = page_.GetAbsRect(), c = pageCountText_.GetAbsRect();
    vanta::DrawBevelRect(Rect{p.left - 4, p.top - 5, c.right + 4, c.bottom + 1}, 1.0f, kFishBookCounterFill, 0xFFAF9687,
                         0xFFAF9687, 0);
    const Rect h0 = headers_[0].GetAbsRect(), h1 = headers_[1].GetAbsRect(), h2 = headers_[2].GetAbsRect();
    const int32_t lastBottom = h0.bottom + kFishBookRowStep * kRows;
    if (const vanta::FrameImageSet* set = vanta::GetFrameImageSet(1)) {
        // One frame more than there are rows, because the frame at i = 0 surrounds the headers.
        for (int32_t i = 0; i <= kRows; ++i) {
            const int32_t dy = kFishBookRowStep * i;
            FishBookFrame(this, *set, h0.left, h0.top + dy, h2.right, h0.bottom + dy);
        }
        // A single tall frame around the name column, from the header to the last row, draws the
        // dividing lines on both of its sides.
        FishBookFrame(this, *set, h1.left, h1.top, h1.right + 1, lastBottom);
    }
    // Marks are drawn only for rows that have an entry.
    const auto rows = static_cast<int32_t>(std::min(pageEntries_.size(), static_cast<size_t>(kRows)));
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t m = 0; m < kMarks; ++m) {
            // Marks are 16 wide and 20 apart, leaving gaps of 4. Row 2 starts 18 + 34 = 52 below
            // the header's top.
            const int32_t x = h2.left + 8 + 20 * m, y = h2.top + 18 + kFishBookRowStep * i;
            FarmDrawSprite(marks_[static_cast<size_t>(i)][static_cast<size_t>(m)], Rect{x, y, x + 16, y + 16});
        }
    }
}

void CFishGuideBookWnd::OnClose() {
    // An open menu is closed while the title it works with still exists, before the dialog itself
    // closes.
    if (menu_.IsOpen()) CloseMenu();
    // The tools refer to the rectangles of the name statics and to this window, so they go before
    // it closes.
    if (vanta::CToolTip* tips = FishBookTips()) tips->DelAllTools(this);
    SendFishBookClose();
    CCtrlDialog::OnClose();
}

int32_t CFishGuideBookWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // Other input keeps the dialog's own handling (its caption drag).
    if (message == kFishBookLeftDown && menu_.TakeLeftPress(CFishGuideBookContainer::Instance().Categories(), title_, this,
                                                       &menuButton_, x, y, requestInFlight_)) {
        return 1;
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CFishGuideBookWnd::OnCommand(int32_t id) {
    switch (id) {
        case kPreviousCategoryId:
            StepCategory(-1);
            return 1;
        case kNextCategoryId:
            StepCategory(1);
            return 1;
        case kMenuButtonId:
        case kPreviousId:
        case kNextId:
            // The menu and page buttons go through a helper that is handed this window and the
            // button's id.
            return TakeGuideBookButton(*this, id);
        case kRewardId:
            // The button stays until the server's answer: a refused reward may be asked again.
            if (rewardId_ >= 0) SendFishBookReward(rewardId_);
            return 1;
        default:
            // Unknown ids are reported as handled too, so no command reaches the base dialog from
            // here.
            return 1;
    }
}

int32_t CFishGuideBookWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // A menu choice arrives as a command with the menu's id in lParam and the chosen entry in
    // wParam.
    if (message == platform::WM_COMMAND && lParam == kMenuId) {
        const auto categories = static_cast<int32_t>(CFishGuideBookContainer::Instance().Categories().size());
        menu_.TakeCategoryChoice(static_cast<int32_t>(wParam), categories, requestInFlight_, title_, [this](int32_t i) {
            // The same order as in StepCategory: the entries are replaced first, then requested.
            SelectCategory(i);
            RequestPage();
        });
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void OpenFishGuideBookWnd() {
    OpenGuideBookWindow(CFishGuideBookWnd::Instance(), u"UI_FISHGUIDEBOOK_WND", "GAME_FCFISH_GUIDEBOOKWND_TITTLE", CFishGuideBookWnd::kWindowId, kFishBookWidth, kFishBookHeight);
}

void CloseFishGuideBookWnd() {
    CFishGuideBookWnd& w = CFishGuideBookWnd::Instance();
    // Destroyed only if it exists, so closing twice is harmless.
    if (w.IsCreated()) w.Destroy();
}

bool IsFishGuideBookWndOpen() { return CFishGuideBookWnd::Instance().IsCreated(); }

void RegisterFishGuideBookWindow() {
    RegisterWindowAction("CloseFishGuideBookWnd", CloseFishGuideBookWnd);
    // The same close function serves the named window action and the farm window entry, next to
    // the test for an open window.
    RegisterFarmWindowEntry("CFishGuideBookWnd", CloseFishGuideBookWnd, IsFishGuideBookWndOpen);
}
