/*
 * Implements a text list box and the vertical scroll bar that other controls can own. The list
 * keeps its items with a top index and a selected index; keys, wheel, clicks and command messages
 * change those two, Draw paints from them, and a choice is reported to the parent as a command.
 * The scroll bar keeps a position within a range and derives its thumb rectangle from it, except
 * during a drag, when the position is derived from the thumb. Bar changes made by the user reach
 * the parent as scroll messages, while SetRange and SetPos stay silent. Defaults and the thumb
 * drag state are shared by all instances.
 */
#include "ui/toolkit/ctrl_list.h"

#include <algorithm>
#include <cstdio>

#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

namespace vanta {

namespace {

// Controls copy these values in InitDefaults, so a change made through the setters below reaches a
// control only when its InitDefaults runs afterwards.
struct ListDefaults {
    uint32_t focused = 0xC00000FF;
    uint32_t unfocused = 0x800000FF;
    int32_t largeBase = 0;
    int32_t smallBase = 0;
};
ListDefaults& ListDefaultsStore() {
    static ListDefaults defaults;
    return defaults;
}

// The debug line of an item the list cannot hold.
constexpr char kListFullLine[] = "\u30ea\u30b9\u30c8\u306e\u6700\u5927\u6570\u3092\u8d85\u3048\u307e\u3057\u305f\n";

// One drag state for all scroll bars.
struct ThumbDrag {
    bool dragging = false;
    // Distance from the thumb's top edge to the pointer at the press, kept constant so the thumb
    // does not jump under the pointer.
    int32_t grab = 0;
};
ThumbDrag& Drag() {
    static ThumbDrag drag;
    return drag;
}

Rect ToAbs(const Rect& local, const Rect& abs) {
    Rect r = local;
    r.Offset(abs.left, abs.top);
    return r;
}

}  // namespace

void SetListSelectionColours(uint32_t focused, uint32_t unfocused) {
    ListDefaultsStore().focused = focused;
    ListDefaultsStore().unfocused = unfocused;
}

void SetScrollBarImageBases(int32_t large, int32_t small) {
    ListDefaultsStore().largeBase = large;
    ListDefaultsStore().smallBase = small;
}

// CListBox

int32_t CListBox::Create(uint32_t newStyle, const Rect& newRect, CCtrlBase* newParent, int32_t newId) {
    if (!CCtrl::Create(0, kKindListBox, nullptr, newStyle, newRect, newParent, newId)) return 0;
    textFormat = 40;
    RecalcRows();
    return 1;
}

void CListBox::InitDefaults() {
    ResetContent();
    visibleRows = 0;
    itemHeight = 0;
    keysOff = 0;
    focusedColour = ListDefaultsStore().focused;
    unfocusedColour = ListDefaultsStore().unfocused;
}

// The 2 extra pixels leave one above and one below the text, which Draw starts one pixel down.
// They also keep the height above zero when there is no font.
int32_t CListBox::GetItemHeight() const { return (font ? static_cast<int32_t>(font->LineAdvance()) : 0) + 2; }

// Counts whole rows only: a height of 100 with 16-pixel items gives 6. A single-row list shows one
// row whatever its height.
void CListBox::RecalcRows() {
    itemHeight = GetItemHeight();
    visibleRows = IsSingleRow() ? 1 : Height() / std::max(itemHeight, 1);
}

void CListBox::SetFont(CdxTexFont* f) {
    CCtrl::SetFont(f);
    RecalcRows();
}

void CListBox::ResetContent() {
    items_.clear();
    selected = -1;
    top = 0;
}

// Returns false only when the list is full. Null text becomes an empty item, and text longer than
// kMaxItemLength UTF-16 units is cut rather than refused.
bool CListBox::AddString(const char16_t* text, uint32_t colour) {
    if (GetCount() >= kCapacity) {
        std::fputs(kListFullLine, stderr);
        return false;
    }
    std::u16string item = text ? text : u"";
    if (item.size() > kMaxItemLength) {
        size_t cut = kMaxItemLength;
        if (item[cut - 1] >= 0xD800 && item[cut - 1] <= 0xDBFF) --cut;  // keep a surrogate pair whole
        item.resize(cut);
    }
    // The returned glyphs are ignored; the walk makes the font look up each character when the
    // item is added instead of first at drawing.
    if (font) {
        for (const char16_t* p = item.c_str(); *p;) {
            int32_t length = 0;
            const char16_t* next = CdxTexFont::NextChar(p, &length);
            font->GlyphOrFallback(p, length);
            p = next;
        }
    }
    items_.push_back(Item{std::move(item), colour});
    return true;
}

const char16_t* CListBox::GetItemText(int32_t i) const {
    return i >= 0 && i < GetCount() ? items_[static_cast<size_t>(i)].text.c_str() : nullptr;
}

uint32_t CListBox::GetItemColour(int32_t i) const {
    return i >= 0 && i < GetCount() ? items_[static_cast<size_t>(i)].colour : 0;
}

// The search includes start itself, treats a negative start as 0 and matches the whole text
// exactly. Null text finds nothing.
int32_t CListBox::FindString(int32_t start, const char16_t* text) const {
    for (int32_t i = std::max(start, 0); text && i < GetCount(); ++i) {
        if (items_[static_cast<size_t>(i)].text == text) return i;
    }
    return -1;
}

// An index past the end becomes the last item; a negative one, or any index on an empty list,
// clears the selection without scrolling.
void CListBox::SetCurSel(int32_t i) {
    i = std::min(i, GetCount() - 1);
    if (i < 0 || (i - top >= 0 && i - top < visibleRows)) {
        selected = i;
        return;
    }
    // An item out of view becomes the top row, unless too few items follow to fill the view; then
    // it becomes the bottom row. With 20 items, 5 rows and top 0, selecting 7 gives top 7, while
    // selecting 18 gives top 14.
    top = i;
    selected = i;
    if (top + visibleRows > GetCount()) top = std::max(i - visibleRows + 1, 0);
}

// Gives the row within the view, or -1 when nothing is selected or the selection is scrolled out
// of sight, so Draw paints no highlight then.
int32_t CListBox::GetCurSelRow() const {
    if (selected < 0 || selected < top || selected - top >= visibleRows) return -1;
    return selected - top;
}

// Without a selection either direction picks the first item. A single-row list wraps around at its
// ends, a taller one stops there.
void CListBox::SelectPrev() {
    if (selected < 0) {
        SetCurSel(0);
    } else if (IsSingleRow()) {
        ScrollUp();
    } else if (selected > 0) {
        SetCurSel(selected - 1);
    }
}

void CListBox::SelectNext() {
    if (selected < 0) {
        SetCurSel(0);
    } else if (IsSingleRow()) {
        ScrollDown();
    } else if (selected + 1 < GetCount()) {
        SetCurSel(selected + 1);
    }
}

// A taller list moves only the view and leaves the selection alone. In a single-row list top and
// selected move together, and going up from the first item wraps to the last.
void CListBox::ScrollUp() {
    if (!IsSingleRow()) {
        if (selected >= 0 && top > 0) --top;
        return;
    }
    if (selected < 0) {
        SetCurSel(0);
        return;
    }
    top = top > 0 ? top - 1 : std::max(GetCount() - 1, 0);
    selected = top;
}

void CListBox::ScrollDown() {
    if (!IsSingleRow()) {
        if (GetCount() - top > visibleRows) {
            // Scrolling down with no selection selects the first item instead of moving the view.
            if (selected < 0) {
                SetCurSel(0);
            } else {
                ++top;
            }
        }
        return;
    }
    if (selected < 0) {
        SetCurSel(0);
        return;
    }
    top = top + 1 < GetCount() ? top + 1 : 0;
    selected = top;
}

void CListBox::Notify() {
    if (!parent) return;
    int64_t result = 0;
    // The id goes through uint32_t so that a negative one is not sign-extended into the upper half
    // of wParam.
    parent->OnMessage(0, static_cast<uint64_t>(static_cast<uint32_t>(id)), 0, &result);
}

int32_t CListBox::OnMouse(uint32_t message, int32_t, int32_t y, uint64_t, int64_t) {
    if (message == platform::WM_LBUTTONDOWN) {
        const int32_t row = itemHeight > 0 ? y / itemHeight + top : -1;
        // The test on y is needed because integer division rounds toward zero: y = -5 would
        // otherwise count as the top row. Clicks below the last item change nothing.
        if (y >= 0 && row >= 0 && row < GetCount()) {
            selected = row;
            if (oneClick) Notify();
        }
    } else if (message == platform::WM_LBUTTONDBLCLK) {
        Notify();
    }
    return 1;
}

int32_t CListBox::OnMouseWheel(uint32_t, int32_t delta, int32_t, int32_t) {
    // The delta is read as a signed 16-bit value, so 65416 counts as -120 and scrolls down. Each
    // message moves one step, however large the delta.
    if (static_cast<int16_t>(delta) > 0) {
        ScrollUp();
    } else if (static_cast<int16_t>(delta) < 0) {
        ScrollDown();
    }
    return 1;
}

int32_t CListBox::OnKeyDown(uint32_t key, uint32_t, uint32_t) {
    if (keysOff) return 0;
    if (key == platform::VK_RETURN) {
        Notify();
    } else if (key == platform::VK_LEFT || key == platform::VK_UP) {
        SelectPrev();
    } else if (key == platform::VK_RIGHT || key == platform::VK_DOWN) {
        SelectNext();
    }
    return 0;
}

// Message 0 is a command whose low 16 bits of wParam choose the action, which lets other controls
// drive the list; other codes go to the base class.
int32_t CListBox::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message != 0) return CCtrl::OnMessage(message, wParam, lParam, result);
    switch (wParam & 0xFFFF) {
        case 3: ScrollUp(); break;
        case 4: ScrollDown(); break;
        case 5: SelectPrev(); break;
        case 6: SelectNext(); break;
        default: return CCtrl::OnMessage(message, wParam, lParam, result);
    }
    return 1;
}

