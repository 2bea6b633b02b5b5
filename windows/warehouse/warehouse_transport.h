#pragma once
// The warehouse transport: the shown warehouse's entries as a grid of 30
// icons, each selectable, a list of the player's other warehouses, and OK,
// which sends the selected entries (at most 100) to the chosen warehouse.
// The warehouse window's transport button opens it; the entries come with
// the warehouse's own list messages (2552 each, 2553 at the end), which the
// opener asks for. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "services/util/item_record.h"
#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

constexpr int32_t kWarehouseMoveWndId = 580;
constexpr int32_t kWarehouseMoveIconId = 581;
constexpr int32_t kWarehouseMoveIcons = 30;
constexpr int32_t kWarehouseMoveColumns = 5;
constexpr int32_t kWarehouseMoveSelectMax = 100;
constexpr int32_t kWarehouseMoveQuantityMode = 11;

// The transport's lists: the entries with their selection, the places.
class CWarehouseMoveManager {
public:
    struct Entry {
        ItemRecord record;
        bool selected = false;
    };
    struct Selection {
        std::vector<uint32_t> serials;
        std::vector<uint16_t> counts;
    };

    static CWarehouseMoveManager& Instance();
    void Reset() { *this = CWarehouseMoveManager(); }

    // Empties the entries and the selection (the places stay).
    void ClearEntries() { entries_.clear(); }
    // Appends an entry for a record with a master record (others are dropped).
    void AddItem(const ItemRecord& record);
    const std::vector<Entry>& Entries() const { return entries_; }
    const ItemRecord* FindRecord(uint32_t serial) const;

    // Toggles an entry's selection; selecting beyond the limit is refused
    // with "GAME_WARE_SEND_ERR" in the chat log (false).
    bool ToggleSelection(int32_t index);
    int32_t SelectedCount() const;
    // The selected entries in list order: serials and counts (a stackable
    // entry's count, else 1).
    Selection Selected() const;

    void SetPlaces(std::vector<int32_t> placeIds, int32_t currentPlace);
    const std::vector<int32_t>& Places() const { return places_; }
    int32_t CurrentPlace() const { return currentPlace_; }
    void SelectPlace(int32_t index) { selectedPlace_ = index; }
    // The chosen destination, -1 when no place row is selected.
    int32_t SelectedPlaceId() const;

    // Sends the transfer of the selection to the chosen place; the
    // warehouse waits for its new list. False when nothing went out.
    bool Transfer(const Selection& selection) const;

private:
    std::vector<Entry> entries_;
    std::vector<int32_t> places_;
    int32_t selectedPlace_ = -1;
    int32_t currentPlace_ = 0;
};

// "GAME_WARE_NAME_%d" of a place id, at most 29 characters.
std::u16string WarehousePlaceName(int32_t placeId);

class CWarehouseMoveIcon : public CItemIcon {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t entry = -1;  // the list index shown, -1 empty
};

class CWarehouseMoveWnd : public CCtrlDialog {
public:
    static CWarehouseMoveWnd& Instance();

    // The end of the list (2553): the place list, the current place, the
    // scroll ranges and the icons; the window shows.
    void ListEnded();
    void FillIcons();
    void ClickEntry(int32_t index);
    void ScrollRows(int32_t rows);
    const CWarehouseMoveIcon& Icon(int32_t i) const { return icons_[static_cast<size_t>(i)]; }
    vanta::CListBox& PlaceList() { return placeList_; }
    const vanta::CButton& OkButton() const { return ok_; }
    std::u16string CurrentPlaceText() const;

    int32_t OnCreate() override;
    int32_t Update() override;
    void DrawAlt() override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    void OnOK() override;
    void OnCancel() override;

private:
    std::array<CWarehouseMoveIcon, kWarehouseMoveIcons> icons_;
    vanta::CButton ok_, cancel_;
    vanta::CScrollBar itemBar_, placeBar_;
    vanta::CStatic current_;
    vanta::CListBox placeList_;
    int32_t lastScroll_ = -1;
    int32_t lastPlaceTop_ = -1;
};

// The warehouse window's transport button: while the warehouse is shown and
// waits for nothing, the transport opens hidden with the other warehouses
// as places and the shown warehouse is listed again.
void OpenWarehouseMoveWnd();
// Remembers the place and empties the lists.
void CloseWarehouseMoveWnd();
bool IsWarehouseMoveWndOpen();
// The warehouse list messages while the transport exists.
void WarehouseMoveListStarted();
void WarehouseMoveItemArrived(const ItemRecord& record);
void WarehouseMoveListEnded();
// The quantity dialog's answer (mode 11): transfers count pieces of the one
// selected entry and closes the window.
void WarehouseMoveCount(uint32_t serial, int32_t count);
