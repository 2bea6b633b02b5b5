#pragma once
// The horizontal slider (a square thumb dragged, clicked beside or stepped by
// keys; every change reaches the window's OnScroll) and the tab control (a
// row of up to 31 equal tabs above a page image).
#include <cstdint>
#include <vector>

#include "ui/toolkit/ctrl_base.h"

namespace vanta {

constexpr uint32_t kTabSelectionMessage = 0x130C;

// The slider's first image id (thumb, dragged thumb, track) and the tab page image id.
void SetSliderImageBase(int32_t base);
void SetTabPageImageId(int32_t id);

class CSlider : public CCtrl {
public:
    int32_t Create(uint32_t style, const Rect& rect, CCtrlBase* parent, int32_t id);
    void Draw() override;
    void OnParentLayout() override;
    void OnMouseMove(uint32_t keys, int32_t x, int32_t y) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    void InitDefaults() override;

    virtual bool HitTestSlider(int32_t x, int32_t y) const;
    virtual void UpdateThumb();

    void SetRange(int32_t newMin, int32_t newMax);
    void SetPos(int32_t value, int32_t flag);

    int32_t position = 50;
    int32_t min = 0;
    int32_t max = 100;
    int32_t pressX = 0;
    int32_t grabOffset = 0;
    int32_t thumbX = 0;
    bool dragging = false;
    Rect thumb{};
    ImageRecord images[3]{};

private:
    void NotifyWindow(int32_t flag);
};

class CTabCtrl : public CCtrl {
public:
    static constexpr int32_t kMaxTabs = 31;

    struct Tab {
        int32_t reserved = 0;
        ImageRecord normal{};
        ImageRecord selected{};
        ImageRecord disabled{};
        int32_t reserved2 = 0;
        bool enabled = true;
    };

    int32_t Create(uint32_t style, const Rect& rect, CCtrlBase* parent, int32_t id);
    void Draw() override;
    void OnClose() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    void InitDefaults() override;

    // Draws the tab's picture (TabImage) stretched over its rectangle, or a
    // bevelled box when it has none.
    virtual void DrawTab(int32_t index, const Rect& rect);
    // The picture a tab shows: disabled (when it has one) for a disabled
    // tab, selected (when it has one) for the selected tab, else the normal;
    // null for an index out of range.
    const ImageRecord* TabImage(int32_t index) const;

    void SetTabCount(int32_t n);
    void SetTabImages(int32_t index, const Tab& tab);
    void EnableTab(int32_t index, bool enable);
    void SetCurSel(int32_t index);
    int32_t GetCurSel() const { return selected; }
    int32_t GetTabCount() const { return static_cast<int32_t>(tabs_.size()); }
    const Tab& TabAt(int32_t i) const { return tabs_[static_cast<size_t>(i)]; }
    void SetImage(int32_t imageId);
    void GetPageRect(Rect* out) const;
    Rect TabRect(int32_t index) const;

    ImageRecord pageImage{};
    int32_t tabWidth = 40;
    int32_t tabHeight = 19;
    int32_t leftOffset = 10;
    int32_t gap = 3;
    int32_t selected = 0;

private:
    std::vector<Tab> tabs_;
};

}  // namespace vanta
