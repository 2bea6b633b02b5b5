#pragma once
// Top-level windows and the desktop: z-order, activation, the modal gate,
// mouse capture, moving, resizing, snapping and the input routing of the
// main window's messages to the controls.
#include <cstdint>
#include <array>
#include <memory>

#include "ui/toolkit/ctrl_base.h"

namespace vanta {

struct FrameImageSet;
class CToolTip;

class CCtrlWindow : public CCtrlBase {
public:
    CCtrlWindow();

    int32_t Create(uint32_t exStyle, int32_t kind, const char16_t* text, uint32_t style, const Rect& rect,
                   CCtrlBase* parent, int32_t id, const WindowCreateParams* params = nullptr) override;
    int32_t IsWindow() const override { return 1; }
    int32_t IsCtrl() const override { return 0; }
    void ShowWindow(int32_t show) override;
    void SetFrameType(int32_t type) override;
    void Draw() override;
    int32_t Update() override;
    void OnSetFocus(CCtrlBase* previous) override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    CCtrlBase* Detach() override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t OnNcMouse(uint32_t message, int32_t x, int32_t y, int32_t hitCode) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void OnActivate(int32_t active, CCtrlBase* a, CCtrlBase* b) override;

    virtual void DrawAlt();
    virtual void Paint();
    virtual void RecalcLayout(int32_t flag);
    virtual void SetFrameImageSet(FrameImageSet* set) { frameSet = set; }
    virtual void SetAltFrameImageSet(FrameImageSet* set) { altFrameSet = set; }
    virtual void LayoutBtnIcons();
    virtual int32_t OnCommand(int32_t) { return 0; }
    virtual void OnScroll(int32_t, int32_t, int32_t) {}
    virtual void SetActiveLook(int32_t flag) { activeLook = flag; }
    virtual void PaintChildren(CCtrlBase* first);

    void SetCurrentCtrl(CCtrlBase* ctrl, int32_t notify);
    CCtrlBase* GetCurrentCtrl() const { return currentCtrl; }
    void DrawWindowFrame(const FrameImageSet* set, uint32_t colour, int32_t tile);

    uint32_t activeColour = 0xFFFFFFFF;
    int32_t activeLook = 0;
    int32_t active = 0;
    CCtrlBase* currentCtrl = nullptr;
    int32_t layoutGuard = 0;
    int32_t layer = 0;
    int32_t ownerTaskId = 0;
    uint32_t ownerTaskTag = 0;
    FrameImageSet* frameSet = nullptr;
    FrameImageSet* altFrameSet = nullptr;

protected:
    // Draw and DrawAlt differ only in the caption set.
    void DrawWith(bool alternate);

private:
    // Moves a proposed position (left, top of rect) so that the caption strip
    // that takes a press stays on the desktop: wholly from top to bottom and
    // at least a grip's length of it across.
    void KeepCaptionOnDesktop(int32_t* left, int32_t* top) const;
};

class CCtrlDesktop : public CCtrlWindow {
public:
    CCtrlDesktop();
    ~CCtrlDesktop() override;

    void ShowWindow(int32_t show) override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    int32_t OnMouse(uint32_t, int32_t, int32_t, uint64_t, int64_t) override { return 0; }
    int32_t OnMouseWheel(uint32_t, int32_t, int32_t, int32_t) override { return 0; }
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

    virtual void UpdateAll();
    virtual void DrawOverlay();
    virtual void DrawWindows(int32_t layer);
    virtual void DrawDesktop() {}
    virtual void OnMouseState(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
    // The application's own handling of a capture the desktop holds in modes 1, 3 and 4.
    virtual int32_t OnDesktopCapture(uint32_t, int32_t, int32_t) { return 1; }
    // The application's clamp of a captured point (screen coordinates).
    virtual Point ClampCapturedPoint(Point screen) const;
    // Button presses the application keeps for itself (corner buttons): true consumes it.
    virtual bool OnButtonDownFirst(uint32_t, Point) { return false; }

    static void UpdateTree(CCtrlBase* node);
    static void SetInstance(CCtrlDesktop* desktop) { GetUIState().desktop = desktop; }
    CToolTip* ToolTip() { return toolTip_.get(); }
    float Clock() const { return clock_; }
    // Set while the message in hand was taken by the interface.
    int32_t handled = 0;

private:
    // Steps 2..9 of the routing for mouse messages; the answer of OnMessage.
    int32_t RouteMouse(uint32_t message, uint64_t wParam, int64_t lParam);

    float clock_ = 0;
    std::unique_ptr<CToolTip> toolTip_;
};

// Z-order list.
void InsertWindowZOrder(CCtrlBase* window, int32_t where);
int32_t SetWindowZOrder(CCtrlBase* window, int32_t flag, intptr_t where);
void RemoveWindowZOrder(CCtrlBase* window);
CCtrlBase* FindWindowById(int32_t id);
CCtrlBase* FindFocusableWindow();

// Hit testing (screen coordinates).
CCtrlBase* WindowFromPoint(int32_t x, int32_t y, int32_t focusableOnly);
CCtrlBase* ChildWindowFromPoint(CCtrlBase* window, int32_t x, int32_t y, int32_t focusableOnly);

int32_t IsInputAllowed(const CCtrlBase* ctrl);

// Capture.
int32_t SetCtrlCapture(CCtrlBase* ctrl, const DragData* drag, int32_t mode);
void ReleaseCtrlCapture();
CCtrlBase* GetCaptureCtrl();
int32_t IsCtrlCaptureActive();

// Moving.
int32_t SnapWindowRect(const Rect& proposed, Rect* out, int32_t distance);
void PushWindowsOutOfRect(const Rect& rect, CCtrlBase* spare);

// Window alpha values and the caption icon image ids the application installs.
void SetWindowAlphas(int32_t inactive, int32_t active, int32_t special, int32_t specialWindowId);
// The one window drawn with the special alpha (the minimap registers itself).
void SetSpecialWindow(int32_t windowId);
// The first picture of each caption icon (in CaptionIconImage order) for the
// normal (0) or the slim (1) frame.
void SetCaptionIconImageIds(int32_t frameType, const std::array<int32_t, kCaptionIconImages>& ids);
// Alpha a as the colour whose four bytes equal a.
uint32_t AlphaColour(int32_t alpha);

}  // namespace vanta
