#pragma once
// The shortcut menu: a toggle button with a bar that slides out to its left
// or right, one large button per row of the menu table; a row's button opens
// a popup of the row's entries (actions, or sub-menus opening further
// popups) listed by the own player's state. Marked actions blink on their
// row's button. The bar's open state and side are client settings
// ("SCMenuWinType", "SCMenuWinSide"), the position "px", "py" of section
// "ShortcutMenuWin". Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/shortcut_menu_data.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

constexpr int32_t kShortcutMenuWndId = 12300;
constexpr int32_t kShortcutMenuToggle = 12301;
constexpr int32_t kShortcutMenuFirstRow = 12310;
constexpr int32_t kShortcutMenuActionTag = 10;

struct ShortcutPopupEntry {
    std::u16string text;
    int32_t colour = 82;
    int32_t id = 0;
    int32_t isSub = 0;
};

// A drag handle: a press stores the point, a move of more than 3 pixels
// across or 4 down starts moving the menu window.
struct MenuDragState {
    int32_t state = 0;  // 0 idle, 1 pressed, 2 dragging
    vanta::Point press{};
    // Answers whether the move starts the window move.
    bool Track(uint32_t message, int32_t x, int32_t y);
};

class CShortcutMenuBtn : public vanta::CButton {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    void OnMouseMove(uint32_t keys, int32_t x, int32_t y) override;
    void Draw() override;
    MenuDragState drag;
};

class CDragPicBox : public vanta::CPicBox {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    void OnMouseMove(uint32_t keys, int32_t x, int32_t y) override;
    MenuDragState drag;
};

class CShortcutMenuListBtn : public vanta::CButton {
public:
    void Draw() override;
    void SetNormalLook();
    int32_t row = 0;
    int32_t selected = 0;
    int32_t popupRequested = 0;
};

class CShortcutPopupMenu : public CCtrlDialog {
public:
    static constexpr int32_t kRowHeight = 30;

    // Creates the popup at (x, y) growing up (direction 0) or down (1); false
    // without entries.
    bool Open(int32_t x, int32_t y, std::vector<ShortcutPopupEntry> entries, vanta::CCtrlBase* owner,
              int32_t direction, int32_t level, int32_t popupId, vanta::CCtrlBase* listButton);
    // Closes the whole popup tree and tells the owner (message 273 with id and the popup's id).
    void Activate(int32_t id);
    void Cancel() { Activate(-1); }
    bool IsKeptOpen() const;
    void ResetHoverTimer() { hoverTime = 0; }
    void OpenSubMenu(int32_t row, int32_t subMenu);
    void CloseChild();

    void Draw() override;
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    void OnClose() override;
    // Advances the opening: 0.2 s of growth (phase 1), then 0.1 s of the
    // texts fading in (phase 2), then still (phase 0).
    void Animate(float seconds);

    static constexpr float kGrowSeconds = 0.2f;
    static constexpr float kFadeSeconds = 0.1f;
    int32_t phase = 0;
    int32_t direction = -1;
    float animTime = 0;
    float frameOpacity = 1.0f;
    float textOpacity = 1.0f;
    vanta::Rect fullRect{};

    vanta::CCtrlBase* owner = nullptr;
    vanta::CCtrlBase* listButton = nullptr;
    int32_t level = 0;
    int32_t popupId = 0;
    std::vector<ShortcutPopupEntry> entries;
    int32_t hovered = -1;
    std::vector<vanta::ImageRecord> icons;
    vanta::ImageRecord arrow;
    std::unique_ptr<CShortcutPopupMenu> child;
    int32_t childRow = -1;
    float hoverTime = 0;
    bool keepOpen = true;
    CShortcutPopupMenu* parentPopup = nullptr;

private:
    int32_t RowAt(int32_t localY) const;
};

class CShortcutMenuWnd : public CCtrlDialog {
public:
    static constexpr int32_t kButtonStep = 65;
    static constexpr int32_t kButtonMargin = 8;
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kSideSlideSeconds = 0.15f;

    static CShortcutMenuWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t Update() override;
    void Draw() override;
    void OnClose() override;
    int32_t GetWindowRect(vanta::Rect* out) const override;

    void SetBarOpen(bool closed, bool animate);
    void SwitchSide(int32_t side);
    void OpenRowPopup(int32_t row);
    // Message 273 with tag 10: runs action id 0..47 for the own player.
    void RunAction(int32_t action);
    // The entries of a row or sub-menu that the own player's state lists.
    static std::vector<ShortcutPopupEntry> ListedEntries(const std::vector<ShortcutMenuEntry>& source, bool filter);
    static bool IsListed(int32_t action);
    bool BarClosed() const;
    void AdvanceSlide(float seconds);

    vanta::CButton* toggle() { return &toggle_; }
    CShortcutMenuBtn toggle_;
    CDragPicBox dragArea;
    std::vector<std::unique_ptr<CShortcutMenuListBtn>> listButtons;
    std::vector<std::unique_ptr<vanta::CPicBox>> rowLabels;
    int32_t side = 0;
    int32_t pendingSide = -1;
    vanta::Rect bar{};
    float barOpacity = 1.0f;
    int32_t popupRow = -1;

private:
    struct Eased {
        float start = 0, target = 0, value = 0;
    };
    vanta::Rect BarRect(int32_t forSide, bool open) const;
    void StartSlide(float seconds, bool animate);
    void FinishSlide();
    void PlaceButtons(bool showByWidth);
    void KeepOnScreen();
    void BuildRows();
    int32_t CapWidth() const { return capImages_[0].source.Width(); }

    vanta::ImageRecord capImages_[3]{};
    bool sliding_ = false;
    float slideTime_ = 0, slideDuration_ = kSlideSeconds;
    Eased left_, width_, opacity_;
};

void OpenShortcutMenuWnd();
void CloseShortcutMenuWnd();
void ResetShortcutMenuWndPosition();
bool IsShortcutMenuWndOpen();

// The one top-level shortcut popup; 0 when one is open already or it cannot open.
int32_t ShowShortcutPopupMenu(int32_t x, int32_t y, std::vector<ShortcutPopupEntry> entries,
                              vanta::CCtrlBase* owner, int32_t direction, int32_t id, vanta::CCtrlBase* listButton);
void CloseShortcutPopupMenu();
void CancelShortcutPopupMenu();
bool IsShortcutPopupMenuOpen();
bool IsShortcutPopupMenuOrChild(const vanta::CCtrlBase* ctrl);
bool IsShortcutPopupMenuButton(const vanta::CCtrlBase* ctrl);
