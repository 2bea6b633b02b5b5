#pragma once
// The group battle window ("GrpBtlWin"): the small head-up window of a
// running knight war. Four group rows (emblem, points), the own totals, the
// minutes left and, while the war shows its free rules, the gauge and one
// row per rule (text and countdown); in a world battle also the handicap and
// item lines. It grows downwards with its rows and draws the record of
// knight_war.h. It sends nothing. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "windows/war/knight_war_dialog.h"

class CGroupBattleWnd : public CKnightWarDialog {
public:
    static constexpr int32_t kWindowId = 1500;
    static constexpr int32_t kBaseWidth = 232;
    static constexpr int32_t kBaseHeight = 120;

    CGroupBattleWnd() : CKnightWarDialog("GrpBtlWin") {}
    ~CGroupBattleWnd() override { DestroyAtExit(); }
    static CGroupBattleWnd& Instance();

    // The server mode (1: the groups are worlds) and the emblems it picks.
    void SetMode(int32_t mode);
    int32_t Mode() const { return mode_; }
    int32_t EmblemSprite(size_t group) const { return emblemIds_[group]; }
    void Refresh();

    // What the window shows, for the tests.
    std::u16string RuleText(size_t row) const;
    uint32_t RuleColour(size_t row) const { return rules_[row].textColour; }
    std::u16string RuleTime(size_t row) const;
    bool RuleShown(size_t row) const { return rules_[row].IsVisible(); }
    bool FavourShown() const { return favourTag_.IsVisible(); }
    std::u16string HandicapText(size_t row) const;
    bool HandicapShown(size_t row) const { return handicaps_[row].IsVisible(); }
    bool HandicapTagShown() const { return handicapTag_.IsVisible(); }
    std::u16string ItemText() const;
    bool ItemShown() const { return itemValue_.IsVisible(); }
    vanta::Rect ItemRect() const { return itemValue_.rect; }

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;

    // The caption from the own player's group (drawn every frame).
    void UpdateCaption();

private:
    void CountDown();

    std::array<vanta::CStatic, 4> groupFrames_;
    std::array<vanta::CStatic, 2> totalFrames_;
    vanta::CStatic favourTag_, handicapTag_, itemTag_, itemValue_;
    std::array<vanta::CStatic, 4> rules_, timeTags_, timeValues_, handicaps_;
    std::array<int32_t, 4> emblemIds_{689, 690, 691, 692};
    std::array<ImageRecord, 4> emblems_{};
    ImageRecord separator_{}, pointsMark_{}, totalA_{}, totalB_{}, clock_{};
    std::array<ImageRecord, 3> gaugeFrame_{};
    ImageRecord gaugeFill_{};
    int32_t mode_ = 0;
    std::u16string nowJoin_;
    std::u16string caption_;
    uint32_t lastDrawMs_ = 0;
    uint32_t accumulatorMs_ = 0;
};

// Nothing outside the game (no game-entry task). An open window is only
// refreshed; its mode stays.
void OpenGroupBattleWnd(int32_t mode);
void CloseGroupBattleWnd();
bool IsGroupBattleWndOpen();
// Refreshes the open window (a character's knight-war flags changed).
void RefreshGroupBattleWnd();
// Whether the in-game task the knight war windows need exists.
bool KnightWarWindowsAllowed();
// The close-all entries of the knight war windows (the shell's start-up).
void RegisterKnightWarWindows();
