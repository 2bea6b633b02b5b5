#pragma once
// The control tree: every visible element of the interface is a node below
// the desktop. CCtrlBase holds the links, kind, style, rectangle, text,
// fonts, colours, skin, caption icons, alignment and the rotation, scale and
// opacity chains, and implements focus and the coordinate conversions.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/geometry.h"
#include "ui/toolkit/ui_state.h"

class CdxTexFont;

namespace vanta {

using platform::Point;
using platform::Rect;

enum CtrlKind : int32_t {
    kKindNone = 0,
    kKindTab = 1,
    kKindDesktop = 3,
    kKindWindow = 4,
    kKindStatic = 5,
    kKindPicture = 6,
    kKindEdit = 7,
    kKindButton = 8,
    kKindListBox = 9,
    kKindScrollBar = 10,
    kKindSlider = 11,
};

// Style bits.
constexpr uint32_t kStyleVisible = 0x10000000;
constexpr uint32_t kStyleDisabled = 0x08000000;
constexpr uint32_t kStyleWindow = 0x04000000;
constexpr uint32_t kStyleTabStop = 0x20000000;
constexpr uint32_t kStyleModal = 0x80000000;

// SetWindowPos flags: keep the size, keep the place, keep the z-order, do not
// activate, the frame changed, show or hide the window; and the usual sets:
// move only, size only, and place and size without touching the order or
// the activation.
constexpr uint32_t kNoSize = 0x1;
constexpr uint32_t kNoMove = 0x2;
constexpr uint32_t kNoZOrder = 0x4;
constexpr uint32_t kNoActivate = 0x10;
constexpr uint32_t kFrameChanged = 0x20;
constexpr uint32_t kShowWindow = 0x40;
constexpr uint32_t kHideWindow = 0x80;
constexpr uint32_t kPlaceOnly = kNoZOrder | kNoActivate;
constexpr uint32_t kMoveOnly = kNoSize | kPlaceOnly;
constexpr uint32_t kSizeOnly = kNoMove | kPlaceOnly;

constexpr uint32_t kStyleCentred = 0x01000000;
constexpr uint32_t kStyleCaption = 0x00C00000;
constexpr uint32_t kStyleSizable = 0x00040000;
constexpr uint32_t kStyleHelpIcon = 0x40000000;
constexpr uint32_t kStyleHelpIcon2 = 0x00080000;
constexpr uint32_t kStylePassThroughIcon = 0x00008000;
constexpr uint32_t kStyleIcon8 = 0x00020000;
constexpr uint32_t kStyleIcon9 = 0x00010000;
constexpr uint32_t kStyleIcon4 = 0x00004000;
constexpr uint32_t kStyleCloseIcon = 0x02000000;
constexpr uint32_t kExStyleTopmost = 0x8;

// Alignment flags against the layout parent's size.
constexpr uint32_t kAlignCentreX = 1;
constexpr uint32_t kAlignRight = 2;
constexpr uint32_t kAlignCentreY = 4;
constexpr uint32_t kAlignBottom = 8;

// Caption icon types.
constexpr int32_t kIconTypeHelp = 5;
constexpr int32_t kIconTypeClose = 20;
constexpr int32_t kIconTypePassThrough = 21;

// Hit-test codes.
constexpr int32_t kHitNowhere = 0;
constexpr int32_t kHitClient = 1;
constexpr int32_t kHitCaption = 2;
constexpr int32_t kHitGrip = 4;

// An image laid out over a rectangle: texture, corners and texels.
struct ImageQuad {
    CTextureFile* texture = nullptr;
    Rect destination{};
    Rect source{};
    int32_t width = 0;
    int32_t height = 0;
    float factor = 1.0f;
    uint32_t colour = 0xFFFFFFFF;
};

struct CtrlButtonIcon {
    int32_t state = 0;  // 0 normal, 1 pressed
    int32_t type = 0;
    Rect rect{};        // window-local; the caption strip has negative y
    ImageRecord images[4]{};  // normal, hover, pressed, spare
    const ImageRecord* current = nullptr;

    void Set(int32_t iconType, const Rect& iconRect, int32_t firstImageId);
    void SetState(int32_t newState);
};

struct WindowCreateParams {
    int32_t ownerTaskId = 0;
    uint32_t ownerTaskTag = 0;
    int32_t skinId = -1;
    int32_t modal = 0;
};

// The image provider's record of an id: 0 without a provider or when the id is unknown.
inline int32_t GetImage(int32_t imageId, ImageRecord* out) { return ::GetImageRecord(imageId, out); }
using ::SetImageProvider;
// The UI sprite of the id as an image record; 0 (and a null texture) when the
// sprite table has no such id.
int32_t LookupUiSpriteImage(int32_t spriteId, ImageRecord* out);
// Lays image id out over the rectangle; 0 for id -1, no provider or no texture.
int32_t LayoutImageQuad(int32_t imageId, ImageQuad* out, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        float factor, uint32_t colour, int32_t flag1, int32_t flag2);

class CCtrlBase {
public:
    CCtrlBase();
    virtual ~CCtrlBase();
    CCtrlBase(const CCtrlBase&) = delete;
    CCtrlBase& operator=(const CCtrlBase&) = delete;

