/*
 * Keeps a list of keyed entries, each with an item and two texts, and shows it in a window with
 * three sortable columns. An opener empties the list, stores its id and key limit and leaves the
 * window hidden; entries are then added to the model one by one, and ShowTheaterSchedule filters,
 * sorts and reveals them. The visible rows hold only keys and look their entries up in the model
 * at each refresh. Scrolling changes the bar's position, which Update later carries over to the
 * rows. The model also works without a created window, so the calls may arrive when there is no
 * desktop.
 */
#include "windows/minigame/theater_list.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/ingame_utils.h"
#include "services/input_snapshot.h"
#include "services/window_registry.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

namespace theater_list {
namespace {

using vanta::Rect;

constexpr WindowParamId kTheaterLayout = 11;  // UI_THEATER
constexpr uint32_t kTheaterStyle = 0x12C00000;
// Used when the layout gives no positive width or height.
constexpr int32_t kTheaterDefaultWidth = 460, kTheaterDefaultHeight = 200;
constexpr int32_t kTheaterStaticId = 16;
// The rows' text cells start at 44, 80, 116 and so on, one pitch apart.
constexpr int32_t kTheaterRowPitch = 36;
constexpr int32_t kTheaterHeaderSprite = 1419;
constexpr int32_t kTheaterCaptionSprite = 759;
constexpr int32_t kTheaterRewardSkin = 1082;
constexpr int32_t kTheaterScrollSkin = 97;
// Relative to the window. The columns touch at 100 and 364, and the same rectangles place the
// headers, the row cells below them and the frames in Draw.
constexpr Rect kTheaterHeaderRects[3] = {{10, 24, 100, 43}, {100, 24, 364, 43}, {364, 24, 436, 43}};
constexpr int32_t kTheaterCloseOrder = 89970;

// The limit counts UTF-16 units. New and replaced entries both pass through here, so no stored
// text is longer than kTextChars.
std::u16string TheaterCut(const std::u16string& text) {
    return text.size() <= TheaterListModel::kTextChars ? text : text.substr(0, TheaterListModel::kTextChars);
}

// Sorted by less, keeping equal entries in their order; with reversed set,
// equal entries come out in reverse of their order.
template <class Less>
void SortTheaterEntries(std::list<TheaterListEntry>& entries, Less less, bool reversed) {
    // The sort keeps ties in the order it finds them, so turning the list round first is enough to
    // reverse them: A and B with equal values come out as B, A.
    if (reversed) entries.reverse();
    entries.sort(less);  // a stable merge sort
}

}  // namespace
}  // namespace theater_list

using namespace theater_list;

// ---- the model ----

void TheaterListModel::Reset() {
    entries_.clear();
    // The state remembers the last sort: 0 and 1 are key up and down, 2 and 3 text up and down, 4
    // and 5 item up and down. Starting at 1 makes the first key sort an ascending one.
    sortState_ = 1;
    listId_ = 0;
    keyLimit_ = 0;
}

void TheaterListModel::Begin(uint32_t listId, uint32_t keyLimit) {
    // Reset comes first because it sets both values below to 0.
    Reset();
    listId_ = listId;
    keyLimit_ = keyLimit;
}

void TheaterListModel::AddEntry(int32_t key, int32_t itemId, const std::u16string* first, const std::u16string* second) {
    // Without both texts the entry is dropped, even if its key is already listed.
    if (first == nullptr || second == nullptr) return;
    const auto same = std::find_if(entries_.begin(), entries_.end(), [key](const TheaterListEntry& e) { return e.key == key; });
    // A known key is overwritten where it stands, so keys stay unique, which Find and the rows
    // rely on, and the entry keeps its place until the next sort.
    if (same != entries_.end()) {
        same->itemId = itemId;
        same->first = TheaterCut(*first);
        same->second = TheaterCut(*second);
        return;
    }
    entries_.push_back(TheaterListEntry{key, itemId, TheaterCut(*first), TheaterCut(*second)});
}

