#pragma once
// The war order windows: the sizable `CWarOrderWnd` (the order list with its
// filter and sort buttons, the selected order's detail and a comment that
// folds) and the small `CWarOrderMiniWnd` (eleven rows and a compact
// detail). One form is open at a time; the caption icon switches. They show
// the orders of war_order_mng.h, select one with a double click or the
// arrow keys, put a target's points on the minimap, and run the order area
// checks every frame while open. Both keep their place under "WarOrderWin".
// Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/war/war_order_mng.h"

inline constexpr uint32_t kWarOrderDefaultColour = 0xFFFFFFFF;
inline constexpr uint32_t kWarOrderNewColour = 0xFFFFFF00;
inline constexpr uint32_t kWarOrderLittleTimeColour = 0xFFFF0000;
inline constexpr uint32_t kWarOrderSuccessColour = 0xFF00FF00;
inline constexpr uint32_t kWarOrderFailureColour = 0xFF888888;
inline constexpr uint32_t kWarOrderInactiveColour = 0xFFFFFF99;
inline constexpr uint32_t kWarOrderTableColour = 0xFF66FFFF;

// The orders a form lists: all (filter 1) or the undecided ones, up to the
// first with an id or number of 0 or less.
std::vector<WarOrderEntry> WarOrderVisibleOrders(int32_t filter);
// The minutes left of the order's timed target: -1 without one, when it is
// decided, when its value is negative or when exactly nothing is left.
int32_t WarOrderTimedMinutes(const WarOrderEntry& e, uint32_t nowMs);
uint32_t WarOrderRowColour(const WarOrderEntry& e, uint32_t nowMs);
uint32_t WarOrderTitleColour(const WarOrderEntry& e, uint32_t nowMs);
// "%02d　%s" of the number and name.
std::u16string WarOrderRowText(const WarOrderEntry& e);
// The comment for a box of `lines` lines: "$R" marks become line breaks;
// with 1 to 4 lines a marked segment longer than 32 characters is broken
// after its 32nd; no lines, no text.
std::u16string FormatWarOrderComment(const std::u16string& comment, int32_t lines);

// One line of the detail: a target of the selected order.
struct WarOrderDetailLine {
    bool shown = false;
    bool labelShown = false;
    std::u16string label, text, value;
    uint32_t labelColour = kWarOrderDefaultColour;
    uint32_t colour = kWarOrderDefaultColour;
    bool marker = false;
};
struct WarOrderDetail {
    std::u16string title;
    uint32_t titleColour = kWarOrderDefaultColour;
    std::array<WarOrderDetailLine, 3> lines;
    std::u16string comment;
};
WarOrderDetail BuildWarOrderDetail(bool mini, uint32_t nowMs);

class CWarOrderWndBase : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 10700;
    static constexpr int32_t kScrollId = 10721;
    static constexpr int32_t kFilterId = 10722;
    static constexpr int32_t kSortNumberId = 10723;
    static constexpr int32_t kSortStateId = 10724;
    static constexpr int32_t kMarkerFirstId = 10725;
    static constexpr int32_t kCommentButtonId = 10426;
    static constexpr int32_t kSwitchIcon = 9;
    static constexpr uint32_t kLeftDoubleClick = 0x203;

    explicit CWarOrderWndBase(bool mini) : mini_(mini) {}
    ~CWarOrderWndBase() override;

    void RefreshDetail();
    void UpdateScrollRange();
    int32_t RowCount() const { return rows_; }
    int32_t ScrollPos() const { return scroll_.position; }
    // The shown detail, for the tests.
    std::u16string TitleText() const;
    uint32_t TitleColour() const { return title_.textColour; }
    std::u16string LineText(size_t line) const;
    std::u16string LineValue(size_t line) const;
    std::u16string LineLabel(size_t line) const;
    bool MarkerShown(size_t line) const { return markers_[line].IsVisible(); }
    // Selects the order in visible row r (from the scroll position).
    bool SelectRow(int32_t row);
    // 0 previous, 1 next, as the arrow keys do.
    void Navigate(int32_t direction);

    int32_t OnCommand(int32_t id) override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

protected:
    WindowParamId Layout() const;
    vanta::Rect Part(const char16_t* part, vanta::Rect fallback) const;
    int32_t Int(const char16_t* path, int32_t fallback) const;
    void CreateShared();
    void PlaceDetail(int32_t dy);
    void ShowMarkers(int32_t targetIndex);
    int32_t RowAt(int32_t x, int32_t y) const;
    vanta::Rect RowRect(int32_t row) const;

    bool mini_;
    vanta::CScrollBar scroll_;
    vanta::CStatic title_;
    std::array<std::array<vanta::CStatic, 3>, 3> detail_;  // label, text, value per target
    std::array<vanta::CButton, 3> markers_;
    std::array<vanta::Rect, 3> detailRects_{}, markerRects_{};
    vanta::Rect titleRect_{};
    vanta::Rect rowText_{}, rowIcon_{}, rowResult_{}, detailFrame_{};
    int32_t rowPitch_ = 14;
    int32_t listX_ = 8, listWidth_ = 200;
    int32_t rows_ = 11;
    int32_t lastScroll_ = 0;
    std::u16string tip_;
    bool keepPlace_ = true;
};

class CWarOrderWnd : public CWarOrderWndBase {
public:
    CWarOrderWnd() : CWarOrderWndBase(false) {}
    static CWarOrderWnd& Instance();
    // Toggle 1 flips the comment; 0 applies the kept state.
    void ShowComment(int32_t toggle);
    bool CommentOpen() const;
    std::u16string CommentText() const;

    int32_t OnCreate() override;
    void OnSizing(int32_t* width, int32_t* height) override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnClose() override;
    // The comment's frame while it is open, over the shared drawing.
    void Draw() override;

private:
    void Relayout();
    vanta::CStatic filterTag_, comment_;
    vanta::CButton filter_, sortNumber_, sortState_, commentButton_;
    vanta::Rect filterTagRect_{}, filterRect_{}, sortRect_{}, commentButtonRect_{}, commentRect_{};
    vanta::Rect commentFrameRect_{}, commentFrame_{};
    int32_t sortStep_ = 0, commentHeight_ = 0, baseHeight_ = 0, minHeight_ = 0, maxHeight_ = 0, baseWidth_ = 0;
    int32_t scrollTop_ = 0, scrollHeight_ = 0;
    bool laidOut_ = false;
};

class CWarOrderMiniWnd : public CWarOrderWndBase {
public:
    static constexpr int32_t kRowFirstKey = 10750;
    static constexpr int32_t kRows = 11;
    CWarOrderMiniWnd() : CWarOrderWndBase(true) {}
    static CWarOrderMiniWnd& Instance();
    std::u16string RowText(size_t row) const;
    std::u16string RowResult(size_t row) const;
    int32_t OnCreate() override;

private:
    friend class CWarOrderWndBase;
    std::array<vanta::CStatic, kRows> rowTexts_, rowResults_;
};

// The detail of the open form again (the handlers after a change).
void RefreshWarOrderDetail();
