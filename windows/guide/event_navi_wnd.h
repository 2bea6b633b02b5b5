#pragma once
// The event navigation window ("EventNaviWin", title
// "GAME_EVENT_NAVIGATION_TITLE"): the events of one category with their
// difficulty and state, the progress of the selected event as a gauge, the
// present of a cleared event and the start of a navigation (the panel of
// navigation_wnd.h). It opens when the server sends a category's data
// (7853) after the player asked for it (7850) and tells the server when it
// closes (7851). Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/texture_file.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

inline constexpr int32_t kEventNaviCommand = 8000;
inline constexpr int32_t kEventNaviMenuId = 8001;
inline constexpr int32_t kEventNaviUpId = 8003;
inline constexpr int32_t kEventNaviDownId = 8004;
inline constexpr int32_t kEventNaviPresentId = 8007;
inline constexpr int32_t kEventNaviStartId = 8008;
inline constexpr int32_t kEventNaviListId = 5316;
inline constexpr int32_t kEventNaviStartAnswer = 8020;

// The list: rows hold no text of their own (the window writes the three
// columns over them); a click, a double click, Enter and the arrow keys go
// to the window.
class CEventListBox : public vanta::CListBox {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
};

// The gauge: the shown percent and the bar's width out of 256.
struct EventNaviGauge {
    int32_t value = 0;
    int32_t total = 0;
    int32_t barWidth = 0;
    int32_t percent = 0;
    bool complete = false;
};

class CEventNaviWnd : public CCtrlDialog {
public:
    static CEventNaviWnd& Instance();
    int32_t OnCreate() override;
    void OnClose() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void Draw() override;

    void FillEventList();
    void SetProgress(int32_t value, int32_t total);
    // The present button: on while the selected event's present waits and
    // the gauge shows progress.
    void UpdatePresentButton();
    // The category picture of the store's category path (released when it
    // cannot be opened).
    void LoadCategoryPicture();
    void ShowCategoryMenu();
    // A row was clicked or reached by the arrow keys / confirmed.
    void OnRowSelected(int32_t row);
    void OnRowConfirmed(int32_t row);

    const EventNaviGauge& Gauge() const { return gauge_; }
    const std::u16string& CategoryName() const { return categoryName_; }
    // Row r's name, difficulty and status texts and colour.
    const std::array<std::u16string, 3>& RowTexts(int32_t row) const { return rows_[static_cast<size_t>(row)]; }
    uint32_t RowColour(int32_t row) const { return rowColours_[static_cast<size_t>(row)]; }
    bool HasCategoryPicture() const { return picture_ != nullptr && picture_->IsLoaded(); }
    bool IsMenuOpen() const { return menuOpen_; }

    CEventListBox list;
    vanta::CButton menuButton;
    vanta::CButton upButton;
    vanta::CButton downButton;
    vanta::CButton presentButton;
    vanta::CButton startButton;
    CMsgBoxAnswerRelay relay;

private:
    void SelectAndAsk(int32_t position);
    void AskStart();
    void StartNavigation();
    void ClosePopup();

    EventNaviGauge gauge_;
    std::u16string categoryName_;
    std::array<std::array<std::u16string, 3>, 18> rows_;
    std::array<uint32_t, 18> rowColours_{};
    std::unique_ptr<CTextureFile> picture_;
    std::vector<PopupMenuItem> menuItems_;
    bool menuOpen_ = false;
};

void ToggleEventNaviWnd();
void OpenEventNaviWnd();
void CloseEventNaviWnd();
bool IsEventNaviWndOpen();
void ResetEventNaviPlacement();
// Message 7853 (the category's flags and step masks) and 7860 (the present's result).
void OnEventNaviCategoryData(int32_t categoryNumber, const uint8_t* flags, int32_t flagCount, const uint32_t* masks,
                             int32_t maskCount);
void OnNaviPresentResult(uint32_t result);
void RegisterEventNaviWindow();