void TheaterListModel::FilterAndSort() {
    // The comparison is unsigned: a limit of 10 keeps keys 0 to 9, and a limit of 0 removes
    // everything. Key -1 becomes the largest unsigned value and is removed under any limit, which
    // matters because the rows use -1 for empty.
    entries_.remove_if([this](const TheaterListEntry& e) { return static_cast<uint32_t>(e.key) >= keyLimit_; });
    // Without this, filtering a list already sorted by key would switch it to descending.
    sortState_ = 1;
    SortByColumn(kKeyHeader);
}

// The same column twice in a row goes from ascending to descending; a change of column starts
// ascending. The result is the index of the header to mark, -1 for none after a descending sort,
// and -2 for an id that is no header, where nothing changes.
int32_t TheaterListModel::SortByColumn(int32_t id) {
    const auto byKey = [](const TheaterListEntry& a, const TheaterListEntry& b) { return a.key < b.key; };
    const auto byKeyDown = [](const TheaterListEntry& a, const TheaterListEntry& b) { return a.key > b.key; };
    const auto byText = [](const TheaterListEntry& a, const TheaterListEntry& b) { return a.second < b.second; };
    const auto byTextDown = [](const TheaterListEntry& a, const TheaterListEntry& b) { return a.second > b.second; };
    const auto byItem = [](const TheaterListEntry& a, const TheaterListEntry& b) { return a.itemId < b.itemId; };
    const auto byItemDown = [](const TheaterListEntry& a, const TheaterListEntry& b) { return a.itemId > b.itemId; };
    switch (id) {
        case kKeyHeader:
            if (sortState_ == 0) {
                SortTheaterEntries(entries_, byKeyDown, true);
                sortState_ = 1;
                return -1;
            }
            SortTheaterEntries(entries_, byKey, false);
            sortState_ = 0;
            return 0;
        case kTextHeader:
            // For equal texts A, B the ascending sort turns them into B, A, and the descending
            // sort that follows leaves them so. The item column does the reverse: ascending keeps
            // ties and descending turns them round.
            if (sortState_ == 2) {
                SortTheaterEntries(entries_, byTextDown, false);
                sortState_ = 3;
                return -1;
            }
            SortTheaterEntries(entries_, byText, true);
            sortState_ = 2;
            return 1;
        case kItemHeader:
            if (sortState_ == 4) {
                SortTheaterEntries(entries_, byItemDown, true);
                sortState_ = 5;
                return -1;
            }
            SortTheaterEntries(entries_, byItem, false);
            sortState_ = 4;
            return 2;
        default: return -2;
    }
}

std::array<int32_t, TheaterListModel::kRows> TheaterListModel::RowKeys(int32_t position) const {
    std::array<int32_t, kRows> keys{};
    // Rows beyond the end of the list keep -1.
    keys.fill(-1);
    auto it = entries_.begin();
    // Any position outside the list starts at the first entry. This includes the -1 that
    // lastScroll_ holds after a reset.
    if (position > 0 && position < Count()) std::advance(it, position);
    for (int32_t r = 0; r < kRows && it != entries_.end(); ++r, ++it) keys[static_cast<size_t>(r)] = it->key;
    return keys;
}

const TheaterListEntry* TheaterListModel::Find(int32_t key) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [key](const TheaterListEntry& e) { return e.key == key; });
    // The pointer leads into a list node, so sorting leaves it valid, but removing the entry or
    // clearing the list does not.
    return it == entries_.end() ? nullptr : &*it;
}

int32_t TheaterListModel::WheelPosition(int32_t position, int32_t delta) const {
    // A notch is 120, positive when turned up, and moves one entry. With 10 entries, position 5
    // and delta -120 give 6, and at 6 a further turn down changes nothing. Parts of a notch divide
    // to 0.
    if ((delta > 0 && position > 0) || (delta < 0 && Count() >= 5 && position < Count() - 4)) {
        return position - delta / 120;
    }
    return position;
}

// ---- the controls ----

int32_t CHelperSortButton::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    // The window does the scrolling, so a header that receives the wheel hands it on; without a
    // parent it reports the event as not handled.
    return parent != nullptr ? parent->OnMouseWheel(keys, delta, x, y) : 0;
}

