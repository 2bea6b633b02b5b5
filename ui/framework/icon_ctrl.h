#pragma once
// Icon controls: a picture as a child control of the toolkit, with a count
// badge, dragging onto other controls, a double click (use) and a tooltip.
// A dragged icon released over another control sends that control message
// 273 with its own control id and a payload chosen by the icon's class.
#include <cstdint>

#include "ui/framework/icon_image.h"
#include "ui/toolkit/ctrl_base.h"

// The drop message and its special target (the desktop stands for the field).
constexpr uint32_t kIconDropMessage = 273;

// Icon kind codes set by the constructors.
constexpr int32_t kIconKindPlain = 0;
constexpr int32_t kIconKindSkill = 6;
constexpr int32_t kIconKindEmotion = 7;
constexpr int32_t kIconKindStamp = 8;

class CIconCtrl : public CIconImage, public vanta::CCtrl {
public:
    CIconCtrl() = default;
    ~CIconCtrl() override;
    // The control part is not copyable; the picture part is (CIconImage).
    CIconCtrl(const CIconCtrl&) = delete;
    CIconCtrl& operator=(const CIconCtrl&) = delete;

    // The icon was dropped on another control (screen coordinates).
    virtual void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target);
    virtual void OnDragStart(int32_t, int32_t) {}
    // The icon was double-clicked.
    virtual void Use() {}
    virtual void SetDragEnabled(int32_t flag) { dragEnabled = flag ? 1 : 0; }
    // A child control of kind 1 without text; 1 on success.
    virtual int32_t Create(uint32_t style, const vanta::Rect& rect, vanta::CCtrlBase* parent, int32_t id,
                           const vanta::WindowCreateParams* params = nullptr);
    virtual void DrawBadge(const vanta::Rect& rect);
    // Whether a release over the icon itself counts as a drop (shortcut slots).
    virtual bool DropsOnItself() const { return false; }
    // Whether the picture at the cursor carries the overlays 1, 2, 3 and 5
    // (a chip's drag shows its item picture alone).
    virtual bool DragCarriesOverlays() const { return true; }

    void Draw() override;
    void OnClose() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnNcMouse(uint32_t message, int32_t x, int32_t y, int32_t hitCode) override;

    // The whole control as region 0 of the desktop's tooltip, its text asked
    // from GetToolTip; removed again when the icon loses its content.
    void RegisterToolTip();
    void RemoveToolTip();
    // Ends a UI capture this icon holds.
    void EndOwnCapture();

    int32_t kindCode = kIconKindPlain;
    int32_t badgeValue = 0;
    uint8_t dragEnabled = 1;
    uint8_t hasContent = 0;
    uint8_t drawBackground = 1;

protected:
    // Message 273 (this icon's id, payload) to the target.
    void SendDrop(vanta::CCtrlBase* target, int64_t payload) const;
    // Writes text into a tooltip request (the request keeps a pointer to it).
    static int32_t AnswerToolTip(void* request, const std::u16string& text);

private:
    void StartDrag(int32_t x, int32_t y);
};
