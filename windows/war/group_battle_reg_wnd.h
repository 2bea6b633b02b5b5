#pragma once
// The registration windows before a knight war: `CGroupBattleRegWnd`
// ("GrpBtlRegWin") shows the registered counts of the four groups, the map
// and the rule of a group battle with the minutes left; `CCSWarRegWnd`
// ("CSWarRegWin") the two counts of a castle war. Both draw the records of
// knight_war.h and send nothing. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "windows/war/knight_war_dialog.h"

class CGroupBattleRegWnd : public CKnightWarDialog {
public:
    static constexpr int32_t kWindowId = 1530;
    static constexpr int32_t kMapLabelId = 1537;
    static constexpr int32_t kRuleLabelId = 1538;

    CGroupBattleRegWnd() : CKnightWarDialog("GrpBtlRegWin") {}
    ~CGroupBattleRegWnd() override { DestroyAtExit(); }
    static CGroupBattleRegWnd& Instance();

    void SetMode(int32_t mode);
    int32_t Mode() const { return mode_; }
    int32_t EmblemSprite(size_t group) const { return emblemIds_[group]; }
    // The map and rule texts from the registration record.
    void RefreshTexts();
    std::u16string MapText() const { return KnightWarLabelText(map_); }
    std::u16string RuleText() const { return KnightWarLabelText(rule_); }

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

private:
    std::array<vanta::CStatic, 4> counts_;
    vanta::CStatic mapTag_, ruleTag_, map_, rule_;
    std::array<int32_t, 4> emblemIds_{689, 690, 691, 692};
    std::array<ImageRecord, 4> emblems_{};
    ImageRecord members_{}, clock_{}, separator_{};
    int32_t mode_ = 0;
    std::u16string tip_;
};

class CCSWarRegWnd : public CKnightWarDialog {
public:
    static constexpr int32_t kWindowId = 1590;

    CCSWarRegWnd() : CKnightWarDialog("CSWarRegWin") {}
    ~CCSWarRegWnd() override { DestroyAtExit(); }
    static CCSWarRegWnd& Instance();

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;

private:
    std::array<vanta::CStatic, 2> counts_;
    std::array<ImageRecord, 2> sides_{};
    ImageRecord members_{}, clock_{};
};

// Nothing outside the game. An open registration window refreshes its texts.
void OpenGroupBattleRegWnd(int32_t mode);
// Closing it ends the battle status too.
void CloseGroupBattleRegWnd();
bool IsGroupBattleRegWndOpen();
// Nothing outside the game or when the window is open already.
void OpenCSWarRegWnd();
void CloseCSWarRegWnd();
bool IsCSWarRegWndOpen();
