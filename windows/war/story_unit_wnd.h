#pragma once
// The story field unit window (`CStoryFieldUnitWnd`, "UI_STORYFIELD_UNITWND",
// settings "StoryFieldUnit"): the player's three units with their names and
// effect texts, their members (icon, health gauge, leader mark, damage
// picture) and the buttons that give a unit its standing orders or revive
// it; three styles (0 full, 1 compact, 2 caption only) through the caption's
// icon. A right press on a mode button opens the order menu
// (`CUnitButtonWnd`) that sets the mode directly. The rules live in
// story_unit_orders.h, the record in game/story_unit_state.h. Main thread
// only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/war/story_details.h"
#include "windows/war/story_unit_orders.h"
#include "windows/war/unit_effect.h"

class CStoryFieldUnitWnd : public CCtrlDialog {
public:
    // A member's item icon: a double click marks the unit on the minimap.
    class CUnitIcon : public CItemIcon {
    public:
        void Use() override;
        int32_t unit = 0;
        int32_t member = 0;
    };
    // A mode button: a right press opens the order menu.
    class CUnitButton : public vanta::CButton {
    public:
        int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    };
    // The three-button menu that sets a unit's reaction (kind 0) or battle
    // (kind 1) mode; it closes when it stops being the active window.
    class CUnitButtonWnd : public CCtrlDialog {
    public:
        int32_t OnCreate() override;
        int32_t OnCommand(int32_t id) override;
        int32_t Update() override;
        void SetMenuKind(int32_t unit, int32_t kind);
        int32_t Unit() const { return unit_; }
        int32_t Kind() const { return kind_; }
        std::array<vanta::CButton, 3> buttons;

    private:
        int32_t unit_ = -1;
        int32_t kind_ = -1;
    };

    // The current map's picture with the own position and the units; a
    // left press on it sends the cell as the unit's move target (9156). It
    // closes when it stops being the active window.
    class CUnitMoveWnd : public CCtrlDialog {
    public:
        int32_t OnCreate() override;
        int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
        int32_t Update() override;
        void Draw() override;
        void SetUnit(int32_t unit);
        int32_t Unit() const { return unit_; }
        const StoryMoveArea& Area() const { return area_; }

    private:
        int32_t unit_ = -1;
        StoryMoveArea area_{};
    };

    static CStoryFieldUnitWnd& Instance();
    static CUnitButtonWnd& OrderMenu();
    static CUnitMoveWnd& MoveWnd();
    // Opens (or retitles) the move window for the unit at its point button.
    void OpenMoveWnd(int32_t unit);

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void Draw() override;
    void OnClose() override;

    void Refresh();
    void RefreshTitle();
    void SetStyle(int32_t style);
    int32_t Style() const { return style_; }
    // Opens the order menu for the unit at a screen point, kept on the desktop.
    void OpenOrderMenu(int32_t unit, int32_t x, int32_t y, int32_t kind);
    void LoadMemberIcons();
    void ReleaseMemberIcons();
    // The frame of member index (unit x 3 + member) in the current style, in
    // the window's own coordinates.
    vanta::Rect MemberFrame(int32_t index) const {
        return boxes_[style_ == 1 ? 1 : 0].icons[static_cast<size_t>(index)];
    }

    struct UnitRow {
        vanta::CStatic name;
        std::array<vanta::CStatic, 7> texts;
        std::array<CUnitIcon, 3> icons;
        std::array<vanta::CPicBox, 3> damage, leader;
        CUnitButton reaction, battle;
        vanta::CButton follow, point, revive;
    };
    std::array<UnitRow, 3> rows;

private:
    // The rectangles of a style's member frames, gauges, leader marks and buttons.
    struct StyleBoxes {
        std::array<vanta::Rect, 9> icons{}, gauges{}, leaders{};
        std::array<std::array<vanta::Rect, 5>, 3> buttons{};
    };
    void PlaceStyle();
    void MarkUnit(int32_t unit, int32_t member) const;
    int32_t RowStep() const { return style_ == 1 ? addy2_ : addy_; }

    std::array<StyleBoxes, 2> boxes_{};
    std::array<StoryArchivePicture, 9> memberPictures_;
    vanta::Rect line_{};
    int32_t addx_ = 36, addy_ = 96, addy2_ = 48, cx_ = 300, cx2_ = 160, cx3_ = 120, cy_ = 120, cy2_ = 72;
    int32_t style_ = 0;
};

// The unit window's open test, opener (at its kept place and style), closer
// and refresh for the handlers.
bool IsStoryFieldUnitWndOpen();
void CreateStoryFieldUnitWnd();
void DestroyStoryFieldUnitWnd();
void RefreshStoryFieldUnitWnd();
bool IsStoryUnitOrderMenuOpen();
void CloseStoryUnitOrderMenu();
void RefreshStoryUnitOrderMenu();
void OpenStoryUnitOrderMenuNow();
bool IsStoryUnitMoveWndOpen();
// Opens the move window for the unit last asked for (unit 1 at first).
void OpenStoryUnitMoveWndNow();
void CloseStoryUnitMoveWnd();
void RefreshStoryUnitMoveWnd();
// The unit's effect: its name (default "GAME_UNITSETTING_NO_EFFECT"), three
// lines and a further text, for the field and the unit's formation slots.
StoryUnitEffectTexts GetUnitEffectTexts(int32_t fieldId, const std::array<int32_t, 3>& slots);
