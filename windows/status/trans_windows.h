#pragma once
// The possession catalogue (layout "UI_TRANSCATALOGWND"): five rows of the
// items other characters offer for possession, paged through the game
// server's lists (6030 -> 6031 ... 6032) by place (four places, chosen in a
// menu); a double click picks a row (6033). The possession status window
// ("UI_TRANSSTATUSWND") shows the server's answer (6034): twelve values, an
// update button (6033 again) and a confirmation before it closes; while it
// stands the target is marked in the field and on the minimap. One global
// window each, main thread.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/trans_catalog.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/num_edit.h"
#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

constexpr int32_t kTransCatalogWndId = 11150;
constexpr int32_t kTransCatalogPlaceButtonId = 11152;
constexpr int32_t kTransCatalogFirstPageId = 11153;
constexpr int32_t kTransCatalogPreviousPageId = 11154;
constexpr int32_t kTransCatalogNextPageId = 11155;
constexpr int32_t kTransCatalogLastPageId = 11156;
constexpr int32_t kTransCatalogFirstIconId = 11157;
constexpr int32_t kTransCatalogRows = 5;
constexpr int32_t kTransCatalogPlaces = 4;
constexpr int32_t kTransCatalogMaxPage = 400;
constexpr int32_t kTransCatalogPlaceMenuId = 10;
constexpr int32_t kTransStatusUpdateId = 11170;
constexpr int32_t kTransStatusCloseBoxId = 11171;
constexpr int32_t kTransStatusRows = 12;

// The catalogue's paging, row and throttling rules, without controls.
class TransCatalogPager {
public:
    static constexpr float kStepDelay = 0.5f;
    static constexpr float kPickCooldown = 0.5f;

    // A request goes out now: marks it pending and drops a waiting step.
    void BeginRequest() {
        requestPending = true;
        pageStepDelay = 0;
    }
    // First and last page: true when a request is to go out now (none pending).
    bool First();
    bool Last();
    // Previous (-1) or next (+1): true when the page moved (or stayed at its
    // end) and the step's request is armed; false while one is pending.
    bool Step(int32_t direction);
    // Enter in the page edit with the edit's number (0 for an empty or
    // non-numeric text); the request goes out whatever is pending.
    void SetPage(int32_t typed);
    // A place chosen in the menu (-1: the menu was cancelled); page 1 is
    // asked for either way.
    void ChoosePlace(int32_t place);
    // The frame's time: true when an armed step's delay ran out.
    bool Tick(float seconds);
    // A pick is allowed (and the cooldown starts) when none ran recently.
    bool TryPick();
    // The page arrived with that many entries.
    void PageShown(int32_t receivedPage, int32_t entries);
    // An arrow held for one more frame: moves the selection at once and then
    // every 5 frames after 10, wrapping within the rows of the entries.
    void HoldArrow(bool up, int32_t entries);
    void ReleaseArrows() { upRepeat = downRepeat = 0; }
    // The row (0..4) of a window point in the selection band of row 0
    // stretched over five row steps; -1 outside it.
    static int32_t RowAt(int32_t x, int32_t y, const vanta::Rect& band, int32_t step);

    int32_t page = 1;
    int32_t placeIndex = 0;
    int32_t rowsShown = 0;
    int32_t selectedRow = -1;
    int32_t upRepeat = 0;
    int32_t downRepeat = 0;
    bool requestPending = false;
    float pageStepDelay = 0;
    float pickCooldown = 0;
};

// One value row of the status window: "%d", or "%d-%d" for a pair; shown
// only when the value (the second of a pair) is above 0.
struct TransStatusRow {
    int32_t value = 0;
    int32_t second = 0;
    bool pair = false;
    bool Shown() const { return (pair ? second : value) > 0; }
    std::u16string Text() const;
};
using TransStatusRows = std::array<TransStatusRow, kTransStatusRows>;
// The rows of a status answer: row 0 the signed byte V, rows 1 and 2 the
// pairs S[0]-S[3] and S[6]-S[7], rows 3..8 S[8]..S[13], rows 9..11 W[0..2];
// values missing from the short arrays read 0.
TransStatusRows BuildTransStatusRows(int8_t v, const std::vector<uint32_t>& w, const std::vector<int16_t>& s);

// A catalogue row's icon: a double click picks the row; it is never dragged.
class CTransCatalogIcon : public CItemIcon {
public:
    void Use() override;
    void OnDrop(int32_t, int32_t, vanta::CCtrlBase*) override {}
};

// The page edit: Enter asks for the typed page; other keys edit the line.
class CTransCatalogNumEdit : public CNumEdit {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
};

