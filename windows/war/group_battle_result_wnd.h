#pragma once
// The knight war result window ("GrpBtlResultWin"): an overview page (the
// four sides' places, emblems and values, the two blocks of own values with
// their totals and the extra value) and one page per prize table (ten values
// with their names), chosen with seven page buttons. It draws the result
// record of knight_war.h and sends nothing. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "windows/war/knight_war_dialog.h"

class CGroupBattleResultWnd : public CKnightWarDialog {
public:
    static constexpr int32_t kWindowId = 1530;
    static constexpr int32_t kPageFirstId = 1570;
    static constexpr int32_t kPages = 7;
    static constexpr int32_t kWidth = 460;
    static constexpr int32_t kHeight = 156;

    CGroupBattleResultWnd() : CKnightWarDialog("GrpBtlResultWin") {}
    ~CGroupBattleResultWnd() override { DestroyAtExit(); }
    static CGroupBattleResultWnd& Instance();

    void SetMode(int32_t mode);
    int32_t Mode() const { return mode_; }
    int32_t Page() const { return page_; }
    // Shows page 0 (overview) or p (prize table p - 1).
    void FillPage(int32_t page);
    bool PageButtonEnabled(int32_t page) const { return pageButtons_[static_cast<size_t>(page)].IsEnabled(); }
    const vanta::CButton& PageButton(int32_t page) const { return pageButtons_[static_cast<size_t>(page)]; }
    std::u16string TitleText() const { return KnightWarLabelText(title_); }
    std::u16string RowCaption(size_t row) const { return KnightWarLabelText(rowCaptions_[row]); }
    std::u16string ValueCaption(size_t i) const { return KnightWarLabelText(valueCaptions_[i]); }
    int32_t SideFrameTop(size_t side) const { return sideFrames_[side].rect.top; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void Draw() override;

private:
    void DrawOverview();
    void DrawSigned(int32_t x, int32_t y, int32_t value);
    void DrawPrizeTable();

    std::array<vanta::CStatic, 4> sideFrames_;
    std::array<vanta::CStatic, 5> blockFrames_;
    std::array<vanta::CStatic, 10> valueFrames_;
    vanta::CStatic title_;
    std::array<vanta::CStatic, 5> rowCaptions_;
    std::array<vanta::CStatic, 10> valueCaptions_;
    std::array<vanta::CButton, kPages> pageButtons_;
    std::array<int32_t, 4> emblemIds_{689, 690, 691, 692};
    std::array<ImageRecord, 4> emblems_{};
    ImageRecord line_{}, separator_{}, placeMark_{};
    int32_t mode_ = 0;
    int32_t page_ = 0;
};

// Activates the open window, else creates it; either way the battle status
// ends.
void OpenGroupBattleResultWnd(int32_t mode);
void CloseGroupBattleResultWnd();
bool IsGroupBattleResultWndOpen();
