// The golem search window, its look-up edit and the item name choice list.
#include "windows/golem/golem_search_list.h"

#include <algorithm>

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/golem/golem_hock_manager.h"
#include "windows/golem/golem_list.h"
#include "windows/golem/golem_sell_shop_windows.h"
#include "windows/golem/golem_shop_manager.h"
#include "windows/shop/shop_windows.h"

using vanta::Rect;

namespace {

// Draws a page of eleven rows over the shared `GolemSearchList`, which owns the entries, the
// category, the hit position and the scroll position, while the window keeps just the golem id
// shown in each row. A comment search is handed to that list, whereas an item search sends an item
// id to the game, either at once when the typed name is known or after a pick in the second
// window. `FillRows` copies entries into the rows, and `Update` calls it again when the scroll bar
// has moved. Both windows are single objects that live on after closing, so being open means being
// created, and `OnCreate` has to reset what an earlier opening left behind.
constexpr const char16_t* kGolemListLayout = u"UI_GOLEM_LIST";
constexpr const char16_t* kSearchListLayout = u"UI_SERACHLIST_WND";
constexpr int32_t kGolemListCommand = 1300;
constexpr int32_t kSearchListCommand = 1370;
constexpr int32_t kGolemListTextId = 1301;
constexpr int32_t kGolemListScrollId = 1302;
constexpr int32_t kSearchListScrollId = 1372;
constexpr int32_t kGolemListRowStep = 16;
// The header strip ends at 56 and the first row starts at 38 + 20 = 58. Eleven rows of 16 pixels
// then reach down to 234, which fits the smallest window height of 240 + 16.
constexpr int32_t kGolemListHeaderTop = 38;
constexpr int32_t kGolemListHeaderBottom = 56;
constexpr uint32_t kGolemListStyle = 0x12C00000u | vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr uint32_t kGolemListBodyColour = 0xFF86411F;
constexpr uint32_t kGolemListMatchColour = 0xFF000099;
constexpr uint32_t kGolemListCurrentColour = 0xFF0033FF;
constexpr int32_t kGolemListWheelStep = 120;

// Built on first use, so the order in which static objects of different source files are set up
// does not matter to `BuildGolemListMenu` and `GetGolemListMenu`, which share this one object.
MenuTexts& GolemListMenu() {
    static MenuTexts menu(kMenuItemColour, kGolemListMenuCommand, 1);
    return menu;
}

// The three columns' left and right edges for a window width.
std::array<std::pair<int32_t, int32_t>, 3> GolemListColumns(int32_t w) {
    // Fractions are cut off, not rounded. At a width of 400, a is 110 and b is 71, giving the
    // columns 9 to 119, 120 to 191 and 192 to 371; the scroll bar starts at 380, clear of the last
    // one.
    const auto a = static_cast<int32_t>(w * 0.277);
    const auto b = static_cast<int32_t>(w * 0.179);
    return {std::pair{9, 9 + a}, std::pair{10 + a, 10 + a + b}, std::pair{11 + a + b, w - 29}};
}


// Sets up one text cell of a row. The body colour set here is just the start value, since `SetRow`
// and `Update` recolour cells by match and by the shop that is open.
void GolemListText(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, int32_t id, int32_t mode) {
    s.Create(vanta::kStyleVisible, u"", r, parent, id);
    if (CdxTexFont* f = vanta::GetTexFont(1)) s.SetFont(f);
    s.mode = mode;
    s.SetMargins(2, 1);  // a 16-pixel row still fits a line with the ellipsis
    s.textColour = kGolemListBodyColour;
}

// The golem whose shop the player has open (sell shop first, then purchase shop).
int64_t CurrentShopGolem() {
    // An id of 0 stands for no open shop. The wide signed result keeps a large unsigned id
    // positive, which the `current > 0` test in `Update` relies on.
    const uint32_t sell = CGolemShopManager::Instance().golemId;
    return sell != 0 ? sell : CGolemHockMng::Instance().golemId;
}

// The modal flag also selects the caption argument, null for a modal box and an empty string
// otherwise. No control is passed to receive the answer, so callers carry on without waiting for
// one.
void ShowGolemListBox(const char* key, bool modal) {
    const std::u16string text = LookupTextF("%s", key);
    ShowMsgBox(modal ? nullptr : u"", text.c_str(), modal, kMsgBoxOk, 0, 0, 0, nullptr, 1);
}

}  // namespace