class CTransCatalogWnd : public CCtrlDialog {
public:
    static CTransCatalogWnd& Instance();

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnCommand(int32_t command) override;

    // 6032: the received entries fill the rows.
    void ShowPage(int32_t page);
    // Asks for the current page of the current place (6030).
    void SendPageRequest();
    void TogglePlaceMenu();
    void SetPage(int32_t typed);
    // Copies the row's entry to the status window and asks for its status (6033).
    void PickEntry(int32_t row);
    void SelectRow(int32_t row) { pager_.selectedRow = row; }

    const TransCatalogPager& Pager() const { return pager_; }
    TransCatalogPager& Pager() { return pager_; }
    const CTransCatalogIcon& Icon(int32_t row) const { return rows_[static_cast<size_t>(row)].icon; }
    const vanta::CStatic& ItemName(int32_t row) const { return rows_[static_cast<size_t>(row)].itemName; }
    const vanta::CStatic& OwnerName(int32_t row) const { return rows_[static_cast<size_t>(row)].ownerName; }
    const vanta::CStatic& PlaceText() const { return placeText_; }
    const CTransCatalogNumEdit& PageEdit() const { return pageEdit_; }
    CTransCatalogNumEdit& PageEdit() { return pageEdit_; }
    const vanta::CStatic& MapName() const { return mapName_; }
    // The selection band of row 0 and the row step.
    const vanta::Rect& Band() const { return band_; }
    int32_t RowStep() const { return rowStep_; }
    bool PlaceMenuOpen() const { return placeMenuOpen_; }
    // The tooltip of a row (key 5..9): item name, "GAME_POSSESS_ITEM" and
    // the owner's text in at most three lines.
    std::u16string RowToolTip(int32_t row) const;

private:
    struct Row {
        CTransCatalogIcon icon;
        vanta::CStatic itemName;
        vanta::CStatic ownerName;
        vanta::Rect itemRect{};
        vanta::Rect ownerRect{};
    };
    void ShowPageNumber();
    void ClosePlaceMenu();

    vanta::CStatic mapName_, slash_, maxPage_, placeText_;
    CTransCatalogNumEdit pageEdit_;
    vanta::CButton placeButton_, firstPage_, previousPage_, nextPage_, lastPage_;
    std::array<Row, kTransCatalogRows> rows_;
    std::array<std::u16string, kTransCatalogPlaces> placeNames_;
    std::array<PopupMenuItem, kTransCatalogPlaces + 1> placeMenuItems_{};
    bool placeMenuOpen_ = false;
    TransCatalogPager pager_;
    vanta::Rect band_{};
    vanta::Rect line_{};
    int32_t rowStep_ = 0;
    vanta::ImageRecord lineImage_{};
};

class CTransStatusWnd : public CCtrlDialog {
public:
    static CTransStatusWnd& Instance();

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnCommand(int32_t command) override;

    // Shows the rows and marks the target cell in the field and on the minimap.
    void SetStatus(const TransStatusRows& rows, int32_t cellX, int32_t cellY);
    const vanta::CStatic& Value(int32_t row) const { return values_[static_cast<size_t>(row)]; }
    const vanta::CStatic& Label(int32_t row) const { return labels_[static_cast<size_t>(row)]; }
    float UpdateCooldown() const { return updateCooldown_; }

    // The entry whose status is asked for or shown.
    TransCatalogEntry chosen;

private:
    std::array<vanta::CStatic, kTransStatusRows> labels_, values_;
    vanta::CStatic info_;
    vanta::CButton update_;
    CMsgBoxAnswerRelay relay_;
    CBaseMsgBox* closeBox_ = nullptr;
    vanta::Rect line_{};
    vanta::ImageRecord lineImage_{};
    float updateCooldown_ = 0;
};

void OpenTransCatalogWnd();
void ToggleTransCatalogWnd();
void CloseTransWindows();
void CloseTransStatusWnd();
void OpenTransStatusWnd();
void ResetTransCatalogWndPos();
void SaveTransCatalogWndVisible();
bool IsTransCatalogWndOpen();
bool IsTransStatusWndOpen();
// 6034: the status by its result (-2 a log line, -1 a box, 0 the window).
void OnTransStatusAnswer(int8_t result, int32_t entryId, int32_t itemId, const TransStatusRows& rows, int32_t cellX,
                         int32_t cellY);
// The own player took the item away (2015): both windows close when it was the target.
void OnTransTargetItemRemoved(int32_t itemId);
// The window actions, the close-all entry and the item detail's look-up.
void RegisterTransWindows();
