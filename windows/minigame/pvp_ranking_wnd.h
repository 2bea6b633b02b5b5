#pragma once
// The PVP ranking window (`CPVPRankingWnd`): the top entries of the player
// versus player ranking the lobby sends (371, at most ten) with rank, name,
// levels, job and score, a medal for the first ranks with the PVP bonus as
// its tooltip, and the own character's row below them. The main menu asks
// for it (370), the answer opens it; its refresh button asks again. Only its
// height can be changed. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/social/sort_button.h"

inline constexpr int32_t kPVPRankingWndId = 4000;
inline constexpr int32_t kPVPRankingRefreshId = 4052;
inline constexpr int32_t kPVPRankingTipKey = 4054;  // + row
inline constexpr int32_t kPVPRankingRows = 10;
inline constexpr int32_t kPVPRankingGold = 1460;
inline constexpr int32_t kPVPRankingMedal = 1461;
// The own holdings word that counts the PVP score.
inline constexpr int32_t kHoldingsPvpScoreWord = 21;

struct PVPRankingRow {
    int32_t rank = 0;
    std::u16string name;
    uint8_t level = 0;
    uint8_t jobLevel = 0;
    int8_t job = 0;  // -100 for race 3
    uint32_t score = 0;
    uint32_t bonus = 0;
    uint8_t race = 0;
};

// The rows as received and the counts the medals follow.
class PVPRankingList {
public:
    void Clear();
    // Row i (0..9) takes the values; the counts grow.
    void SetRow(int32_t i, const PVPRankingRow& row);
    const PVPRankingRow& Row(int32_t i) const { return rows_[static_cast<size_t>(i)]; }
    int32_t EntryCount() const { return entries_; }
    // The medal of the entry at index (the row order, not its own rank): the
    // gold one for the first rank-1 entries, the other for the rest of the
    // top ten, 0 for none.
    int32_t MedalOf(int32_t index) const;

private:
    std::array<PVPRankingRow, kPVPRankingRows> rows_{};
    int32_t entries_ = 0;
    int32_t firstRanks_ = 0;
    int32_t topRanks_ = 0;
};

// "level/job level", or "level/-" for race 3.
std::u16string PvpLevelText(int32_t level, int32_t jobLevel, int32_t race);
// The rows a window of the height shows: (height - 130) / 20 + 2, at most 10.
int32_t PvpRowsPerPage(int32_t height);

class CPVPRankingWnd : public CCtrlDialog {
public:
    static CPVPRankingWnd& GetInstance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void OnSizing(int32_t* width, int32_t* height) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;

    void ClearRows() { list_.Clear(); }
    void SetRow(int32_t i, const PVPRankingRow& row) { list_.SetRow(i, row); }
    void ShowOwnRow();
    void ShowRows();

    const PVPRankingList& List() const { return list_; }
    bool pending = false;  // the refresh waits for its answer
    int32_t RowsPerPage() const { return rowsPerPage_; }
    const vanta::CStatic& Cell(int32_t row, int32_t column) const {
        return cells_[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    const vanta::CStatic& OwnCell(int32_t column) const { return own_[static_cast<size_t>(column)]; }
    const vanta::CPicBox& Medal(int32_t row) const { return medals_[static_cast<size_t>(row)]; }
    const vanta::CPicBox& OwnMedal() const { return ownMedal_; }
    vanta::CScrollBar& Bar() { return bar_; }

private:
    PVPRankingList list_;
    std::array<CSortButton, 5> headers_;
    std::array<std::array<vanta::CStatic, 5>, kPVPRankingRows> cells_;
    std::array<vanta::CStatic, 5> own_;
    std::array<vanta::CPicBox, kPVPRankingRows> medals_;
    vanta::CPicBox ownMedal_;
    vanta::CScrollBar bar_;
    vanta::CButton refresh_;
    int32_t rowsPerPage_ = kPVPRankingRows;
    int32_t lastBar_ = -1;
};

// Stores the opening position (each value only when 0 or more) and moves an
// open window there.
void SetPVPRankingWndPos(int32_t x, int32_t y);
bool IsPVPRankingWndOpen();
void OpenPVPRankingWnd();
void ClosePVPRankingWnd();
// The main menu's entry (menu id 23): opening keeps the position for the
// answer's window (the menu sends the request), closing closes it.
void RegisterPVPRankingWnd();
