#pragma once
// The knight war gauge windows: `CMilitaryGageWnd` ("MilitaryGageWin": the
// four groups' shares as one bar, the points, the army and exercise bonuses,
// and two areas that fold open: the second bonus set with the player's group
// mark, and the world bonuses) and `CWorldGageWnd` ("WorldGageWin": the bar
// by world with the two worlds and their bonuses). One of them is open at a
// time. Both draw the record of knight_war_gauge.h and send nothing. Main
// thread only.
#include <array>
#include <cstdint>
#include <string>

#include "engine3d/image_draw.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

// What both gauge windows share: the bar, its background and icon, the
// place kept in the settings.
class CKnightWarGaugeWndBase : public CCtrlDialog {
public:
    CKnightWarGaugeWndBase(const char16_t* layout, const char* section, int32_t minBarWidth);
    ~CKnightWarGaugeWndBase() override;
    WindowPlacement& Place() { return place_; }
    const char16_t* LayoutName() const { return layout_; }
    void OnClose() override;

protected:
    WindowParamId Layout() const;
    vanta::Rect Part(const char16_t* part, vanta::Rect fallback) const;
    int32_t Int(const char16_t* path, int32_t fallback) const;
    void ReadGaugeParts();
    // world: the bars by the groups' worlds (a group without one is skipped).
    void DrawGauge(bool world) const;
    void DrawSpriteAt(int32_t id, const vanta::Rect& r, bool ownSize) const;
    void DrawSeparator(int32_t y) const;
    void RegisterTip(int32_t key, const vanta::Rect& r);
    void RemoveTip(int32_t key);
    std::u16string tip_;
    bool keepPlace_ = true;

private:
    const char16_t* layout_;
    WindowPlacement place_;
    int32_t minBarWidth_;
    vanta::Rect icon_{}, bgLeft_{}, bgCentre_{}, bgRight_{}, gauge_{};
};

class CMilitaryGageWnd : public CKnightWarGaugeWndBase {
public:
    static constexpr int32_t kWindowId = 10425;
    static constexpr int32_t kBonusButtonId = 10426;
    static constexpr int32_t kWorldButtonId = 10427;
    static constexpr int32_t kBonusTipKey = 10428;
    static constexpr int32_t kGroupTipKey = 10429;
    static constexpr int32_t kWorld2TipKey = 10430;
    static constexpr int32_t kWorld1TipKey = 10431;

    CMilitaryGageWnd();
    static CMilitaryGageWnd& Instance();

    void Refresh();
    bool BonusOpen() const { return bonusOpen_; }
    bool WorldOpen() const { return worldOpen_; }
    std::u16string PointText() const;
    std::u16string ArmyLine(size_t set, size_t line) const;
    bool ArmyLineShown(size_t set, size_t line) const { return army_[set][line].IsVisible(); }
    std::u16string ExerciseLine(size_t set, size_t line) const;
    std::u16string WorldBonusLine(size_t column, size_t line) const;
    bool WorldBonusShown(size_t column, size_t line) const { return worldBonus_[column][line].IsVisible(); }
    bool NextWorldShown() const { return nextWorld_.IsVisible(); }
    int32_t ExtraHeight() const { return extraHeight_; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void Draw() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

private:
    void FillColumn(std::array<vanta::CStatic, 4>& column, const std::vector<std::u16string>& lines, bool show);

    std::array<vanta::CStatic, 2> setTags_, armyTags_, exerciseTags_;
    std::array<std::array<vanta::CStatic, 4>, 2> army_, exercise_;
    vanta::CStatic pointTag_, pointText_, excellentTag_;
    std::array<vanta::CStatic, 2> worldTags_, worldBonusTags_;
    vanta::CStatic nextWorld_, worldCaption_;
    std::array<std::array<vanta::CStatic, 2>, 2> worldBonus_;
    std::array<vanta::Rect, 2> worldTagRects_{}, worldBonusTagRects_{};
    vanta::Rect nextWorldRect_{}, worldCaptionRect_{};
    std::array<std::array<vanta::Rect, 2>, 2> worldBonusRects_{};
    vanta::CButton bonusButton_, worldButton_;
    vanta::Rect excellent_{}, worldPicture_{};
    int32_t baseHeight_ = 0, worldStep_ = 0;
    bool bonusOpen_ = false, worldOpen_ = false;
    int32_t bonusExtra_ = 0, extraHeight_ = 0;
};

class CWorldGageWnd : public CKnightWarGaugeWndBase {
public:
    static constexpr int32_t kWindowId = 11050;
    CWorldGageWnd();
    static CWorldGageWnd& Instance();

    void Refresh();
    std::u16string BonusLine(size_t line) const;

    int32_t OnCreate() override;
    void Draw() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

private:
    std::array<vanta::CStatic, 2> worldTags_, bonus_;
    vanta::CStatic bonusTitle_;
    vanta::Rect world0_{}, world1_{};
};

void OpenMilitaryGageWnd();
void OpenWorldGageWnd();
void CloseMilitaryGageWnd();
void CloseWorldGageWnd();
bool IsMilitaryGageWndOpen();
bool IsWorldGageWndOpen();
// Moves the open military window to the desktop's centre, or keeps that
// place for its next opening.
void CenterMilitaryGageWnd();
// The close-all entries of the two windows (the shell's start-up).
void RegisterKnightWarGaugeWindows();