void CListBox::Draw() {
    ApplyColorOption();
    Rect abs = GetAbsRect();
    // This one value asks for the default frame, drawn around the enlarged rectangle; zero draws
    // no background and any other value is used as the fill colour.
    if (backMode == 0xFF000000) {
        Rect grown = abs;
        InflateBy4(&grown);
        DrawDefaultFrameAt(this, grown.left, grown.top, grown.right, grown.bottom);
    } else if (backMode != 0) {
        FillRect(abs, 1.0f, backMode);
    }
    if (items_.empty()) return;
    if (int32_t row = GetCurSelRow(); row >= 0) {
        const int32_t y = abs.top + row * itemHeight;
        FillRect(Rect{abs.left, y, abs.right, y + itemHeight}, 1.0f,
                 GetFocus() == this ? focusedColour : unfocusedColour);
    }
    const int32_t shown = std::min(GetCount() - top, visibleRows);
    for (int32_t row = 0; row < shown; ++row) DrawItem(top + row, abs.left + 2, abs.top + 1 + row * itemHeight);
}

void CListBox::DrawItem(int32_t index, int32_t x, int32_t y) {
    if (!font || index < 0 || index >= GetCount()) return;
    const Item& item = items_[static_cast<size_t>(index)];
    font->DrawText(static_cast<float>(x), static_cast<float>(y), 1.0f, item.colour, item.text.c_str(), textFormat);
}

