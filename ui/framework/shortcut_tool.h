#pragma once
// The shortcut tool bar: twelve buttons anchored to a lower screen corner,
// each carrying one of fifteen functions (open a window, the cash shop, the
// help page ...) chosen with a right click; a function with something new to
// show glows (a notice). The bar folds to one small button and moves to the
// opposite side. Functions, fold state and side are client settings
// ("SCToolInfo0".."SCToolInfo11", "SCToolWinType", "SCToolOpposite"). Main
// thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

// Pending notices: bit n = function n has something new.
class ShortcutToolNotice {
public:
    static constexpr int32_t kCount = 15;
    // On sets the bit and starts the glow of a button holding the function;
    // off clears the bit and stops the glow.
    static void Set(int32_t code, int32_t on);
    static int32_t Get(int32_t code);
    static uint16_t Mask();
};

constexpr int32_t kShortcutToolWndId = 9450;
constexpr int32_t kShortcutToolFold = 9451;
constexpr int32_t kShortcutToolFirstButton = 9452;
constexpr int32_t kShortcutToolSide = 9464;
constexpr int32_t kShortcutToolPopupTag = 10;

class CShortcutToolBtn : public vanta::CButton {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    // "GAME_SHORTCUTTOOL_BALLOON_<code>"; none when that text is empty.
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    // Draws as a button, then the glow of its function when it is the first
    // button holding that function.
    void Draw() override;
    uint8_t menuRequested = 0;
    int32_t functionCode = 0;

private:
    std::u16string text_;
};

class CShortcutToolWnd : public CCtrlDialog {
public:
    static constexpr int32_t kButtons = 12;
    static constexpr int32_t kFunctions = 15;

    static CShortcutToolWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t Update() override;
    void Draw() override;
    void OnClose() override;

    void Layout();
    void SetSide(int32_t side);
    // The popup's answer: value 1..15 gives the marked button function value - 1.
    void TakePopupAnswer(int32_t value);
    // Right click on a button: marks it and opens the popup of the functions
    // it may take, 115 pixels left of the button and 8 below it.
    void RequestFunctionPopup(int32_t button);
    // Runs a function code (the table of the tool bar).
    static void RunFunction(int32_t code);
    // "GAME_SHORTCUTTOOL_RESTRICT" begins with "1": functions 9 and 13 are not offered.
    static bool Restricted();
    // Codes 0..14 in order, without 9 and 13 when restricted.
    static std::vector<int32_t> OfferedFunctions();

    void StartHighlight(int32_t code);
    void StopHighlight(int32_t code);
    void ReevaluateHighlight(int32_t code);
    bool AnyButtonHolds(int32_t code) const;
    // The first button holding a function, null when none does.
    const CShortcutToolBtn* FirstButtonHolding(int32_t code) const;
    // The glow of a button's function at its top-left plus the glow's offsets.
    void DrawHighlight(const CShortcutToolBtn& button);

    std::array<CShortcutToolBtn, kButtons> buttons;
    vanta::CButton foldButton;
    vanta::CButton sideButton;
    int32_t popupButton = -1;
    std::vector<int32_t> popupEntries;
    std::array<int32_t, kFunctions> highlights{};  // effect handles, -1 none
    std::array<vanta::Point, kFunctions> highlightOffsets{};
    bool restricted = false;

private:
    vanta::Rect Mirrored(const vanta::Rect& r) const;
    vanta::Point AnchoredPlace() const;

    vanta::ImageRecord images_[4]{};
    int32_t attributeType_ = 0;
};

void OpenShortcutToolWnd();
void CloseShortcutToolWnd();
bool IsShortcutToolWndOpen();
// Folds the open bar to its one button, or unfolds it, as its fold button does.
void SetShortcutToolFolded(bool folded);
