/*
 * Declares two controls built on CCtrl that divide scrolling between them: the list keeps its
 * texts in a vector and refers to them by index, and the bar keeps a position inside a range
 * beside the rectangles of its parts. Both take messages through the same virtual handlers of the
 * base class. The bar speaks the scroll codes declared first, and the setters ahead of the classes
 * supply the looks that new controls start with.
 */
#pragma once
// The list box (a fixed-capacity list of one-line coloured texts with one
// selected item) and the vertical scroll bar (arrows that repeat while held,
// page clicks on the track, a draggable thumb; hidden while everything fits).
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/ctrl_base.h"

namespace vanta {

// The numbers are those of Win32: 277 is WM_VSCROLL (0x115), followed by its SB_ codes. The gap at
// 2 and 3 is page up and page down, which get no constant here.
constexpr uint32_t kWmVScroll = 277;
constexpr uint64_t kSbLineUp = 0;
constexpr uint64_t kSbLineDown = 1;
constexpr uint64_t kSbThumbPosition = 4;
constexpr uint64_t kSbThumbTrack = 5;
constexpr uint32_t kListSingleRow = 0x8000;

// The selection colours and scroll bar image bases new controls take.
void SetListSelectionColours(uint32_t focused, uint32_t unfocused);
void SetScrollBarImageBases(int32_t large, int32_t small);

class CListBox : public CCtrl {
public:
    static constexpr int32_t kCapacity = 2048;
    static constexpr size_t kMaxItemLength = 127;

    int32_t Create(uint32_t style, const Rect& rect, CCtrlBase* parent, int32_t id);
    void SetFont(CdxTexFont* f) override;
    void Draw() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void InitDefaults() override;

    virtual int32_t GetItemHeight() const;
    virtual void ScrollUp();
    virtual void ScrollDown();
    virtual void SelectPrev();
    virtual void SelectNext();
    virtual void DrawItem(int32_t index, int32_t x, int32_t y);
    virtual void ResetContent();
    virtual bool AddString(const char16_t* text, uint32_t colour);

    const char16_t* GetItemText(int32_t i) const;
    uint32_t GetItemColour(int32_t i) const;  // 0 for an index without an item
    int32_t FindString(int32_t start, const char16_t* text) const;
    void SetCurSel(int32_t i);
    int32_t GetCurSel() const { return selected; }
    int32_t GetCurSelRow() const;
    int32_t GetCount() const { return static_cast<int32_t>(items_.size()); }
    void RecalcRows();

    // Starts at -1, which is no index into items_, so test it before using it to reach an item.
    int32_t selected = -1;
    int32_t visibleRows = 0;
    int32_t top = 0;
    int32_t oneClick = 0;
    int32_t keysOff = 0;
    // Hands out the address of textFormat itself, so a write through the base class changes this
    // list's format at once; the pointer is good only while the control exists.
    uint32_t* TextFlags() override { return &textFormat; }
    uint32_t textFormat = 40;
    int32_t itemHeight = 0;
    uint32_t focusedColour = 0;
    uint32_t unfocusedColour = 0;

private:
    // Reads the current style word, so a change of the bit after creation counts at once.
    bool IsSingleRow() const { return (style & kListSingleRow) != 0; }
    void Notify();

    struct Item {
        std::u16string text;
        uint32_t colour;
    };
    // Adding or clearing items can move or free their strings, so a pointer into an item's text
    // must not be kept across such a change.
    std::vector<Item> items_;
};

class CScrollBar : public CCtrl {
public:
    int32_t Create(uint32_t style, const Rect& rect, CCtrlBase* parent, int32_t id);
    void ShowWindow(int32_t show) override;
    void Draw() override;
    int32_t Update() override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnParentLayout() override;
    void OnMouseMove(uint32_t keys, int32_t x, int32_t y) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    void InitDefaults() override;

    virtual void LayoutParts();
    virtual void SetImages(int32_t base);

    void SetRange(int32_t newMin, int32_t newMax);
    void SetPos(int32_t pos);
    void Scroll(int32_t delta);
    void ClampPos();
    void UpdateThumb();

    Rect upArrow{};
    Rect downArrow{};
    Rect track{};
    Rect thumb{};
    int32_t position = 0;
    int32_t page = 1;
    int32_t min = 0;
    int32_t max = 1;
    bool small = false;
    int32_t largeImageBase = 0;
    int32_t smallImageBase = 0;
    Point mouse{};
    int32_t held = 0;
    double lastStep = 0;
    ImageRecord images[8]{};

private:
    void Notify(uint64_t code);
    static double Now();
};

}  // namespace vanta
