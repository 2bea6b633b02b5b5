#pragma once
// The one tooltip of the interface: controls register regions with a text
// or with a request for the text; the region under the cursor shows its text
// in a framed box 40 pixels below the cursor after 300 ms, for 5000 ms.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/toolkit/ctrl_base.h"

class CCtrl_SndSE;

// The text of a control id's tooltip, or null when it has none.
using ToolTipTextCallback = const char16_t* (*)(int32_t controlId);
void SetToolTipTextCallback(ToolTipTextCallback callback);
ToolTipTextCallback GetToolTipTextCallback();

namespace vanta {

struct FrameImageSet;

// What an owner is asked when its region's text comes on request: it writes
// text and answers non-zero when it supplied one.
struct ToolTipRequest {
    CCtrlBase* from = nullptr;
    const char16_t* text = nullptr;
};

class CToolTip : public CCtrlBase {
public:
    static constexpr int32_t kAskOwner = 1;
    static constexpr uint32_t kInitialDelay = 300;
    static constexpr uint32_t kDisplayTime = 5000;

    struct Region {
        int32_t flags = 0;
        CCtrlBase* owner = nullptr;
        int32_t key = 0;
        Rect rect{};
        std::u16string text;  // a copy: the caller's text may go before the region
        bool hasText = false;
    };

    CToolTip();

    int32_t IsFocusable() const override { return 0; }
    void Draw() override;
    int32_t Update() override;

    // text null: the owner is asked whenever the cursor enters.
    int32_t AddTool(CCtrlBase* owner, const char16_t* text, const Rect* rect, int32_t key);
    bool AddToolByTextId(CCtrlBase* owner, int32_t textId, const Rect* rect, int32_t key);
    void DelTool(CCtrlBase* owner, int32_t key);
    void DelAllTools(CCtrlBase* owner);
    void SetToolRect(CCtrlBase* owner, int32_t key, int32_t left, int32_t top, int32_t right, int32_t bottom);
    void SetEnabled(int32_t flag) { enabled_ = flag; }
    bool IsEnabled() const { return enabled_ != 0; }
    void OnMouseButton(uint32_t message, int32_t x, int32_t y);
    uint32_t GetTextColor() const { return textColour_; }
    void SetTextColor(uint32_t colour) { textColour_ = colour; }

    const Region* FindTool(const CCtrlBase* owner, int32_t key) const;
    const std::u16string& ShownText() const { return shownText_; }
    bool IsShown() const { return IsVisible(); }

private:
    Region* FindRegion(CCtrlBase* under, Point p);
    void Show(Point p);
    void Hide();
    void RemoveIf(bool (*match)(const Region&, const CCtrlBase*, int32_t), const CCtrlBase* owner, int32_t key);

    std::vector<std::unique_ptr<Region>> regions_;
    std::u16string shownText_;
    CCtrlBase* hovered_ = nullptr;
    Region* current_ = nullptr;
    int32_t enabled_ = 0;
    uint32_t displayTime_ = kDisplayTime;
    uint32_t initialDelay_ = kInitialDelay;
    uint32_t reshowDelay_ = 0;
    uint32_t deadline_ = 0;
    uint32_t textColour_ = 0xFFFFFFFF;
};

void SetToolTipFrameSet(const FrameImageSet* set);

}  // namespace vanta

// The sound-effect control the toolkit plays control sounds on.
void SetToolkitSoundControl(CCtrl_SndSE* control);
CCtrl_SndSE* GetToolkitSoundControl();