// CScrollBar

double CScrollBar::Now() { return platform::TimeGetTime() / 1000.0; }

int32_t CScrollBar::Create(uint32_t newStyle, const Rect& newRect, CCtrlBase* newParent, int32_t newId) {
    if (!CCtrl::Create(0, kKindScrollBar, nullptr, newStyle, newRect, newParent, newId)) return 0;
    LayoutParts();
    return 1;
}

// A range of 0 to 1 with a page of 1 leaves nothing to scroll, so UpdateThumb keeps the bar hidden
// until SetRange supplies more than a page.
void CScrollBar::InitDefaults() {
    upArrow = downArrow = track = thumb = Rect{};
    position = 0;
    page = 1;
    min = 0;
    max = 1;
    held = 0;
    lastStep = 0;
    largeImageBase = ListDefaultsStore().largeBase;
    smallImageBase = ListDefaultsStore().smallBase;
}

// Loads eight consecutive images: 0 and 1 are the up arrow idle and held, 2 and 3 the down arrow,
// 4 to 6 the thumb's top, middle and bottom, and 7 the track.
void CScrollBar::SetImages(int32_t base) {
    for (int32_t i = 0; i < 8; ++i) {
        images[i] = ImageRecord{};
        GetImage(base + i, &images[i]);
    }
}

