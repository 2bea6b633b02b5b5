#pragma once
// The two child controls of the quest windows: CQuestDetail writes the
// quest's goal as coloured template text with item icons and monster guide
// buttons, CQuestReward lists the rewards. Each keeps a copy of the record
// it was given and rebuilds from it.
#include <array>
#include <cstdint>

#include "chara/quest_state.h"
#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "windows/guide/quest_text.h"

class CdxTexFont;

inline constexpr int32_t kQuestGuideButtonFirst = 246;

class CQuestDetail : public vanta::CCtrl {
public:
    virtual int32_t Create(const vanta::Rect& rect, vanta::CCtrlBase* owner, int32_t id);
    // The guide buttons (246-248) open the monster guide on their line's
    // monster; 1 when handled.
    virtual int32_t OnCommand(int32_t id);
    virtual void SetQuest(const QuestState& state);
    virtual void BuildText();

    void Draw() override;
    void ShowWindow(int32_t show) override;
    // The window moved or sized: the icons' skins and the buttons' pictures
    // follow (they are laid out on the screen, and this control's children).
    void OnParentLayout() override;

    const QuestState& Quest() const { return quest_; }
    const QuestGoalText& Goal() const { return goal_; }
    const vanta::CButton& GuideButton(int32_t line) const { return buttons_[static_cast<size_t>(line)]; }
    const CItemIcon& ItemIcon(int32_t line) const { return icons_[static_cast<size_t>(line)]; }

private:
    void HideParts();

    QuestState quest_;
    QuestGoalText goal_;
    std::array<CItemIcon, 3> icons_;
    std::array<vanta::CButton, 3> buttons_;
};

class CQuestReward : public vanta::CCtrl {
public:
    virtual int32_t Create(const vanta::Rect& rect, vanta::CCtrlBase* owner, int32_t id);
    virtual void SetQuest(const QuestState& state);
    // The reward item's icon under the shown lines.
    virtual void PlaceItemIcon();

    void Draw() override;
    void ShowWindow(int32_t show) override;
    void OnParentLayout() override;

    const QuestRewardText& Rewards() const { return rewards_; }
    const CItemIcon& RewardIcon() const { return icon_; }

private:
    QuestState quest_;
    QuestRewardText rewards_;
    CItemIcon icon_;
};

// Draws a template block at (x, y) in screen pixels: fields in their
// colours, the rest in the default colour; a line feed starts a new line
// 3 pixels below the font's height. Returns the number of lines drawn.
int32_t DrawQuestTextBlock(CdxTexFont& font, int32_t x, int32_t y, const QuestTextBlock& block,
                           uint32_t defaultColour);
