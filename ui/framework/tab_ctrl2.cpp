/*
 * Draws and runs the small controls: tab strips, a three-piece text button and a page counter. In
 * the sized strip, tabs run rightwards from leftOffset, and GetTabRect gives both the press test
 * and the tooltip areas their rectangles. The text button picks an image group and a text colour
 * first, then draws with them. The page counter sends each page change through SetPos, which keeps
 * the number, the arrows and the text in step; its owner hands it command ids through OnCommand.
 */
#include "ui/framework/tab_ctrl2.h"

#include <algorithm>
#include <string>

#include "core/text/text_table.h"
#include "platform/window/messages.h"
#include "ui/framework/num_edit.h"
#include "ui/framework/text_color_table.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"

using vanta::Rect;

namespace {

constexpr int32_t kGreyTextColour = 20;
constexpr int32_t kPosTabSprite = 1193;
constexpr int32_t kNumberTextId = 16;

vanta::ImageRecord Sprite(int32_t id) {
    vanta::ImageRecord image;
    vanta::GetImage(id, &image);
    return image;
}

// "%d" or "%d/%d" of the 1-based page.
std::u16string PageText(int32_t page, int32_t count, bool total) {
    return total ? DecimalText(page + 1) + u"/" + DecimalText(count) : DecimalText(page + 1);
}

}  // namespace

// Tab strip with sized tabs.
int32_t CTabCtrl2::RowWidth(int32_t tab) const {
    // A tab's own size counts only when width and height are both non-negative; with one of them
    // negative the tab falls back to the strip's size.
    const TabSize& s = sizes[static_cast<size_t>(tab)];
    return s.width >= 0 && s.height >= 0 ? s.width : tabWidth;
}

// Adds up the widths and gaps of the tabs before this one. With leftOffset 4, gap 2 and a first
// tab sized 30 by 20, tab 1 starts at 4 + 30 + 2 = 36.
bool CTabCtrl2::GetTabRect(int32_t tab, Rect* out) const {
    if (tab < 0 || tab >= static_cast<int32_t>(sizes.size())) return false;
    int32_t x = leftOffset;
    for (int32_t i = 0; i < tab; ++i) x += RowWidth(i) + gap;
    const TabSize& s = sizes[static_cast<size_t>(tab)];
    if (s.width >= 0 && s.height >= 0) {
        *out = Rect{x, 0, x + s.width, s.height};
    } else {
        *out = Rect{x, 0, x + tabWidth, tabHeight};
    }
    return true;
}

void CTabCtrl2::SetTabCount(int32_t n) {
    CTabCtrl::SetTabCount(n);
    // Tabs already sized keep their size when the count grows; new ones start at -1 and so take
    // the strip's size.
    if (n >= 1 && n <= kMaxTabs) sizes.resize(static_cast<size_t>(n));
}

void CTabCtrl2::SetTabSize(int32_t tab, TabSize size) {
    if (tab >= 0 && tab < static_cast<int32_t>(sizes.size())) sizes[static_cast<size_t>(tab)] = size;
}

// Set the tab count and the sizes first: the tooltip area is taken from GetTabRect at this moment,
// and SetTabSize does not move it afterwards.
void CTabCtrl2::SetTabImages(int32_t tab, const Tab& record) {
    if (tab < 0 || tab >= GetTabCount()) return;
    CTabCtrl::SetTabImages(tab, record);
    Rect r;
    vanta::CCtrlDesktop* desktop = GetDesktop();
    if (desktop != nullptr && desktop->ToolTip() != nullptr && GetTabRect(tab, &r)) {
        desktop->ToolTip()->SetToolRect(this, tab, r.left, r.top, r.right, r.bottom);
    }
}