    virtual int32_t Create(uint32_t exStyle, int32_t kind, const char16_t* text, uint32_t style, const Rect& rect,
                           CCtrlBase* parent, int32_t id, const WindowCreateParams* params = nullptr);
    virtual int32_t Destroy();
    virtual CCtrlBase* SetFocus();
    virtual int32_t SetText(const char16_t* text);
    virtual const char16_t* GetText() const { return hasText_ ? text_.c_str() : nullptr; }
    virtual void SetFont(CdxTexFont* f) { font = f; }
    virtual void SetCaptionFont(CdxTexFont* f) { captionFont = f; }
    virtual int32_t GetScreenRect(Rect* out) const;
    virtual int32_t IsFocusable() const { return 1; }
    virtual int32_t IsWindow() const { return 0; }
    virtual int32_t IsCtrl() const { return 0; }
    virtual int32_t EnableWindow(int32_t enable);
    virtual void ShowWindow(int32_t show);
    virtual void SetPassThrough(int32_t state);
    virtual void CenterWindow();
    virtual void SetFrameType(int32_t type);
    virtual void SetIcon(const ImageRecord* icon);
    virtual int32_t GetWindowRect(Rect* out) const;
    virtual void Draw();
    virtual int32_t Update() { return 1; }
    virtual void OnSetFocus(CCtrlBase*) {}
    virtual void OnKillFocus(CCtrlBase*) {}
    virtual void OnSize(int32_t type, int32_t width, int32_t height);
    virtual void OnParentLayout() {}
    virtual void OnSizing(int32_t*, int32_t*) {}
    virtual CCtrlBase* Detach();
    virtual void OnClose() {}
    virtual void OnDestroy() {}
    virtual int32_t HitTest(int32_t screenX, int32_t screenY);
    virtual int32_t OnButtonIcon(int32_t) { return 0; }
    virtual void OnMoveStart() {}
    virtual void OnMoveEnd() {}
    virtual void OnMouseMove(uint32_t, int32_t, int32_t) {}
    virtual int32_t OnMouse(uint32_t, int32_t, int32_t, uint64_t, int64_t) { return 1; }
    virtual int32_t OnNcMouse(uint32_t, int32_t, int32_t, int32_t) { return 1; }
    // The wheel and the keys go to the focused control. One that does not
    // take them (these defaults) hands them up to its parent, as far as the
    // window that holds it; a window's own answer stands.
    virtual int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t screenX, int32_t screenY);
    virtual int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags);
    virtual int32_t OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags);
    virtual int32_t GetToolTip(int32_t, void*, int32_t) { return 0; }
    virtual int32_t OnMessage(uint32_t, uint64_t, int64_t, int64_t*) { return 0; }
    virtual void CreateBtnIcons();
    // Window and control hooks that the tree calls through the base.
    virtual void OnCurrent(int32_t, CCtrlBase*, CCtrlBase*) {}
    virtual void OnActivate(int32_t, CCtrlBase*, CCtrlBase*) {}

    // Coordinates.
    void GetRect(Rect* out) const { *out = GetAlignedRect(); }
    Rect GetAlignedRect() const;
    Rect GetAbsRect() const;
    void ClientToLocal(Point* point) const;
    CCtrlBase* GetOwnerWindow();
    CCtrlBase* GetParentWindow() const;
    // The window a control belongs to: itself when it is one, else the nearest ancestor window.
    CCtrlBase* WindowOf();

    void SetSkin(int32_t imageId);
    void SetAlign(uint32_t flags);
    void SetStyle(uint32_t newStyle, int32_t rebuild);
    void SetPinned(int32_t flag);
    int32_t SetWindowPos(intptr_t insertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags);
    // Registers the whole control with the desktop's tooltip, its id naming the text.
    void AddToolTip();

    int32_t GetButtonIconIndex(uint32_t styleBit) const;
    int32_t GetBtnIconRect(int32_t type, Rect* out) const;
    CtrlButtonIcon* BtnIconFromPoint(int32_t x, int32_t y);
    CtrlButtonIcon* BtnIcon(int32_t index) { return &btnIcons_[static_cast<size_t>(index)]; }

    void FocusNextTabStop();
    void FocusPrevTabStop();
    CCtrlBase* MakeCurrent();
    void Activate();

    int32_t DestroyCtrl();
    static void DestroySubtree(CCtrlBase* node);
    void ApplyColorOption();
    static void InflateBy4(Rect* rect);

    // The control's own rotation (radians), scale factors, opacity and tint.
    virtual void SetRotation(float angle) { rotation = angle; }
    virtual float GetRotation() const { return rotation; }
    virtual void SetScale(float x, float y) {
        scaleX = x;
        scaleY = y;
    }
    virtual void GetScale(float* x, float* y) const {
        *x = scaleX;
        *y = scaleY;
    }
    virtual void SetAlpha(float opacity) { alpha = opacity; }
    virtual float GetAlpha() const { return alpha; }
    virtual void SetColor(uint32_t argb) { tint = argb; }
    virtual uint32_t GetColor() const { return tint; }

    // Rotation, scale, opacity and tint along the layout chain.
    float GetWorldRotation() const;
    void GetWorldScale(float* x, float* y) const;
    float GetWorldAlpha() const;
    void RotatePoint(Point* point) const;

    bool IsCreated() const { return kind != kKindNone; }
    bool IsVisible() const { return (style & kStyleVisible) != 0; }
    bool IsEnabled() const { return (style & kStyleDisabled) == 0; }
    bool IsModal() const { return IsCreated() && (modal != 0 || (style & kStyleModal) != 0); }
    bool HasCaption() const { return (style & kStyleCaption) != 0; }
    int32_t Width() const { return rect.right - rect.left; }
    int32_t Height() const { return rect.bottom - rect.top; }

    static CCtrlBase* GetFocus() { return GetUIState().focus; }
    static CCtrlBase* GetActiveWindow() { return GetUIState().activeWindow; }
    static CCtrlDesktop* GetDesktop() { return GetUIState().desktop; }

    int32_t kind = kKindNone;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int32_t id = 0;
    int32_t modal = 0;
    int32_t multiLine = 0;
    int32_t passThrough = 0;
    int32_t forceHidden = 0;
    int32_t pinned = 0;
    Rect rect{};
    uint32_t frameColour = 0xFFFFFFFF;
    uint32_t backColour = 0xFFFFFFFF;
    CCtrlBase* parent = nullptr;
    CCtrlBase* firstChild = nullptr;
    CCtrlBase* lastChild = nullptr;
    CCtrlBase* prevSibling = nullptr;
    CCtrlBase* nextSibling = nullptr;
    CdxTexFont* font = nullptr;
    CdxTexFont* captionFont = nullptr;
    uint32_t textColour = 0xFFFFFFFF;
    uint32_t backMode = 0;
    uint32_t fillColour = 0x80000000;
    uint32_t lightColour = 0xFFE0E0E0;
    uint32_t shadowColour = 0xFF808080;
    int32_t captionOffset = 0;
    int32_t captionHeight = 17;
    int32_t skinId = -1;
    ImageQuad skinQuad{};
    int32_t frameType = 0;
    int32_t altDraw = 0;
    uint8_t solidFrame = 0;
    ImageRecord captionIcon{};
    CCtrlBase* layoutParent = nullptr;
    uint32_t align = 0;
    float rotation = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float alpha = 1.0f;
    uint32_t tint = 0xFFFFFFFF;
    int32_t snap = 0;

    int32_t BtnIconCount() const { return static_cast<int32_t>(btnIcons_.size()); }

