#pragma once
// The fish ranking window: thirty places in two columns of fifteen, each
// with its place number, the angler's name and the score. The lobby's
// ranking answer opens and fills it; a place without a score (and every
// place after it) shows a row of dashes. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/tab_ctrl2.h"
#include "ui/toolkit/ctrl_dialog.h"

struct FishRankingEntry {
    std::u16string name;
    int64_t value = 0;
};

// ---- rules ----

// The ranking kept from the lobby's lists: thirty places, a missing name
// empty, a missing value or one of 0 or less as 0.
std::vector<FishRankingEntry> FishRankingEntries(const std::vector<std::u16string>& names,
                                                 const std::vector<int64_t>& values);
// The name and score texts of the thirty rows: the entries in order until
// the first without a score; that row and every later one show dashes and "0".
struct FishRankingRow {
    std::u16string name;
    std::u16string value;
};
std::array<FishRankingRow, 30> FishRankingRows(const std::vector<FishRankingEntry>& entries);

// ---- the window ----

class CFishRankingWnd : public CCtrlDialog {
public:
    static constexpr size_t kPlaces = 30;
    static constexpr int32_t kPerColumn = 15;
    static constexpr int32_t kWindowId = 9700;
    static constexpr int32_t kRowStaticId = 9650;
    static constexpr int32_t kNameChars = 63;
    // A place without a score: eight full-width hyphen-minus signs.
    static constexpr char16_t kNoName[] = u"－－－－－－－－";

    static CFishRankingWnd& GetInstance();

    // The lobby's ranking: kept and shown (also while the window is closed,
    // for its next opening).
    void SetRanking(const std::vector<std::u16string>& names, const std::vector<int64_t>& values);
    const std::vector<FishRankingEntry>& Entries() const { return entries_; }
    vanta::CStatic& Place(int32_t row) { return places_[static_cast<size_t>(row)]; }
    vanta::CStatic& Name(int32_t row) { return names_[static_cast<size_t>(row)]; }
    vanta::CStatic& Value(int32_t row) { return values_[static_cast<size_t>(row)]; }

    int32_t OnCreate() override;
    void Draw() override;
    void OnClose() override;

private:
    void Refresh();
    vanta::Rect HeaderRect(int32_t group, int32_t column) const;

    std::array<CTextButton, 6> headers_;
    std::array<vanta::CStatic, kPlaces> places_, names_, values_;
    std::vector<FishRankingEntry> entries_;
};

// The place of the next opening (a negative value keeps the stored one);
// an open window moves there.
void SetFishRankingWndPos(int32_t x, int32_t y);
// Opens (or activates) the window: at the stored place when one was given
// (which is then used up), else centred.
void OpenFishRankingWnd();
void CloseFishRankingWnd();
bool IsFishRankingWndOpen();
void RegisterFishRankingWindow();
