#pragma once
// The Iris card details window ("UI_CARDINFO", "CardInfWin"): the large
// picture with its frame, the name and number, and four tabs: the card as an
// item, the card's own data (rarity, set position, elements, abilities and
// usage text), its flavour text and illustrator, and a browser of what the
// card's ability vectors give at a chosen level. Only the client's tables
// are read; nothing is sent. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"
#include "windows/card/iris_card_images.h"
#include "windows/social/sort_button.h"

struct AbilityVectorRow;

namespace card_info {

// A card text broken for its field: a run of more than 28 characters that
// ends in a "$R" marker is broken every 28 characters; every "$R" becomes a
// line break.
std::u16string WrapCardText(const std::u16string& text);
// The last vector position of three step vector ids: -1 without a first
// vector, else the position before the first id that is 0.
int32_t VectorMaxPosition(const int32_t ids[3]);
// What a vector gives within its first `level` steps: each kind once, with
// its largest value, in the order of first appearance.
std::vector<std::pair<int32_t, int32_t>> VectorAbilities(const AbilityVectorRow& vector, int32_t level);
// A value of tab 3 as shown: payload and capacity fixes in whole units.
int32_t ShownAbilityValue(int32_t kind, int32_t value);
// "%4.1f" of tenths.
std::u16string TenthsText(int32_t tenths);

}  // namespace card_info

class CCardInfoTabCtrl : public vanta::CTabCtrl {
public:
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
};

class CCardInfoWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 5900;
    static constexpr int32_t kLevelUp = 5933, kLevelDown = 5934, kPositionUp = 5935, kPositionDown = 5936;
    static CCardInfoWnd& Instance();

    int32_t CardId() const { return cardId_; }
    void SetCardId(int32_t id) { cardId_ = id; }
    // Refills everything from the tables (the opener on a new card).
    void Refresh();
    void ResetTextScroll();
    void HideAllTabs();
    void ShowSelectedTab();
    void ResetVectorBrowser();
    void SelectTab(int32_t tab);
    int32_t SelectedTab() const { return tabs_.GetCurSel(); }
    const vanta::CTabCtrl& Tabs() const { return tabs_; }

    // What the tabs show (the tests read them).
    std::u16string Text(int32_t control) const;
    bool Shown(int32_t control) const;
    std::u16string AbilityName(int32_t j) const;
    int32_t Level() const { return level_; }
    int32_t VectorPosition() const { return vectorPosition_; }
    int32_t MaxPosition() const { return maxPosition_; }
    const std::vector<std::pair<int32_t, int32_t>>& Abilities() const { return abilities_; }
    const std::u16string& UsageText() const { return usageText_; }
    const std::u16string& FlavourText() const { return flavourText_; }
    const IrisCardImages& Images() const { return images_; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void DrawAlt() override;
    // The framed boxes of the vector tab in window coordinates: the two
    // column boxes under the headers, then the five row boxes.
    std::vector<vanta::Rect> VectorBoxes() const;
    void OnClose() override;
    virtual void ReloadTextures();
    virtual void ReleaseTextures();

private:
    void DrawVectorBoxes();
    struct Control;
    void BuildVectorAbilities();
    void ShowCardText();
    void ClearAbilities();
    vanta::CStatic* StaticOf(int32_t control);
    const vanta::CStatic* StaticOf(int32_t control) const;

    int32_t cardId_ = 0;
    IrisCardImages images_;
    bool pictureShown_ = true, frameShown_ = true;
    std::array<int32_t, 3> vectorIds_{};
    int32_t vectorPosition_ = 0;
    int32_t maxPosition_ = -2;
    int32_t level_ = 1;
    std::vector<std::pair<int32_t, int32_t>> abilities_;
    std::u16string usageText_, flavourText_;

    vanta::CStatic name_, number_;
    CCardInfoTabCtrl tabs_;
    // Tab 0: weight, capacity, judgement, stock, item kind (labels and values).
    std::array<vanta::CStatic, 8> itemTab_{};
    // Tab 1.
    std::array<vanta::CStatic, 2> dataLabels_{}, dataValues_{};
    vanta::CStatic elementLabel_;
    std::array<vanta::CStatic, 7> elements_{};
    std::array<vanta::CPicBox, 7> elementPictures_{};
    vanta::CStatic abilityLabel_;
    std::array<vanta::CStatic, 3> abilityNames_{}, abilityValues_{};
    vanta::CStatic usageLabel_, usage_;
    vanta::CScrollBar usageBar_;
    // Tab 2.
    vanta::CStatic flavour_;
    vanta::CScrollBar flavourBar_;
    vanta::CStatic illustratorLabel_, illustrator_;
    // Tab 3.
    std::array<vanta::CStatic, 2> vectorLabels_{};
    vanta::CStatic vectorName_, vectorLevel_;
    std::array<CSortButton, 2> headers_{};
    std::array<vanta::CButton, 2> positionButtons_{}, levelButtons_{};
    vanta::Rect headerBox_{};
};

// Opens the details of the card, or refills the open window for it.
void OpenCardInfoWnd(int32_t cardId);
void CloseCardInfoWnd();
bool IsCardInfoWndOpen();

// The card the details window was last asked for and how often it was.
struct CardInfoRequest {
    int32_t itemId = 0;
    uint32_t opened = 0;
};
const CardInfoRequest& GetCardInfoRequest();