// Fills the menu that a right click on a row pops up. Until this has run, `GetGolemListMenu` hands
// out the object without its texts.
void BuildGolemListMenu() { GolemListMenu().Fill("GAME_GOLEM_MENU_LIST_%d"); }

const MenuTexts& GetGolemListMenu() { return GolemListMenu(); }

// ---- the look-up edit ----

// Enter searches and goes no further: the edit line would follow it with the
// window's OK, which closes the search window and its list.
int32_t CGolemLookUpEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (key == platform::VK_RETURN && IsGolemListWndOpen()) {
        // A missing text counts as an empty one. `Search` then decides what empty means: an item
        // search ignores it, while a comment search still passes it to the list.
        const char16_t* text = GetText();
        CGolemListWnd::Instance().Search(text != nullptr ? text : u"");
        return 1;
    }
    return vanta::CEditLine::OnKeyDown(key, repeat, flags);
}

// ---- the golem search window ----

CGolemListWnd& CGolemListWnd::Instance() {
    static CGolemListWnd window;
    return window;
}

// Creates the controls with fixed places, as the window has no sizing of its own. The auto focus
// is suspended until all of them exist, so a new early return in between would have to resume it
// as well.
int32_t CGolemListWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    const int32_t w = Width(), h = Height();
    bar_.Create(vanta::kStyleVisible, Rect{w - 20, 38, w - 4, h - 4}, this, kGolemListScrollId);
    bar_.SetImages(97);
    bar_.page = kRows;
    // The range stays empty until `FillRows` knows how many golems are listed; `OpenGolemListWnd`
    // calls it once creation has succeeded.
    bar_.SetRange(0, 0);
    lookUp_.Create(vanta::kStyleVisible, vanta::kInputAny, Rect{182, 18, 314, 36}, this, kLookUpEdit);
    lookUp_.SetLimitText(90);
    if (CdxTexFont* f = vanta::GetTexFont(1)) lookUp_.SetFont(f);
    golem_shop_layout::SetUpButton(next_, this, kNextHit, {2166, 2169, 2167, 2168, 2170}, Rect{326, 18, 342, 34});
    golem_shop_layout::SetUpButton(previous_, this, kPreviousHit, {2161, 2164, 2162, 2163, 2165},
                                   Rect{346, 18, 362, 34});
    golem_shop_layout::SetUpButton(commentType_, this, kCommentType, {975, 976, 975, 0, 0}, Rect{14, 20, 26, 32});
    golem_shop_layout::SetUpButton(itemType_, this, kItemType, {975, 976, 975, 0, 0}, Rect{78, 20, 90, 32});
    commentType_.buttonType = itemType_.buttonType = vanta::kButtonToggle;
    // The comment search starts out pressed, so `SearchType` returns 0 until the player chooses
    // the item button.
    commentType_.SetImageState(1);
    const auto columns = GolemListColumns(w);
    const std::array<int32_t, 3> labels = {751, 752, 748};
    // The ids run 1345, 1346 and 1347. The middle one equals `kCategoryHeader`, which is why that
    // header alone stays enabled and reaches `OnCommand`.
    for (size_t c = 0; c < headers_.size(); ++c) {
        headers_[c].Create(vanta::kStyleVisible,
                           Rect{columns[c].first, kGolemListHeaderTop, columns[c].second, kGolemListHeaderBottom}, this,
                           1345 + static_cast<int32_t>(c));
        headers_[c].SetParts(1419, labels[c]);
        if (c != 1) headers_[c].EnableWindow(0);
    }
    vanta::SetStaticEllipsis(LookupTextF("%s", "FONT_3POINT_LEADER"));
    const int32_t firstRow = kGolemListHeaderTop + 20;
    for (int32_t r = 0; r < kRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        const int32_t y = firstRow + kGolemListRowStep * r;
        // The check boxes take the ids 1325 to 1335, one for each row, so `OnCommand` gets the row
        // back by subtracting `kCheckFirst`. Changing `kRows` must keep this range clear of the
        // header ids from 1345.
        golem_shop_layout::SetUpButton(row.check, this, kCheckFirst + r, {971, 972, 971, 0, 0},
                                       Rect{columns[0].first + 4, y + 4, columns[0].first + 16, y + 16});
        row.check.buttonType = vanta::kButtonToggle;
        GolemListText(row.name, this, Rect{columns[0].first + 20, y, columns[0].second, y + kGolemListRowStep},
                      kGolemListTextId, 3);
        GolemListText(row.category, this, Rect{columns[1].first, y, columns[1].second, y + kGolemListRowStep},
                      kGolemListTextId, 1);
        GolemListText(row.comment, this, Rect{columns[2].first, y, columns[2].second, y + kGolemListRowStep},
                      kGolemListTextId, 3);
        // The tool tip region lies over the comment cell but is keyed with the id of the row's
        // check box, and `GetToolTip` turns that key back into a row.
        golem_shop_layout::SetToolRegion(this, row.comment.rect, kCheckFirst + r);
        // An id of -1 marks an empty row, which `RowAt` passes over.
        rowGolem_[static_cast<size_t>(r)] = -1;
    }
    // The list outlives the window, so a new opening drops the old matches, search text and scroll
    // position. The entries and the current category are left alone here, because
    // `OpenGolemListWnd` shows them right afterwards.
    GolemSearchList& list = GolemSearchList::Instance();
    list.ClearMatches();
    list.searchText.clear();
    list.hitIndex = 0;
    list.scrollPosition = 0;
    lastScroll_ = 0;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Shows one entry in a row, or empties the row when the entry is null. Rows are reused while
