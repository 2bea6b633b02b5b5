#pragma once
// The theater list (`CTheaterListWnd`): a schedule the game server fills
// during a server event. 6810 opens a new, hidden list with its id and key
// limit; 6811 adds or replaces entries (a key, an item and two texts); 6812
// with the same id completes it: entries at or past the key limit go, the
// rest are sorted by key and the window shows. Three headers sort by key,
// by the second text or by item, each toggling its direction; four rows show
// at a time with a scroll bar and the wheel. A row's texts are green while
// the player carries its item. Main thread only.
#include <array>
#include <cstdint>
#include <list>
#include <string>

#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/social/sort_button.h"

struct TheaterListEntry {
    int32_t key = 0;
    int32_t itemId = 0;
    std::u16string first;   // column 0
    std::u16string second;  // column 1
};

// The list and its sort, without the controls.
class TheaterListModel {
public:
    static constexpr int32_t kKeyHeader = 1201, kTextHeader = 1202, kItemHeader = 1203;
    static constexpr int32_t kRows = 4;
    static constexpr size_t kTextChars = 127;

    void Reset();
    void Begin(uint32_t listId, uint32_t keyLimit);
    // Nothing without both texts; an entry of the same key takes the item
    // and texts in place, else the entry is appended. Texts keep 127 characters.
    void AddEntry(int32_t key, int32_t itemId, const std::u16string* first, const std::u16string* second);
    // Drops the entries at or past the key limit and sorts by key ascending.
    void FilterAndSort();
    // Sorts by the header's column, toggling the direction; the header whose
    // mark is set after it (0-2), -1 when none is; other ids change nothing
    // and return -2.
    int32_t SortByColumn(int32_t id);
    // The keys of the four rows from the scroll position (-1 past the end).
    std::array<int32_t, kRows> RowKeys(int32_t position) const;
    const TheaterListEntry* Find(int32_t key) const;
    // The scroll position after a wheel turn (delta in 120ths), or the same.
    int32_t WheelPosition(int32_t position, int32_t delta) const;

    const std::list<TheaterListEntry>& Entries() const { return entries_; }
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    int32_t SortState() const { return sortState_; }
    uint32_t ListId() const { return listId_; }
    uint32_t KeyLimit() const { return keyLimit_; }

private:
    std::list<TheaterListEntry> entries_;
    int32_t sortState_ = 1;
    uint32_t listId_ = 0;
    uint32_t keyLimit_ = 0;
};

// A header whose wheel turns go to its window.
class CHelperSortButton : public CSortButton {
public:
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
};
// The middle header: its caption picture centred, 4 pixels below the top.
class CTheaterSortButton : public CHelperSortButton {
public:
    void Draw() override;
};
class CTheaterScrollBar : public vanta::CScrollBar {
public:
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
};
// A row's item: not dragged.
class CTheaterIcon : public CItemIcon {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
};

class CTheaterListWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 1200;
    static constexpr int32_t kScrollId = 1204;
    static constexpr int32_t kIconId = 1205;
    static constexpr uint32_t kCarriedColour = 0xFF00AA00;
    static constexpr uint32_t kNotCarriedColour = 0xFF86411F;
    static CTheaterListWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    void OnClose() override {}

    void Reset();
    void FilterAndSort();
    void SortByColumn(int32_t id);
    void RefreshRows();

    TheaterListModel& Model() { return model_; }
    struct Row {
        int32_t key = -1;
        vanta::CStatic first, second;
        CTheaterIcon icon;
    };
    std::array<Row, TheaterListModel::kRows> rows;
    CHelperSortButton keyHeader, itemHeader;
    CTheaterSortButton textHeader;
    CTheaterScrollBar scrollBar;

private:
    bool FillRow(Row& row);
    CSortButton& Header(int32_t index);

    TheaterListModel model_;
    int32_t lastScroll_ = -1;
};

// 6810: opened (or activated), centred, reset, given the list id and key
// limit, and hidden.
void OpenTheaterListWnd(uint32_t listId, uint32_t keyLimit);
// 6811.
void AddTheaterListEntry(int32_t key, int32_t itemId, const std::u16string* first, const std::u16string* second);
// Deferred event 25: trims, sorts and shows the list.
void ShowTheaterSchedule();
// The list id 6812 must carry; 0 while no list is open.
uint32_t GetTheaterListWaitingId();
void CloseTheaterListWnd();
bool IsTheaterListWndOpen();
bool IsTheaterListWndShown();
void RegisterTheaterListWindow();
