#pragma once
// The fish guide book: the collection book of fishing. A category (chosen
// with the previous and next category buttons or from a popup menu) has
// pages of up to sixteen fish; the server tells which of the page's fish the
// player caught. A caught fish shows its name and its six property marks,
// an uncaught one a row of dashes. A page whose fish are all caught and
// whose reward was not taken yet enables the reward button. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/tab_ctrl2.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/castle/farm_window_parts.h"

struct FishBookRecord;

// ---- rules ----

// The category index after the previous (-1) or next (+1) category button,
// wrapping around a list of `count` categories.
int32_t FishBookWrapCategory(int32_t index, int32_t step, int32_t count);
// The reward button: every one of the page's `entries` fish caught in the
// mask and the reward not taken yet; never for an empty page.
bool FishBookRewardOpen(uint16_t mask, int32_t entries, uint8_t rewardTaken);

// ---- the window ----

class CFishGuideBookWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 9700;
    static constexpr int32_t kPreviousCategoryId = 9701;
    static constexpr int32_t kNextCategoryId = 9702;
    static constexpr int32_t kMenuButtonId = 9703;
    static constexpr int32_t kPreviousId = 9704;
    static constexpr int32_t kNextId = 9705;
    static constexpr int32_t kRewardId = 9706;
    static constexpr int32_t kRowStaticId = 9650;
    static constexpr int32_t kMenuId = GuideBookMenu::kMenuId;
    static constexpr int32_t kRows = 16;
    static constexpr int32_t kMarks = 6;
    static constexpr int32_t kMarkOff = 2731;
    static constexpr int32_t kMarkFirstOn = 2732;
    static constexpr uint32_t kEntryColour = 0xFF86411F;
    // An uncaught fish's name: eighteen full-width hyphen-minus signs.
    static constexpr char16_t kUncaughtName[] = u"－－－－－－－－－－－－－－－－－－";

    static CFishGuideBookWnd& Instance();

    // The page request (8562) with the shown page's entry ids; nothing while
    // one is in flight. False when nothing went out.
    bool RequestPage();
    // The server's page (8563): which of the page's fish are caught and
    // whether the page's reward was taken.
    void SetCaughtMask(uint16_t mask, uint8_t rewardTaken);
    void SelectCategory(int32_t index);
    void ToggleMenu();
    // The previous (-1) or next (+1) page of the category, asked for.
    void TurnPage(int32_t step);
    void CloseMenu();

    bool RequestInFlight() const { return requestInFlight_; }
    void SetRequestInFlight(bool on) { requestInFlight_ = on; }
    int32_t CategoryIndex() const { return categoryIndex_; }
    const std::u16string& Category() const { return category_; }
    int32_t CurrentPage() const { return currentPage_; }
    int32_t PageCount() const { return pageCount_; }
    const std::vector<int32_t>& PageEntries() const { return pageEntries_; }
    int16_t ShownId(int32_t row) const { return shownIds_[static_cast<size_t>(row)]; }
    int32_t RewardId() const { return rewardId_; }
    int32_t Mark(int32_t row, int32_t k) const { return marks_[static_cast<size_t>(row)][static_cast<size_t>(k)]; }
    bool MenuOpen() const { return menu_.IsOpen(); }
    // The tooltip text of a row: the name of a caught fish, else empty.
    std::u16string RowTip(int32_t row) const;
    vanta::CStatic& Title() { return title_; }
    vanta::CStatic& PageText() { return page_; }
    vanta::CStatic& PageCountText() { return pageCountText_; }
    vanta::CStatic& Number(int32_t row) { return numbers_[static_cast<size_t>(row)]; }
    vanta::CStatic& Name(int32_t row) { return names_[static_cast<size_t>(row)]; }
    vanta::CButton& RewardButton() { return reward_; }
    vanta::CButton& PreviousButton() { return previous_; }
    vanta::CButton& NextButton() { return next_; }

    int32_t OnCreate() override;
    void Draw() override;
    void OnClose() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

private:
    void StepCategory(int32_t step);
    void RefreshRows();
    const FishBookRecord* RowRecord(int32_t row) const;

    vanta::CStatic title_, page_, slash_, pageCountText_;
    vanta::CButton previousCategory_, nextCategory_, menuButton_, previous_, next_, reward_;
    std::array<CTextButton, 3> headers_;
    std::array<vanta::CStatic, kRows> numbers_, names_;
    GuideBookMenu menu_;
    std::u16string tip_;

    int32_t categoryIndex_ = 0;
    std::u16string category_;
    int32_t pageCount_ = 0;
    int32_t currentPage_ = 0;
    std::vector<int32_t> pageEntries_;
    std::array<int16_t, kRows> shownIds_{};
    std::array<std::array<int32_t, kMarks>, kRows> marks_{};
    int32_t rewardId_ = -1;
    bool requestInFlight_ = false;
};

void OpenFishGuideBookWnd();
void CloseFishGuideBookWnd();
bool IsFishGuideBookWndOpen();
void RegisterFishGuideBookWindow();