// scrolling, so text, id, mark and comment colours are written anew each time.
void CGolemListWnd::SetRow(int32_t row, const GolemSearchEntry* e) {
    if (row < 0 || row >= kRows) return;
    Row& r = rows_[static_cast<size_t>(row)];
    rowGolem_[static_cast<size_t>(row)] = e != nullptr ? static_cast<int32_t>(e->golemId) : -1;
    r.name.SetText(e != nullptr ? e->name.c_str() : u"");
    r.comment.SetText(e != nullptr ? e->comment.c_str() : u"");
    r.category.SetText(CGolemShopManager::GetCategoryText(e != nullptr ? e->category : -1).c_str());
    r.check.SetImageState(e != nullptr && e->mark != 0 ? 1 : 0);
    // Clears the highlight over the whole comment first. Without this, the marked characters of
    // the entry shown here before would stay marked in the new text.
    r.comment.SetCharAttr(0, static_cast<int32_t>(r.comment.DisplayText().size()) + 1, ~0u, false);
    r.comment.textColour = kGolemListBodyColour;
    if (e != nullptr && e->matchType == GolemSearchList::kCommentMatch) {
        r.comment.textColour = kGolemListMatchColour;
        // The entry counts match positions from 1 and the control counts characters from 0. A
        // match at position 5 with length 3 therefore marks the characters 4 to 6.
        r.comment.SetCharAttr(e->matchPosition - 1, e->matchLength, e->matchFlags, true);
        r.name.textColour = kGolemListBodyColour;
    } else if (e != nullptr && e->matchType == GolemSearchList::kItemMatch) {
        // A row without a match does not set the name colour in this method; `Update` settles it
        // for rows that hold an entry.
        r.name.textColour = kGolemListMatchColour;
    }
    r.check.ShowWindow(e != nullptr ? 1 : 0);
}

// Brings the bar and the rows in line with the list. The range is set before the position, and the
// position is then read back from the bar, so the list and the rows both use the value the bar
// accepted.
void CGolemListWnd::FillRows() {
    if (!IsCreated()) return;
    GolemSearchList& list = GolemSearchList::Instance();
    bar_.SetRange(0, list.ListedCount());
    bar_.SetPos(list.scrollPosition);
    list.scrollPosition = bar_.position;
    // With the bar at 4, the rows show the display indices 4 to 14. An index without an entry
    // gives null, and `SetRow` empties that row.
    for (int32_t r = 0; r < kRows; ++r) SetRow(r, list.AtDisplayIndex(bar_.position + r));
    // Noting the position here keeps `Update` from taking this fill for a scroll and filling the
    // rows a second time.
    lastScroll_ = bar_.position;
}