// Below 39 pixels the bar uses 8-pixel arrows and the small images; below 25 the thumb is not
// drawn either. A height of 100 gives a track from 15 to 85. UpdateThumb must come last because it
// measures the track.
void CScrollBar::LayoutParts() {
    const int32_t h = Height(), w = Width();
    small = h < 25;
    const int32_t arrow = h < 39 ? 8 : 15;
    upArrow = Rect{0, 0, w, arrow};
    downArrow = Rect{0, h - arrow, w, h};
    track = Rect{0, upArrow.bottom, w, downArrow.top};
    SetImages(h < 39 ? smallImageBase : largeImageBase);
    thumb.left = upArrow.left;
    thumb.right = upArrow.right;
    UpdateThumb();
}

void CScrollBar::ShowWindow(int32_t show) {
    CCtrl::ShowWindow(show);
    // LayoutParts ends in UpdateThumb, which can call ShowWindow again, so the base call has to
    // set the visible state first. A bar with nothing to scroll is hidden again this way.
    if (show) LayoutParts();
}

void CScrollBar::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrl::OnSize(type, width, height);
    LayoutParts();
}

void CScrollBar::OnParentLayout() {
    CCtrl::OnParentLayout();
    LayoutParts();
}

// Keeps position between min and max - page, so the last page stays full: range 0 to 20 with page
// 5 allows 0 to 15. If everything fits in a page, position is min.
void CScrollBar::ClampPos() {
    page = std::max(page, 1);
    position = std::max(position, min);
    if (page < max - min) {
        position = std::min(position, max - page);
    } else {
        position = min;
    }
}

// Thumb length is to the track as page is to the range. For a track from 15 to 85, range 0 to 20
// and page 5, the length is 17; position 5 puts its top at 32, and position 15 puts its bottom at
// 85. The bar also shows or hides itself here.
void CScrollBar::UpdateThumb() {
    if (page < max - min) {
        const int32_t length = track.bottom - track.top;
        int32_t thumbLength = page * length / (max - min);
        // Nine pixels leave room for the two 3-pixel ends that Draw paints and a middle part
        // between them.
        if (thumbLength < 10) thumbLength = 9;
        thumb.top = track.top + (length - thumbLength) * (position - min) / (max - min - page);
        thumb.bottom = thumb.top + thumbLength;
        if (!IsVisible()) ShowWindow(1);
    } else {
        thumb.bottom = thumb.top;
        if (IsVisible()) ShowWindow(0);
    }
}

void CScrollBar::SetRange(int32_t newMin, int32_t newMax) {
    min = newMin;
    max = newMax;
    ClampPos();
    UpdateThumb();
}

void CScrollBar::SetPos(int32_t pos) {
    position = pos;
    ClampPos();
    UpdateThumb();
}

void CScrollBar::Notify(uint64_t code) {
    if (!parent) return;
    int64_t result = 0;
    parent->OnMessage(kWmVScroll, code, position, &result);
}

void CScrollBar::Scroll(int32_t delta) {
    const int32_t old = position;
    position += delta;
    ClampPos();
    UpdateThumb();
    // Only a real change is reported, so scrolling against either end sends nothing.
    if (position != old) Notify(kSbThumbPosition);
}