void CTheaterSortButton::Draw() {
    if (!IsVisible()) return;
    const Rect r = GetAbsRect();
    // The pictures lie in groups of three, left, middle and right. A marked header starts at 6 and
    // an unmarked one at 0, and state 1 adds 3, so marked with state 1 uses 9, 10 and 11.
    const size_t set = marked ? (state == 1 ? 9 : 6) : (state == 1 ? 3 : 0);
    const ImageRecord& left = parts[set];
    const ImageRecord& middle = parts[set + 1];
    const ImageRecord& right = parts[set + 2];
    const int32_t lw = left.source.Width(), rw = right.source.Width();
    if (left.texture) vanta::DrawImageStretched(left, r.left, r.top, r.left + lw, r.bottom, 0.9f, 0xFFFFFFFF);
    // The end pieces keep their own width and only the middle stretches: in a header 90 wide, ends
    // of 10 leave it 70.
    if (middle.texture) vanta::DrawImageStretched(middle, r.left + lw, r.top, r.right - rw, r.bottom, 0.9f, 0xFFFFFFFF);
    if (right.texture) vanta::DrawImageStretched(right, r.right - rw, r.top, r.right, r.bottom, 0.9f, 0xFFFFFFFF);
    if (icon.texture) {
        const int32_t x = r.left + (r.right - r.left - icon.source.Width()) / 2;
        vanta::DrawImageAt(icon, x, r.top + 4, 1.0f, 0xFFFFFFFF);
    }
}

int32_t CTheaterScrollBar::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    // Passing the wheel on keeps the limits of WheelPosition in force over the bar as well.
    return parent != nullptr ? parent->OnMouseWheel(keys, delta, x, y) : 0;
}

int32_t CTheaterIcon::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // The press ends here, so the base class does not get to act on it; other messages still reach
    // it.
    if (message == platform::WM_LBUTTONDOWN) return 1;
    return CItemIcon::OnMouse(message, x, y, wParam, lParam);
}

// ---- the window ----

CTheaterListWnd& CTheaterListWnd::Instance() {
    static CTheaterListWnd window;
    return window;
}

CSortButton& CTheaterListWnd::Header(int32_t index) {
    // The headers are of different types, so each is cast to the common base to give the
    // conditional one type. Any index other than 0 or 1 yields the item header.
    return index == 0 ? static_cast<CSortButton&>(keyHeader)
                      : index == 1 ? static_cast<CSortButton&>(textHeader) : static_cast<CSortButton&>(itemHeader);
}

int32_t CTheaterListWnd::OnCreate() {
    // Must be matched by ResumeAutoFocus after the last control is made.
    vanta::SuspendAutoFocus();
    std::array<Rect, 3> cells{};
    for (int32_t h = 0; h < 3; ++h) {
        CSortButton& header = Header(h);
        Rect r = kTheaterHeaderRects[h];
        // The ids run on from kKeyHeader in column order, which is how a click reaches the right
        // case in SortByColumn.
        header.Create(0x10000000, r, this, TheaterListModel::kKeyHeader + h);
        header.SetParts(kTheaterHeaderSprite, kTheaterCaptionSprite + h);
        // The header rectangle becomes the first row's cell: 24 to 43 turns into 44 to 81. The
        // item column also loses 18 on each side, so 364 to 436 becomes 382 to 418.
        r.top += 20;
        r.bottom += 38;
        if (h == 2) {
            r.left += 18;
            r.right -= 18;
        }
        cells[static_cast<size_t>(h)] = r;
    }
    for (Row& row : rows) {
        for (int32_t c = 0; c < 2; ++c) {
            vanta::CStatic& text = c == 0 ? row.first : row.second;
            text.Create(0, u"", cells[static_cast<size_t>(c)], this, kTheaterStaticId);
            text.SetFont(vanta::GetTexFont(1));
            text.ShowWindow(0);
        }
        row.icon.Create(vanta::kStyleVisible, cells[2], this, kIconId);
        row.icon.SetSkin(kTheaterRewardSkin);
        row.icon.ShowWindow(0);
        row.key = -1;
        // The cells move down only after a row's controls are made, ready for the next row.
        for (Rect& cell : cells) {
            cell.top += kTheaterRowPitch;
            cell.bottom += kTheaterRowPitch;
        }
    }
    const int32_t bottom = rect.bottom - rect.top - 9;
    scrollBar.Create(0x10000000, Rect{436, kTheaterHeaderRects[0].top - 1, 452, bottom}, this, kScrollId);
    scrollBar.page = TheaterListModel::kRows;
    scrollBar.SetRange(0, 0);
    scrollBar.SetPos(0);
    scrollBar.SetImages(kTheaterScrollSkin);
    // No bar position is -1 at the start, so the first Update on the active window refreshes the
    // rows.
    lastScroll_ = -1;
    vanta::ResumeAutoFocus();
    decorationFlags = 0;
    return CCtrlDialog::OnCreate();
}