int32_t CGolemListWnd::SearchType() const {
    if (commentType_.GetCheck() != 0) return 0;
    if (itemType_.GetCheck() != 0) return 1;
    return 2;
}

// Chooses between the two searches by the pressed button. The value 2, for no button pressed,
// takes the item route as well, since just 0 means a comment search.
void CGolemListWnd::Search(const std::u16string& text) {
    if (SearchType() != 0) {
        if (text.empty()) return;
        // A name the item container finds directly needs no choice and is sent at once. Otherwise
        // the choice window lists the candidates, and its `OnOK` sends the id instead.
        const ItemMasterRecord* item = CItemContainer::Instance().FindByName(text);
        if (item != nullptr) {
            SendGolemSearch(item->id);
        } else {
            OpenSearchListWnd(text);
        }
        return;
    }
    GolemSearchList::Instance().StartCommentSearch(text);
}

// Tests the three text cells of each filled row, so a point on a check box belongs to no row.
// Right and bottom edges are excluded: y = 73 is still row 0, while y = 74 is already row 1.
int32_t CGolemListWnd::RowAt(int32_t x, int32_t y) const {
    for (int32_t r = 0; r < kRows; ++r) {
        if (rowGolem_[static_cast<size_t>(r)] <= 0) continue;
        const Row& row = rows_[static_cast<size_t>(r)];
        for (const vanta::CStatic* s : {&row.name, &row.category, &row.comment}) {
            const Rect& b = s->rect;
            if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return r;
        }
    }
    return -1;
}

// The id was stored when the rows were last filled, and the golem may have left the list since. It
// is looked up again before the request goes out, and a box tells the player when it is gone.
void CGolemListWnd::VisitRow(int32_t row) {
    if (row < 0 || row >= kRows) return;
    const int32_t golem = rowGolem_[static_cast<size_t>(row)];
    if (GolemSearchList::Instance().HasGolem(golem)) {
        SendGolemAccess(golem);
    } else {
        ShowGolemListBox("GAME_GOLEMLIST_NOT_EXIST_GOLEM", false);
    }
}

// Handles the double click and the right press and passes other mouse messages to the dialog. Both
// are consumed even when they hit no row.
int32_t CGolemListWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message != platform::WM_LBUTTONDBLCLK && message != platform::WM_RBUTTONDOWN) {
        return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    }
    const int32_t row = RowAt(x, y);
    if (row < 0) return 1;
    if (message == platform::WM_LBUTTONDBLCLK) {
        VisitRow(row);
    } else {
        const Rect abs = GetAbsRect();
        // The menu wants screen coordinates, hence the window's corner is added. The row travels
        // along as `kRowFirst + row` and comes back as `lParam` in `OnMessage`.
        ShowPopupMenu(abs.left + x, abs.top + y, GetGolemListMenu().Items(), this, kRowFirst + row, -1);
    }
    return 1;
}