void CTabCtrl2::Draw() {
    CCtrlBase::Draw();
    const Rect a = GetAbsRect();
    Rect selectedRect{};
    int32_t x = a.left + leftOffset;
    for (int32_t i = 0; i < GetTabCount(); ++i) {
        const bool own = i < static_cast<int32_t>(sizes.size()) && sizes[static_cast<size_t>(i)].width > 0 &&
                         sizes[static_cast<size_t>(i)].height >= 1;
        const int32_t width = own ? sizes[static_cast<size_t>(i)].width : tabWidth;
        const Rect r{x, a.top, x + width, a.top + tabHeight};
        if (i == selected) {
            // The selected tab is only remembered here, because it has to be drawn after the page
            // image.
            selectedRect = r;
        } else {
            DrawTab(i, r);
        }
        x += width + gap;
    }
    if (pageImage.texture) {
        // The page image starts one pixel above the tabs' lower edge, so the selected tab, drawn
        // last, covers that shared row and looks joined to the page.
        vanta::DrawImageStretched(pageImage, a.left, a.top + tabHeight - 1, a.right,
                                  a.top + tabHeight - 1 + pageImage.height, 1.0f, 0xFFFFFFFF);
    }
    if (selected >= 0 && selected < GetTabCount()) DrawTab(selected, selectedRect);
}

int32_t CTabCtrl2::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN) {
        Rect r;
        // Ends at the first index without a size, where GetTabRect answers false. The point and
        // the rectangles are both relative to the control.
        for (int32_t i = 0; GetTabRect(i, &r); ++i) {
            if (r.Contains(vanta::Point{x, y})) {
                SetCurSel(i);
                return 1;
            }
        }
        // A press beside the tabs goes on to the parent, moved by this control's offset into the
        // parent's coordinates.
        if (parent != nullptr) parent->OnMouse(message, x + rect.left, y + rect.top, wParam, lParam);
    } else if (message == platform::WM_RBUTTONDOWN) {
        if (parent != nullptr) parent->OnMouse(message, x, y, wParam, lParam);
    }
    return 1;
}

void CPosTabCtrl::InitDefaults() {
    CTabCtrl::InitDefaults();
    SetTabCount(1);
    Tab tab;
    // One sprite serves all three states, so the single tab has the same picture in each.
    tab.normal = tab.selected = tab.disabled = Sprite(kPosTabSprite);
    tab.enabled = true;
    SetTabImages(0, tab);
    SetCurSel(0);
}

// Text button.
void CTextButton::SetTextColor(uint32_t colour) { textColour = savedTextColour = colour; }

void CTextButton::SetFrameImages(int32_t firstSprite, int32_t extraSprite) {
    selectedMark = 0;
    for (int32_t g = 0; g < 8; ++g) {
        // Group g starts at firstSprite + 3 * g: group 4 takes offsets 12 to 14, and group 7 ends
        // at offset 23.
        for (int32_t k = 0; k < 3; ++k) frames[g][k] = Sprite(firstSprite + 3 * g + k);
    }
    extra = Sprite(extraSprite);
}

int32_t CTextButton::ChooseGroup() {
    // States 0, 2 and 1 take groups 0, 1 and 2, and the selected mark moves them to 4, 5 and 6.
    // Other states take 4 directly; the group < 4 test keeps that from becoming 8, past the last
    // group.
    int32_t group = state == 0 ? 0 : state == 2 ? 1 : state == 1 ? 2 : 4;
    if (selectedMark && group < 4) group += 4;
    if (!IsEnabled() && greyWhenDisabled) {
        textColour = GetTextColor(kGreyTextColour);
        return selectedMark ? 7 : 3;
    }
    // Brings back the colour that an earlier disabled draw may have replaced with grey.
    textColour = savedTextColour;
    return group;
}

vanta::Point CTextButton::TextOrigin(const platform::Size& size) const {
    const Rect a = GetAbsRect();
    int32_t x = a.left + 8;
    // Centring wins when both alignment bits are set. A text 40 wide on a button 100 wide starts
    // 30 from the left edge.
    if (textAlign & kAlignCentre) {
        x = a.left + (a.Width() - size.cx) / 2;
    } else if (textAlign & kAlignRight) {
        x = a.right - size.cx - 2;
    }
    int32_t y = a.top + (a.Height() - size.cy) / 2;
    if (state == 1 && IsEnabled()) {
        ++x;
        ++y;
    }
    return vanta::Point{x, y};
}