void CTheaterListWnd::Reset() {
    for (Row& row : rows) {
        row.key = -1;
        // Keys and model are reset even without a window; the controls may be touched only once
        // they exist.
        if (!IsCreated()) continue;
        row.first.SetText(u"");
        row.first.ShowWindow(0);
        row.second.SetText(u"");
        row.second.ShowWindow(0);
        row.icon.ShowWindow(0);
    }
    model_.Reset();
    lastScroll_ = -1;
    if (IsCreated()) scrollBar.SetRange(0, 0);
}

void CTheaterListWnd::FilterAndSort() {
    model_.FilterAndSort();
    if (!IsCreated()) return;
    // The model has just sorted ascending by key, so the first header is the marked one.
    for (int32_t h = 0; h < 3; ++h) Header(h).marked = h == 0;
    RefreshRows();
}

void CTheaterListWnd::SortByColumn(int32_t id) {
    const int32_t marked = model_.SortByColumn(id);
    if (marked == -2) return;
    // After a descending sort the index is -1, which matches no header, so none is marked.
    for (int32_t h = 0; h < 3; ++h) Header(h).marked = h == marked;
    RefreshRows();
}

bool CTheaterListWnd::FillRow(Row& row) {
    const TheaterListEntry* entry = model_.Find(row.key);
    // The caller blanks the row when its key has no entry.
    if (entry == nullptr) return false;
    // The colour shows whether the player's bag holds the item at the time of the refresh, so a
    // later change appears only with the next one.
    const uint32_t colour =
        CItemManager::Instance().FindBagItemById(entry->itemId) != nullptr ? kCarriedColour : kNotCarriedColour;
    for (vanta::CStatic* text : {&row.first, &row.second}) {
        text->textColour = colour;
        // Only bit 0x20 of the earlier format survives; the other flags come from the colour.
        text->textFormat = static_cast<uint32_t>(TextFlagsForColor(colour)) | (text->textFormat & 0x20);
        text->ShowWindow(1);
    }
    row.first.SetText(entry->first.c_str());
    row.second.SetText(entry->second.c_str());
    // The container answers an unknown id with its shared default row: that shows no icon.
    const ItemMasterRecord* record = CItemContainer::Instance().Find(entry->itemId);
    if (record != nullptr && record->id == entry->itemId) {
        row.icon.SetItem(-1, record, 0);
        row.icon.ShowWindow(1);
    } else {
        row.icon.ShowWindow(0);
    }
    return true;
}

void CTheaterListWnd::RefreshRows() {
    if (!IsCreated()) return;
    // The rows follow lastScroll_, not the bar itself, so a caller that reacts to scrolling has to
    // copy the position first, as Update does.
    const std::array<int32_t, TheaterListModel::kRows> keys = model_.RowKeys(lastScroll_);
    for (size_t r = 0; r < rows.size(); ++r) {
        Row& row = rows[r];
        row.key = keys[r];
        // Empty and unknown keys both fall through to the blanking below, which clears what an
        // earlier refresh left in the row.
        if (row.key != -1 && FillRow(row)) continue;
        row.first.SetText(u"");
        row.first.ShowWindow(0);
        row.second.SetText(u"");
        row.second.ShowWindow(0);
        row.icon.ShowWindow(0);
    }
    scrollBar.SetRange(0, model_.Count());
}

int32_t CTheaterListWnd::OnCommand(int32_t id) {
    // Commands from controls other than the headers may come through here too; SortByColumn leaves
    // the list as it is for them.
    SortByColumn(id);
    return 0;
}