int32_t CGolemListWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The command says which entry was picked and `lParam` says for which row: 1307 is row 3. Both
    // are checked because other commands pass through here too.
    if (message == platform::WM_COMMAND && (wParam & 0xFFFF) == static_cast<uint64_t>(kGolemListMenuCommand) &&
        lParam >= kRowFirst && lParam < kRowFirst + kRows) {
        const int32_t golem = rowGolem_[static_cast<size_t>(lParam - kRowFirst)];
        // Unlike `VisitRow`, a golem that has left the list is passed over here without a box.
        if (GolemSearchList::Instance().HasGolem(golem)) SendGolemAccess(golem);
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// Offers the full comment of the row's golem, which the narrow cell may have shortened. Row keys
// are answered with 1 even when there is no text, so the dialog is not asked about them.
int32_t CGolemListWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key >= kCheckFirst && key < kCheckFirst + kRows) {
        const int32_t golem = rowGolem_[static_cast<size_t>(key - kCheckFirst)];
        const GolemSearchEntry* e = GolemSearchList::Instance().FindGolem(golem);
        if (e != nullptr && !e->comment.empty() && request != nullptr) {
            static_cast<vanta::ToolTipRequest*>(request)->text = e->comment.c_str();
        }
        return 1;
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

int32_t CGolemListWnd::OnCommand(int32_t command) {
    GolemSearchList& list = GolemSearchList::Instance();
    if (command >= kCheckFirst && command < kCheckFirst + kRows) {
        // The mark is kept in the entry and not in the button, so it stays with its golem when the
        // rows scroll; `SetRow` sets the button from it.
        if (GolemSearchEntry* e = list.FindGolem(rowGolem_[static_cast<size_t>(command - kCheckFirst)])) {
            e->mark = e->mark != 0 ? 0 : 1;
        }
    } else if (command == kCategoryHeader) {
        // Matches belong to the category they were found in, so they are dropped before the list
        // steps on to the next one.
        list.ClearMatches();
        list.StepCategory(1);
    } else if (command == kPreviousHit || command == kNextHit) {
        // The list is asked first to step to a match. When it returns 0, the buttons move by a
        // single position instead, and the `max` keeps the scroll position from going below 0.
        if (list.StepHit(command == kNextHit ? 1 : 0) == 0) {
            list.hitIndex += command == kNextHit ? 1 : -1;
            list.scrollPosition = std::max(list.hitIndex, 0);
            FillRows();
        }
    } else if (command == kCommentType || command == kItemType) {
        // The two toggles act as a pair. Setting both images by hand also keeps the clicked button
        // pressed when it was pressed already, so one search type remains chosen.
        vanta::CButton& clicked = command == kCommentType ? commentType_ : itemType_;
        vanta::CButton& other = command == kCommentType ? itemType_ : commentType_;
        clicked.SetImageState(1);
        other.SetImageState(0);
    }
    return 0;
}

int32_t CGolemListWnd::Update() {
    if (!IsVisible()) return 0;
    GolemSearchList& list = GolemSearchList::Instance();
    // The wheel over the active window scrolls the rows, whichever of its
    // controls holds the focus.
    if (const int32_t wheel = GetMouseWheelDelta(); wheel != 0 && GetActiveWindow() == this) {
        platform::Point cursor{};
        GetMousePos(&cursor);
        // One notch is 120, and turning the wheel away from the user gives a positive value, so
        // the sign is reversed: -240 scrolls two rows down. The division drops anything under a
        // full notch.
        if (GetAbsRect().Contains(cursor)) bar_.Scroll(-(wheel / kGolemListWheelStep));
    }
    // Catches wheel and bar movement alike by comparing with the last filled position. The list
    // takes the new position first, because `FillRows` sets the bar from the list.
    if (bar_.position != lastScroll_) {
        list.scrollPosition = bar_.position;
        FillRows();
    }
    // The open shop can change without any change to the list, so the name colours are worked out
    // on each update. The golem being visited takes precedence over the match colour.
    const int64_t current = CurrentShopGolem();
    for (int32_t r = 0; r < kRows; ++r) {
        const GolemSearchEntry* e = list.AtDisplayIndex(bar_.position + r);
        if (e == nullptr) continue;
        vanta::CStatic& name = rows_[static_cast<size_t>(r)].name;
        if (current > 0 && e->golemId == current) {
            name.textColour = kGolemListCurrentColour;
        } else {
            name.textColour = e->matchType == GolemSearchList::kItemMatch ? kGolemListMatchColour : kGolemListBodyColour;
        }
    }
    return 0;
}

// Labels are drawn after the dialog so that they lie on top of it. Their places are fixed to the
// controls from `OnCreate`: the comment button ends at 26 and its label starts at 30.
void CGolemListWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    const auto text = [&abs](int32_t l, int32_t t, int32_t r, int32_t b, const char* key) {
        golem_shop_layout::DrawText(Rect{abs.left + l, abs.top + t, abs.left + r, abs.top + b}, kGolemListBodyColour,
                                    LookupTextF("%s", key));
    };
    text(30, 20, 90, 32, "GAME_GOLEMLIST_SEARCHTYPE_COMMENT_STR");
    text(94, 20, 152, 32, "GAME_GOLEMLIST_SEARCHTYPE_ITEM_STR");
    text(140, 20, 180, 32, "GAME_GOLEMLIST_SEARCH_STR");
    golem_shop_layout::DrawFrame(this, Rect{abs.left + 180, abs.top + 18, abs.left + 312, abs.top + 36}, 2);
}

