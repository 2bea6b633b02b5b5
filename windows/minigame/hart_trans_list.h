#pragma once
// The status transfer list (`CHartTransListWnd`): candidate characters ten to
// a page from the lobby (550 asks, 551 answers), filtered by a job-class tab,
// a level range and an option that keeps only friends and ring members. A
// double click on a row opens the candidate in the status window. Game
// message 8880 starts it; closing the window sends 8881. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/num_edit.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_slider.h"
#include "windows/social/sort_button.h"

struct HartTransListEntry {
    int32_t characterId = 0;
    int32_t level = 0;
    int32_t jobClass = 0;
    int32_t rate = 0;
    int32_t isFriend = 0;
    int32_t ringMember = 0;
    std::u16string name;
    std::u16string info;
};

class CHartTransListMng {
public:
    static CHartTransListMng& GetInstance();
    void Clear() { entries_.clear(); }
    // Appends; the friend and ring flags come from the member lists.
    void Add(int32_t id, int32_t level, int32_t jobClass, const std::u16string& name, const std::u16string& info,
             int32_t rate);
    const std::vector<HartTransListEntry>& Entries() const { return entries_; }

private:
    std::vector<HartTransListEntry> entries_;
};

// The search of the list window, kept while it is closed.
struct HartTransSearchState {
    static constexpr int32_t kPageCount = 10;
    static constexpr uint32_t kRequestSpacingMs = 500;
    int32_t tab = 0;  // 0 all, n job class n - 1
    int32_t lowerLevel = 1, upperLevel = 110;
    int32_t page = 0;
    int32_t friendsOnly = 0;
    uint32_t lastRequestMs = 0;
    bool hadResults = false;

    // The player's level +/- 4 within 1 to 110, page 0.
    void Defaults(int32_t ownLevel);
    // Levels within 1-110 and the page within 0-9.
    void Clamp();
    // Whether a request may go out at that time (more than 500 ms after the last).
    bool MayRequest(uint32_t nowMs) const { return nowMs - lastRequestMs > kRequestSpacingMs; }
    void PageLeft() { page = page <= 0 ? kPageCount - 1 : page - 1; }
    void PageRight() { page = page >= kPageCount - 1 ? 0 : page + 1; }
    // The job filter byte: 0xFF for all, else the job class.
    uint8_t JobFilter() const { return static_cast<uint8_t>(tab - 1); }
};

class CHartTransListWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 10514;
    static constexpr int32_t kTabsId = 10515, kFirstHeaderId = 10517, kUpdateId = 10523, kLowerEditId = 10524,
                             kUpperEditId = 10525, kLeftId = 10526, kRightId = 10527, kPageEditId = 10528,
                             kCheckId = 10529;
    static constexpr int32_t kRows = 10, kColumns = 6, kRowPitch = 20;
    static CHartTransListWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void Draw() override;
    void OnClose() override;

    // Sends the search (with the defaults of the own level when asked).
    void RequestList(bool useDefaults);
    void ClampAndRequest();
    // The update button and Enter in the page edit: the typed values.
    void ApplySearch();
    void FillRows();
    // The row under a window point, or -1.
    int32_t HitTestRow(int32_t x, int32_t y) const;
    int32_t SelectedRow() const { return selected_; }

    vanta::CTabCtrl tabs;
    std::array<CSortButton, kColumns> headers;
    struct Row {
        std::array<vanta::CStatic, kColumns> cells;
        vanta::CPicBox friendPicture, ringPicture;
    };
    std::array<Row, kRows> rows;
    vanta::CStatic searchLabel, searchTilde, pageMax, checkLabel;
    CNumEdit lowerEdit, upperEdit, pageEdit;
    vanta::CButton updateButton, leftButton, rightButton, checkBox;

private:
    vanta::Rect selectBox_{};
    std::array<std::u16string, 5> jobNames_{};
    int32_t selected_ = -1;
};

HartTransSearchState& GetHartTransSearch();
// 8880: an open list is activated; else the search goes out with the
// defaults and the answer opens the window.
void ShowHartTransList();
// 551 (after the entries were stored): opens or refreshes the window.
void OpenHartTransListWnd(int32_t tab);
void CloseHartTransListWnd();
bool IsHartTransListWndOpen();
