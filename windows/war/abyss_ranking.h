#pragma once
// The abyss ranking: the teams that reached the deepest floors, ten to a
// page over ten fixed pages, as the lobby hands them over (560 asks, 561
// answers), and the window that shows a page with its rank, leader, team
// and floor columns and the deepest floor overall. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine3d/image_draw.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/social/sort_button.h"

struct AbyssRankingEntry {
    std::u16string leaderName;
    std::u16string teamName;
    int32_t floor = 0;
};

class CAbyssRankingMng {
public:
    static constexpr int32_t kPageCount = 10;
    static constexpr int32_t kRows = 10;

    static CAbyssRankingMng& GetInstance();
    virtual ~CAbyssRankingMng() = default;
    void Reset() { *this = CAbyssRankingMng{}; }

    // Asks the lobby for a page unless a request is pending; false when
    // nothing was asked.
    bool RequestPage(int32_t page);
    bool RequestPage(int32_t page, const std::function<int32_t(int32_t)>& send);
    // A page arrived (a negative page: the one asked for); the entries empty
    // and the request ends.
    void SetPageInfo(int32_t page);
    // Keeps an entry of floor 1 or more.
    void AddEntry(const std::u16string& leaderName, const std::u16string& teamName, int32_t floor);
    int32_t PreviousPage() const { return currentPage - 1 < 0 ? kPageCount - 1 : currentPage - 1; }
    int32_t NextPage() const { return currentPage + 1 >= kPageCount ? 0 : currentPage + 1; }

    std::vector<AbyssRankingEntry> entries;
    int32_t currentPage = 0;
    int32_t requestedPage = 0;
    int32_t deepestFloor = 0;
    bool requestPending = false;
};

class CAbyssRankingWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 11292;
    static constexpr int32_t kUpdateId = 11293;
    static constexpr int32_t kPreviousId = 11294;
    static constexpr int32_t kNextId = 11295;
    static constexpr int32_t kRows = CAbyssRankingMng::kRows;
    static constexpr int32_t kColumns = 4;

    static CAbyssRankingWnd& Instance();
    ~CAbyssRankingWnd() override;

    void Refresh();
    std::u16string CellText(int32_t row, int32_t column) const;
    std::u16string PageText() const;
    std::u16string DeepestText() const;
    std::u16string TipOf(int32_t key) const;

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;
    void Draw() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

private:
    vanta::CButton updateButton_, previousButton_, nextButton_;
    std::array<CSortButton, kColumns> headers_;
    std::array<std::array<vanta::CStatic, kColumns>, kRows> cells_;
    vanta::CStatic pageLabel_, deepestLabel_;
    ImageRecord line_{};
    int32_t lineY_ = 0;
    std::u16string tip_;
};

void OpenAbyssRankingWnd();
void CloseAbyssRankingWnd();
bool IsAbyssRankingWndOpen();