int32_t CScrollBar::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) {
    mouse = Point{x, y};
    if (message == platform::WM_LBUTTONDOWN || message == platform::WM_LBUTTONDBLCLK) {
        // Capture is taken for every press so that the release, which ends holding and dragging,
        // still arrives when the pointer has left the bar.
        SetCtrlCapture(this, nullptr, kCaptureControl);
        const Point p{x, y};
        if (upArrow.Contains(p)) {
            if (position > min) {
                --position;
                Notify(kSbLineUp);
            }
            // held is 0 when idle, 1 or 2 just after a press on the up or down arrow, and 3 or 4
            // once that arrow repeats.
            held = 1;
            UpdateThumb();
            lastStep = Now();
        } else if (downArrow.Contains(p)) {
            if (position + page < max) {
                ++position;
                Notify(kSbLineDown);
            }
            held = 2;
            UpdateThumb();
            lastStep = Now();
        } else if (thumb.Contains(p)) {
            Drag().dragging = true;
            Drag().grab = y - thumb.top;
        } else if (x >= thumb.left && x < thumb.right && y >= track.top && y < track.bottom) {
            // A click beside the thumb moves by a page less one, keeping one row of the old view
            // in sight: page 5 moves by 4.
            Scroll(y < thumb.top ? 1 - page : page - 1);
        }
        return 1;
    }
    if (message == platform::WM_LBUTTONUP) {
        Drag().dragging = false;
        if (GetUIState().captureCtrl == this) ReleaseCtrlCapture();
        // Moves a dragged thumb from where the pointer left it to the exact place of the position
        // it settled on.
        UpdateThumb();
        held = 0;
    }
    return 1;
}

// A held arrow repeats after 0.33 seconds and then every 0.05, at most one step per call. It
// pauses while the pointer is off the arrow, and held stays set until the button is released.
int32_t CScrollBar::Update() {
    if (held == 0) return 1;
    const double now = Now();
    const bool onUp = upArrow.Contains(mouse), onDown = downArrow.Contains(mouse);
    auto step = [&](int32_t first, int32_t repeating, int32_t delta) {
        if ((held == first && now - lastStep > 0.33) || (held == repeating && now - lastStep > 0.05)) {
            Scroll(delta);
            held = repeating;
            lastStep = now;
        }
    };
    if (onUp && (held == 1 || held == 3)) step(1, 3, -1);
    if (onDown && (held == 2 || held == 4)) step(2, 4, 1);
    return 1;
}

void CScrollBar::OnMouseMove(uint32_t, int32_t x, int32_t y) {
    mouse = Point{x, y};
    if (!Drag().dragging) return;
    const int32_t height = thumb.bottom - thumb.top;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    thumb.top = std::clamp(y - Drag().grab, track.top, std::max(track.top, track.bottom - height));
    thumb.bottom = thumb.top + height;
    const int32_t d = max - page - min;
    const int32_t free = (track.bottom - track.top) - height;
    // Reverses UpdateThumb, adding half a step in pixels to round to the nearest position. With 53
    // free pixels and d = 15, an offset of 17 gives 15 * (17 + 1) / 53 = 5; without the half step
    // it would give 4. The thumb itself stays under the pointer.
    if (d > 0 && free > 0) position = min + d * (thumb.top - track.top + free / (2 * d)) / free;
    Notify(kSbThumbTrack);
}

void CScrollBar::Draw() {
    const Rect abs = GetAbsRect();
    auto draw = [&](const ImageRecord& image, const Rect& local) {
        Rect r = ToAbs(local, abs);
        DrawImageStretched(image, r.left, r.top, r.right, r.bottom, 0.9f, 0xFFFFFFFF);
    };
    // The track is painted first because the thumb lies on top of it.
    draw(images[7], track);
    if (!small && thumb.bottom > thumb.top) {
        draw(images[4], Rect{thumb.left, thumb.top, thumb.right, thumb.top + 3});
        draw(images[5], Rect{thumb.left, thumb.top + 3, thumb.right, thumb.bottom - 3});
        draw(images[6], Rect{thumb.left, thumb.bottom - 3, thumb.right, thumb.bottom});
    }
    draw(images[(held == 1 || held == 3) ? 1 : 0], upArrow);
    draw(images[(held == 2 || held == 4) ? 3 : 2], downArrow);
}

}  // namespace vanta