void CTextButton::Draw() {
    const int32_t group = ChooseGroup();
    const vanta::ImageRecord* parts = frames[group];
    const Rect a = GetAbsRect();
    // The end pieces keep their own width and stretch in height only; the middle piece fills what
    // is left between them.
    vanta::DrawImageStretched(parts[1], a.left + parts[0].width, a.top, a.right - parts[2].width, a.bottom, 0.9f,
                              0xFFFFFFFF);
    vanta::DrawImageStretched(parts[0], a.left, a.top, a.left + parts[0].width, a.bottom, 0.9f, 0xFFFFFFFF);
    vanta::DrawImageStretched(parts[2], a.right - parts[2].width, a.top, a.right, a.bottom, 0.9f, 0xFFFFFFFF);
    const char16_t* shown = GetText();
    if (shown == nullptr || *shown == 0 || font == nullptr) return;
    const vanta::Point at = TextOrigin(font->GetTextExtent(shown));
    font->DrawText(static_cast<float>(at.x), static_cast<float>(at.y), 1.0f, textColour, shown, 0);
}

// Page counter.
bool CNumberCtrl::Create(int32_t left, int32_t top, int32_t right, int32_t bottom, vanta::CCtrlBase* parent,
                         int32_t firstButtonId) {
    if (!text.Create(vanta::kStyleVisible, u"", Rect{left, top, right, bottom}, parent, kNumberTextId)) return false;
    // The arrows are 16 by 16 and centred in a taller area: at a height of 24 they sit 4 below the
    // top.
    const int32_t y = bottom - top >= 17 ? top + (bottom - top - 16) / 2 : top;
    if (!prevButton.Create(vanta::kStyleVisible, Rect{left, y, left + 16, y + 16}, parent, firstButtonId) ||
        !nextButton.Create(vanta::kStyleVisible, Rect{right - 16, y, right, y + 16}, parent, firstButtonId + 1)) {
        return false;
    }
    prevButton.SetImages(937, 940, 938);
    prevButton.SetFocusAndDisabledImages(937, 941);
    nextButton.SetImages(942, 945, 943);
    nextButton.SetFocusAndDisabledImages(942, 946);
    return true;
}

void CNumberCtrl::WriteText() {
    const std::u16string shown = PageText(page, pageCount, showTotal != 0);
    text.SetText(shown.c_str());
}

void CNumberCtrl::SetPos(int32_t newPage) {
    // With five pages a request for 9 gives page 4. With no pages the minimum is -1, which the
    // next line lifts to 0.
    page = newPage <= 0 ? 0 : std::min(newPage, pageCount - 1);
    if (page < 0) page = 0;
    prevButton.EnableWindow(page != 0 ? 1 : 0);
    nextButton.EnableWindow(page + 1 != pageCount ? 1 : 0);
    WriteText();
}

void CNumberCtrl::SetCount(int32_t count) {
    pageCount = count;
    // A page past the new count returns to the first page, not to the new last one.
    if (page >= count) SetPos(0);
}

void CNumberCtrl::SetShowTotal(int32_t flag) {
    showTotal = flag;
    WriteText();
}

void CNumberCtrl::Show(bool show) {
    text.ShowWindow(show ? 1 : 0);
    prevButton.ShowWindow(show ? 1 : 0);
    nextButton.ShowWindow(show ? 1 : 0);
}

bool CNumberCtrl::OnCommand(int32_t ctrlId) {
    if (ctrlId == nextButton.id) {
        // Needs no upper check, since SetPos holds the page at the last one.
        SetPos(page + 1);
        return true;
    }
    if (ctrlId == prevButton.id) {
        if (page > 0) SetPos(page - 1);
        return true;
    }
    return false;
}

int32_t CTextTipTabCtrl::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (request == nullptr || key < 0 || key >= GetTabCount()) return vanta::CTabCtrl::GetToolTip(key, request, extra);
    // The request receives only a pointer, so the text lives in the member until the next lookup
    // replaces it.
    tip_ = LookupTextF("%s%d", keyPrefix_, key);
    if (tip_.empty()) return 0;
    static_cast<vanta::ToolTipRequest*>(request)->text = tip_.c_str();
    return 1;
}