protected:
    void FreeBtnIcons() { btnIcons_.clear(); }
    const CCtrlBase* LayoutChainNext() const { return layoutParent ? layoutParent : parent; }

private:
    std::u16string text_;
    bool hasText_ = false;
    std::vector<CtrlButtonIcon> btnIcons_;
};

class CCtrl : public CCtrlBase {
public:
    int32_t Create(uint32_t exStyle, int32_t kind, const char16_t* text, uint32_t style, const Rect& rect,
                   CCtrlBase* parent, int32_t id, const WindowCreateParams* params = nullptr) override;
    CCtrlBase* SetFocus() override;
    int32_t IsCtrl() const override { return 1; }
    void OnSetFocus(CCtrlBase* previous) override;
    void OnParentLayout() override;
    void OnClose() override;
    void OnCurrent(int32_t flag, CCtrlBase* newCtrl, CCtrlBase* oldCtrl) override;
    virtual void InitDefaults() {}
    virtual void ResetDefaults() {}
    // The text-drawing flags of a control that draws text (kTextHalfShadow and
    // the others of tex_font.h); null for one without text.
    virtual uint32_t* TextFlags() { return nullptr; }

    // Calls OnMessage with a zeroed result word and returns that word.
    int64_t SendMessage(uint32_t message, uint64_t wParam, int64_t lParam);
    int32_t LayoutImage(int32_t imageId, ImageQuad* out, float factor, uint32_t colour, int32_t flag1, int32_t flag2);
};

void SuspendAutoFocus();
void ResumeAutoFocus();
void SetHelpCallback(void (*callback)());
void SetSnapEnabledCallback(bool (*callback)());
void SetGripHoverCallback(void (*callback)(int32_t));
void SetGripToolTipText(const std::u16string& text);
// Text and control colours: while flag is 1, text drawn in first or second is
// drawn in replacement.
void SetColourSubstitution(int32_t flag, uint32_t first, uint32_t second, uint32_t replacement);
// The application's main window, whose client area the desktop covers (0: none).
void SetMainWindow(uint32_t window);
// The cursor in client coordinates of the main window.
Point GetCursorClientPos();
// Main-window client and screen coordinates.
Point ClientToScreen(Point point);
Point ScreenToClient(Point point);

}  // namespace vanta
