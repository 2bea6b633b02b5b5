/*
 * Declares three controls that build on CCtrl and override its layout, input and drawing hooks.
 * Each is set up by its own Create, which fixes the control kind and passes the rest on. Many
 * settings are public fields; the setters also refresh what is derived from them, such as the
 * laid-out image or the placed text.
 */
#pragma once
// Buttons (push and toggle, drawn from skin images with a centred caption),
// static texts (six layout modes, margins, an optional frame) and picture boxes.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/ctrl_base.h"

namespace vanta {

constexpr int32_t kButtonPush = 0;
constexpr int32_t kButtonToggle = 2;
// The same bit as the toggle type, so style 2 gives a toggle that also takes Space, while a push
// button with low bits 0 does not.
constexpr uint32_t kButtonSpaceKey = 0x2;
constexpr int32_t kDefaultClickSound = 2010;

// The ellipsis of mode-3 statics (at most 3 characters) and the default static text colour.
void SetStaticEllipsis(const std::u16string& text);
void SetDefaultStaticTextColour(uint32_t colour);
uint32_t DefaultStaticTextColour();

class CButton : public CCtrl {
public:
    int32_t Create(uint32_t style, const Rect& rect, CCtrlBase* parent, int32_t id);
    int32_t EnableWindow(int32_t enable) override;
    void Draw() override;
    int32_t Update() override;
    void OnSetFocus(CCtrlBase* previous) override;
    void OnKillFocus(CCtrlBase* next) override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnParentLayout() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    int32_t OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags) override;
    void InitDefaults() override;
    void ResetDefaults() override { InitDefaults(); }

    virtual void OnPress();
    virtual void OnClicked();

    void SetImages(int32_t normal, int32_t pressed, int32_t hover);
    void SetFocusAndDisabledImages(int32_t focus, int32_t disabled);
    void SetImageState(int32_t newState);
    // 0 or 1 for a toggle that has been clicked; a push button also reports 2 while the cursor is
    // over it.
    int32_t GetCheck() const { return state; }
    void ShowImage(int32_t imageId);
    void RefreshImage();
    void UpdateHover();

    // The id last laid out into image; ShowImage compares against it.
    int32_t shownImage = -1;
    int32_t normalImage = -1;
    int32_t pressedImage = -1;
    int32_t hoverImage = -1;
    int32_t focusImage = -1;
    int32_t disabledImage = -1;
    // Added to a state's image id to reach its focused variant, so those ids must lie at one fixed
    // distance.
    int32_t focusOffset = 2;
    int32_t buttonType = kButtonPush;
    int32_t state = 0;
    int32_t hover = 0;
    int32_t keysEnabled = 1;
    // Set by a mouse press or an accepted key, cleared by the release; a release without it makes
    // no click.
    int32_t held = 0;
    int32_t clickSound = kDefaultClickSound;
    ImageQuad image{};

private:
    int32_t ImageOfState(int32_t s) const { return s == 1 ? pressedImage : s == 2 ? hoverImage : normalImage; }
    void LayoutShown();
    bool AcceptsKey(uint32_t key) const;
    bool CursorInside() const;
};

class CStatic : public CCtrl {
public:
    int32_t Create(uint32_t style, const char16_t* text, const Rect& rect, CCtrlBase* parent, int32_t id);
    int32_t SetText(const char16_t* text) override;
    void SetFont(CdxTexFont* f) override;
    int32_t IsFocusable() const override { return 0; }
    void Draw() override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnParentLayout() override;
    void InitDefaults() override;
    void ResetDefaults() override;

    void SetMargins(int32_t x, int32_t y);
    void SetTopLine(int32_t n);
    void SetEdgedText(bool on) { edged = on; }
    int32_t SetCharAttr(int32_t first, int32_t count, uint32_t bits, bool on);
    void UpdateTextPos();
    void BuildDisplayText();
    const std::u16string& DisplayText() const { return display_; }

    uint32_t* TextFlags() override { return &textFormat; }
    uint32_t textFormat = 0x20;
    // Where the text starts, from the control's top left corner.
    float textX = 0;
    float textY = 0;
    // 1 shows the whole text, 2 cuts it to fit, 3 cuts it with an ellipsis, 4 wraps it, 5 wraps it
    // from topLine on. After a direct change, BuildDisplayText must run to take effect.
    int32_t mode = 1;
    int32_t frameStyle = 0;
    // Counted in wrapped lines, not in newlines, and used in mode 5 only.
    int32_t topLine = 0;
    int32_t visibleLines = 0;
    int32_t totalLines = 0;
    int32_t marginX = 4;
    int32_t marginY = 4;
    // Has no effect in modes 1 to 4, which Draw handles without it.
    bool edged = false;

private:
    Rect InnerRect() const;
    void RebuildBuffers();
    // The characters of text that fit, wrapped, into width x height (at most capacity - 1).
    std::u16string Fitting(const char16_t* text, int32_t width, int32_t height) const;

    std::u16string display_;
    std::vector<uint32_t> attributes_;
    // While false, BuildDisplayText leaves the display text alone; RebuildBuffers sets it once
    // there is a text.
    bool hasBuffer_ = false;
    platform::Size placedSize_{};  // the size the text was placed for
};

class CPicBox : public CCtrl {
public:
    int32_t Create(uint32_t style, const Rect& rect, CCtrlBase* parent, int32_t id);
    void Draw() override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnParentLayout() override;
    void InitDefaults() override;

    void SetImage(int32_t imageId);
    // Both setters recompute image.colour, so the colour is ready before Draw.
    void SetAlpha(float opacity) override;
    void SetColor(uint32_t argb) override;

    int32_t imageId = -1;
    ImageQuad image{};
};

}  // namespace vanta