void CTheaterListWnd::Draw() {
    CCtrlDialog::Draw();
    const int32_t bottom = rect.bottom - rect.top - 9;
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(1)) {
        for (int32_t h = 0; h < 3; ++h) {
            const Rect& header = kTheaterHeaderRects[h];
            // Each frame reaches one pixel beyond its header and runs down to the same bottom as
            // the scroll bar, so neighbouring frames overlap slightly: the first ends at 101, the
            // second starts at 99.
            vanta::DrawClientFrameImages(this, Rect{header.left - 1, header.top - 1, header.right + 1, bottom}, *set,
                                         0xFFFFFFFF);
        }
    }
}

int32_t CTheaterListWnd::Update() {
    if (IsVisible() && vanta::CCtrlBase::GetActiveWindow() == this && scrollBar.position != lastScroll_) {
        // Stored before the refresh, because RefreshRows reads it to choose the first entry.
        lastScroll_ = scrollBar.position;
        RefreshRows();
    }
    return CCtrlDialog::Update();
}

int32_t CTheaterListWnd::OnMouseWheel(uint32_t, int32_t delta, int32_t, int32_t) {
    platform::Point mouse{};
    // The pointer is read afresh, since headers and bar forward their own calls here. Left and top
    // edges count as inside, right and bottom as outside.
    GetMousePos(&mouse);
    const Rect abs = GetAbsRect();
    if (mouse.x < abs.left || mouse.x >= abs.right || mouse.y < abs.top || mouse.y >= abs.bottom) return 0;
    const int32_t next = model_.WheelPosition(scrollBar.position, delta);
    // Only the bar moves here; the rows follow in the next Update. The event counts as handled
    // inside the window even at the end of the list.
    if (next != scrollBar.position) scrollBar.SetPos(next);
    return 1;
}

// ---- openers ----

void OpenTheaterListWnd(uint32_t listId, uint32_t keyLimit) {
    CTheaterListWnd& window = CTheaterListWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
    } else {
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        LayoutBox base = GetLayoutBox(kTheaterLayout, u"BASE");
        if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, kTheaterDefaultWidth, kTheaterDefaultHeight};
        if (desktop == nullptr || window.Create(LookupTextF("%s", "GAME_THEATER_TITLE").c_str(), kTheaterStyle,
                                                Rect{0, 0, base.cx, base.cy}, desktop, CTheaterListWnd::kWindowId) == 0) {
            // No desktop (tests of the handlers): the list is kept all the same.
            window.Reset();
            window.Model().Begin(listId, keyLimit);
            return;
        }
    }
    window.CenterWindow();
    // Reset also clears the model, so Begin has to follow it or the new id and limit would be
    // lost. The window stays hidden while entries come in.
    window.Reset();
    window.Model().Begin(listId, keyLimit);
    window.ShowWindow(0);
}

void AddTheaterListEntry(int32_t key, int32_t itemId, const std::u16string* first, const std::u16string* second) {
    // Only the model changes; the rows show the entry after the next refresh.
    CTheaterListWnd::Instance().Model().AddEntry(key, itemId, first, second);
}

void ShowTheaterSchedule() {
    CTheaterListWnd& window = CTheaterListWnd::Instance();
    // The filter and sort run even without a window, so the kept list has the same content and
    // order.
    window.FilterAndSort();
    if (window.IsCreated()) window.ShowWindow(1);
}

// Reads 0 once the list has been closed.
uint32_t GetTheaterListWaitingId() { return CTheaterListWnd::Instance().Model().ListId(); }

void CloseTheaterListWnd() {
    CTheaterListWnd& window = CTheaterListWnd::Instance();
    // The rows are cleared while their controls still exist, and the model is emptied even if no
    // window was created.
    window.Reset();
    if (window.IsCreated()) window.Destroy();
}

bool IsTheaterListWndOpen() { return CTheaterListWnd::Instance().IsCreated(); }

// Between opening and ShowTheaterSchedule the window is open but not shown.
bool IsTheaterListWndShown() { return IsTheaterListWndOpen() && CTheaterListWnd::Instance().IsVisible(); }

void RegisterTheaterListWindow() {
    GameWindowEntry entry;
    entry.name = "TheaterList";
    entry.close = CloseTheaterListWnd;
    entry.isOpen = IsTheaterListWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = kTheaterCloseOrder;
    RegisterGameWindow(std::move(entry));
}
