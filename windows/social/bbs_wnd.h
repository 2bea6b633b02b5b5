#pragma once
// The bulletin board (CbbsWnd): the posts of one of ten pages, five a page,
// each with its title, poster, date and body; page buttons, a reload button
// and the posting fee; and the posting window (CbbsWriteWnd) with a title and
// a body. The board's state (BbsState) is filled by the game messages'
// handlers; the windows hold the controls. The windows keep their places for
// the run. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "windows/social/sort_button.h"

constexpr int32_t kBbsPages = 10;
constexpr int32_t kBbsRows = 5;

struct BbsPost {
    std::u16string name;  // empty for a post without a poster
    std::u16string title;
    std::u16string date;  // empty for a post without a time
    std::u16string body;
};

struct BbsState {
    std::vector<BbsPost> posts;  // the current page's, in arrival order
    int32_t fee = 0;
    int32_t page = 1;
};
BbsState& GetBbsState();

// What a row shows: the post's texts and the title's colour.
struct BbsRowView {
    std::u16string title, name, date, body;
    uint32_t titleColour = 0xFF86411F;
};
std::array<BbsRowView, kBbsRows> BbsRows(const std::vector<BbsPost>& posts);

class CbbsWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 1400;
    static constexpr int32_t kFirstPageButton = 1401;
    static constexpr int32_t kWriteButton = 1411;
    static constexpr int32_t kReloadButton = 1412;

    int32_t OnCreate() override;
    void Draw() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;

    void RefreshRows();
    void UpdatePageButtons();
    // Asks for a page (1..10) and makes it current.
    void ShowPage(int32_t page);
    void Reload();

    vanta::CButton closeButton, writeButton, reloadButton;
    std::array<vanta::CButton, kBbsPages> pageButtons;
    std::array<CSortButton, 2> headings;
    std::array<std::array<vanta::CStatic, 4>, kBbsRows> rows;  // title, name, date, body
};

class CbbsWriteWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 1417;
    int32_t OnCreate() override;
    void Draw() override;
    void OnOK() override;
    void OnClose() override;

    vanta::CEditLine titleEdit;
    vanta::CEdit bodyEdit;
    std::array<vanta::CPicBox, 2> labels;
    vanta::CButton okButton, cancelButton;
};

void OpenBbsWnd();
void OpenBbsWriteWnd();
void CloseBbsWindows();
CbbsWnd* GetBbsWnd();
CbbsWriteWnd* GetBbsWriteWnd();

// The game messages: the board opened with its fee (6900), a page of posts
// (6921, posters on the block list already left out) and the posting
// result (6911).
void OnBbsOpened(int32_t fee);
void OnBbsPage(std::vector<BbsPost> posts);
void OnBbsPostResult(int32_t result);

void RegisterBbsWindows();
