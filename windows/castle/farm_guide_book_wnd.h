#pragma once
// The farm guide book: the collection book of crops. A category (chosen
// from a popup menu) has pages of up to eight crops; each crop shows its
// rank as up to three stars and the count still missing for the next rank,
// the page up to three page stars for the ranks every crop reached. Crops
// dropped from the inventory are registered with the server (after a
// quantity dialog for a stack and a confirmation); the reward button asks
// for the page's reward while the server allows it. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "windows/castle/farm_window_parts.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

struct FarmBookRecord;

// ---- rules ----

// A crop slot's rank and counts: the rank reached (0..3), the count missing
// to the next rank and the count still needed up to the highest rank.
struct FarmBookSlot {
    int32_t rank = 0;
    int32_t missing = 0;
    int32_t stillNeeded = 0;
};
// The slot of a registered count: normal mode (0) by the threshold and the
// two increments up to the rank count (at most 3), the second mode by the
// target alone.
FarmBookSlot FarmBookSlotOf(int32_t count, int32_t threshold1, int32_t increment2, int32_t increment3,
                            int32_t rankCount, int32_t mode, int32_t target);
// The page stars lit: the leading ranks every shown crop reached.
int32_t FarmBookCompleteRanks(const std::array<int32_t, 3>& reached, int32_t entriesShown);
// A page number after the previous (-1) or next (+1) button, wrapping.
int32_t FarmBookWrapPage(int32_t page, int32_t step, int32_t pageCount);

// ---- the window ----

class CFarmGuideBookWnd;

class CFarmGuideBookIcon : public CItemIcon {
public:
    void OnDrop(int32_t, int32_t, vanta::CCtrlBase*) override {}
    void Use() override {}
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
};

class CFarmGuideBookWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 9650;
    static constexpr int32_t kMenuButtonId = 9651;
    static constexpr int32_t kPreviousId = 9652;
    static constexpr int32_t kNextId = 9653;
    static constexpr int32_t kFirstIconId = 9654;
    static constexpr int32_t kReloadId = 9662;
    static constexpr int32_t kBoxAnswer = 9663;
    static constexpr int32_t kRewardId = 9664;
    static constexpr int32_t kMenuId = 10;
    static constexpr int32_t kSlots = 8;
    static constexpr int32_t kQuantityMode = 26;
    static constexpr uint32_t kEntryColour = 0xFF86411F;
    static constexpr uint32_t kDimColour = 0xFF505050;

    static CFarmGuideBookWnd& Instance();

    // The page request of the shown entry (8517); nothing while one is in
    // flight. False when nothing went out.
    bool RequestPage();
    // The server's page: its entry id, the registered counts, the reward
    // state and the mode.
    void SetPageData(int32_t entryId, const int16_t* counts, int32_t n, uint8_t state, uint8_t mode);
    void SetRewardState(int8_t state);
    void ShowErrorBox();
    void SelectCategory(int32_t index);
    // A crop dropped from the inventory: checked, then counted and confirmed.
    void DropItem(uint32_t serial);
    // The quantity dialog's answer for a dropped stack.
    void RegisterQuantity(uint32_t serial, int32_t quantity);
    void ConfirmRegister(int32_t itemId, int32_t quantity);
    void ToggleMenu();
    // The previous (-1) or next (+1) page of the category, asked for.
    void TurnPage(int32_t step);
    void CloseMenu();

    bool RequestInFlight() const { return requestInFlight_; }
    void SetRequestInFlight(bool on) { requestInFlight_ = on; }
    int32_t EntryId() const { return entryId_; }
    void SetEntryId(int32_t id) { entryId_ = id; }
    int32_t CurrentPage() const { return currentPage_; }
    int32_t PageCount() const { return pageCount_; }
    int32_t RankCount() const { return rankCount_; }
    int32_t CompleteRanks() const { return completeRanks_; }
    int32_t EntriesShown() const { return entriesShown_; }
    const FarmBookSlot& Slot(int32_t s) const { return slots_[static_cast<size_t>(s)]; }
    int32_t RankStar(int32_t s, int32_t j) const { return rankStars_[static_cast<size_t>(s)][static_cast<size_t>(j)]; }
    int32_t PageStar(int32_t j) const { return pageStars_[static_cast<size_t>(j)]; }
    bool MenuOpen() const { return menu_.IsOpen(); }
    bool BoxPending() const;
    int32_t PendingQuantity() const { return quantity_; }
    vanta::CStatic& Title() { return title_; }
    vanta::CStatic& PageText() { return page_; }
    vanta::CStatic& PageCountText() { return pageCountText_; }
    vanta::CStatic& Name(int32_t s) { return names_[static_cast<size_t>(s)]; }
    vanta::CStatic& Count(int32_t s) { return counts_[static_cast<size_t>(s)]; }
    CFarmGuideBookIcon& Icon(int32_t s) { return icons_[static_cast<size_t>(s)]; }
    vanta::CButton& RewardButton() { return reward_; }

    int32_t OnCreate() override;
    void DrawAlt() override;
    void OnClose() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

private:
    const FarmBookRecord* Row() const;
    void RefreshEntries(int32_t mode);
    int32_t FindSlot(const FarmBookRecord& row, int32_t itemId) const;
    void ResetRegistration();
    void ShowBox(const std::u16string& text, MsgBoxType type);

    vanta::CStatic title_, page_, slash_, pageCountText_;
    vanta::CButton menuButton_, previous_, next_, reload_, reward_;
    std::array<CFarmGuideBookIcon, kSlots> icons_;
    std::array<vanta::CStatic, kSlots> names_, counts_;
    CMsgBoxAnswerRelay relay_;
    CMsgBox* box_ = nullptr;

    int32_t entryId_ = -1;
    int32_t pageCount_ = 0;
    int32_t currentPage_ = 0;
    std::u16string category_;
    std::array<int16_t, kSlots> registered_{};
    std::array<FarmBookSlot, kSlots> slots_{};
    int32_t rankCount_ = 0;
    uint8_t rewardState_ = 0;
    bool secondModeWarning_ = false;
    bool warningShown_ = false;
    bool errorBoxShown_ = false;
    int32_t dropSlot_ = -1;
    int32_t droppedSerial_ = -1;
    int32_t quantity_ = 0;
    int32_t entriesShown_ = 0;
    int32_t completeRanks_ = 0;
    bool requestInFlight_ = false;
    GuideBookMenu menu_;
    std::array<std::array<int32_t, 3>, kSlots> rankStars_{};
    std::array<int32_t, 3> pageStars_{};
};

void OpenFarmGuideBookWnd();
void CloseFarmGuideBookWnd();
bool IsFarmGuideBookWndOpen();
void RegisterFarmGuideBookWindow();