// Closing drops the golems found and reports the close to the game. The choice window goes too,
// since its result would be written into this window's edit.
void CGolemListWnd::OnClose() {
    GolemSearchList& list = GolemSearchList::Instance();
    if (!list.Entries().empty()) list.Clear();
    SendGolemListClose();
    CloseSearchListWnd();
    CCtrlDialog::OnClose();
}

// ---- the item name choice list ----

CSearchListWnd& CSearchListWnd::Instance() {
    static CSearchListWnd window;
    return window;
}

int32_t CSearchListWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    using shop_window_layout::Box;
    const Rect list = Box(kSearchListLayout, u"LISTBOX");
    // The list box gets at least 32 pixels of height, whatever the layout says; the bar below
    // follows the same rule.
    list_.Create(vanta::kStyleVisible, Rect{list.left, list.top, list.right, std::max(list.bottom, list.top + 32)}, this,
                 kListBox);
    list_.backColour = 0xFF000000;
    if (CdxTexFont* f = vanta::GetTexFont(1)) list_.SetFont(f);
    const Rect ok = Box(kSearchListLayout, u"OKBTN");
    const Rect cancel = Box(kSearchListLayout, u"CANCELBTN");
    golem_shop_layout::SetUpButton(ok_, this, kIdOk, {857, 859, 858, 860, 861},
                                   Rect{ok.left, ok.top, ok.left + 56, ok.top + 16});
    golem_shop_layout::SetUpButton(cancel_, this, kIdCancel, {862, 864, 863, 865, 866},
                                   Rect{cancel.left, cancel.top, cancel.left + 56, cancel.top + 16});
    const Rect bar = Box(kSearchListLayout, u"SCBAR");
    bar_.Create(vanta::kStyleVisible, Rect{bar.left, bar.top, bar.left + 16, std::max(bar.bottom, bar.top + 32)}, this,
                kSearchListScrollId);
    bar_.SetImages(97);
    bar_.SetPos(0);
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Rebuilds the choices from `text_`, which must be set beforehand. The ids in `results_` and the
// lines in the list box share their order, and `OnOK` relies on this to turn the selected line
// into an item.
void CSearchListWnd::Fill() {
    CItemContainer& items = CItemContainer::Instance();
    items.SearchByName(text_, false);
    results_.clear();
    for (int32_t id : items.SearchResult()) {
        const ItemMasterRecord* m = items.Find(id);
        // A record is accepted only when it carries the id that was asked for. This check also
        // lets the loop that adds the names use the looked-up record without another test.
        if (m != nullptr && m->id == id) results_.push_back(id);
    }
    // With nothing to choose from, the window closes itself in the middle of its own opening, so
    // callers must check `IsCreated` after this method.
    if (results_.empty()) {
        ShowGolemListBox("GAME_GOLEMLIST_SEARCHLIST_ERR", true);
        CloseSearchListWnd();
        return;
    }
    list_.ResetContent();
    for (int32_t id : results_) list_.AddString(items.Find(id)->name.c_str(), 0xFFFFFFFF);
    bar_.page = std::max(list_.visibleRows, 1);
    bar_.SetRange(0, list_.GetCount());
}

int32_t CSearchListWnd::OnCommand(int32_t command) {
    if (command == kListBox) OnOK();
    if (command == kIdOk) OnOK();
    if (command == kIdCancel) OnCancel();
    return 1;
}

// Without a valid selection the window simply stays open. With one, it sends the item and closes.
void CSearchListWnd::OnOK() {
    const int32_t at = list_.GetCurSel();
    if (at < 0 || at >= static_cast<int32_t>(results_.size())) return;
    const int32_t id = results_[static_cast<size_t>(at)];
    if (const ItemMasterRecord* m = CItemContainer::Instance().Find(id); m != nullptr && m->id == id) {
        SendGolemSearch(id);
        // The search window may have been closed in the meantime. If it is open, its edit receives
        // the full name in place of the part that was typed.
        if (IsGolemListWndOpen()) CGolemListWnd::Instance().LookUp().SetText(m->name.c_str());
    }
    CloseSearchListWnd();
}

void CSearchListWnd::OnCancel() { CloseSearchListWnd(); }

// List box and bar follow each other. Here the bar takes over the list's top line, and a scroll
// message in `OnMessage` sets the list from the bar, so this comparison does not pull the bar
// back.
int32_t CSearchListWnd::Update() {
    if (list_.top != bar_.position) bar_.SetPos(list_.top);
    return CCtrlDialog::Update();
}

int32_t CSearchListWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == vanta::kWmVScroll) {
        list_.top = bar_.position;
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// ---- openings ----

void OpenGolemListWnd(uint32_t typeMask) {
    GolemSearchList& list = GolemSearchList::Instance();
    list.typeMask = typeMask;
    // The type mask has to be stored before this call. Numbering is repeated further down because
    // the matches are cleared in between, by `ClearMatches` or by `OnCreate`, and `FillRows` reads
    // the entries by display index.
    list.Renumber(list.currentCategory, false, false);
    CGolemListWnd& w = CGolemListWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
        list.ClearMatches();
    } else {
        vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr || !desktop->IsCreated()) return;
        const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kGolemListLayout), u"BASE");
        const Rect rect{0, 0, std::max(base.cx, 400), std::max(base.cy, 240) + 16};
        if (!w.Create(LookupTextF("%s", "GAME_GOLEMLIST_TITLE").c_str(), kGolemListStyle, rect, desktop,
                      kGolemListCommand)) {
            return;
        }
        w.CenterWindow();
        w.Activate();
    }
    list.Renumber(list.currentCategory, false, false);
    w.FillRows();
}

void CloseGolemListWnd() {
    CGolemListWnd& w = CGolemListWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsGolemListWndOpen() { return CGolemListWnd::Instance().IsCreated(); }

// An open window is reused: the new text replaces the old one and the choices are built again.
void OpenSearchListWnd(const std::u16string& text) {
    CSearchListWnd& w = CSearchListWnd::Instance();
    if (!w.IsCreated()) {
        vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr || !desktop->IsCreated()) return;
        const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kSearchListLayout), u"BASE");
        const Rect rect{0, 0, std::max(base.cx, 200), std::max(base.cy, 120) + 16};
        if (!w.Create(LookupTextF("%s", "GAME_GOLEMLIST_TITLE").c_str(), kGolemListStyle, rect, desktop,
                      kSearchListCommand)) {
            return;
        }
        w.CenterWindow();
    }
    w.SetSearchText(text);
    w.Fill();
    // `Fill` closes the window when it finds no item, so it is brought forward only if it still
    // exists.
    if (w.IsCreated()) w.Activate();
}

void CloseSearchListWnd() {
    CSearchListWnd& w = CSearchListWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsSearchListWndOpen() { return CSearchListWnd::Instance().IsCreated(); }

// Clears the list itself because closing does nothing when the window is not open, and entries
// could otherwise remain.
void ResetGolemSearch() {
    GolemSearchList::Instance().Clear();
    CloseGolemListWnd();
}

void RefreshGolemListWnd() {
    if (IsGolemListWndOpen()) CGolemListWnd::Instance().FillRows();
}

void EndGolemItemSearch() {
    if (!IsGolemListWndOpen()) return;
    if (GolemSearchList::Instance().EndItemSearch()) ShowGolemListBox("GAME_GOLEMLIST_SEARCHLIST_NOTITEM_ERR", true);
}

void RegisterGolemSearchWindows() {
    const std::pair<const char*, void (*)()> windows[] = {{"CGolemListWnd", CloseGolemListWnd},
                                                         {"CSearchListWnd", CloseSearchListWnd}};
    for (const auto& [name, close] : windows) {
        GameWindowEntry entry;
        entry.name = name;
        entry.close = close;
        // The test is chosen by comparing the close function, so another window in this table
        // needs its own case here or it would report the state of the choice window.
        entry.isOpen = close == CloseGolemListWnd ? std::function<bool()>(IsGolemListWndOpen)
                                                  : std::function<bool()>(IsSearchListWndOpen);
        entry.closeOrder = window_order::kItemDetail + 4;
        entry.fieldCloseOrder = window_order::kItemDetail + 4;
        // Leaving the game forgets the golems found.
        if (close == CloseGolemListWnd) entry.logoutReset = ResetGolemSearch;
        RegisterGameWindow(std::move(entry));
    }
}
