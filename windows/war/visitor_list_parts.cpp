/*
 * Sets up a window's read-only name list and its two buttons as children of the owner passed in.
 * The bevel and row-text helpers work on a list that has already been created, since they ask it
 * for its rectangle and its text.
 */
#include "windows/war/visitor_list_parts.h"

#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"

using vanta::Rect;

void CreateVisitorList(vanta::CListBox& list, vanta::CCtrlBase* owner, const Rect& r, int32_t listId,
                       WindowParamId layout, int32_t tipRows, int32_t firstTipKey) {
    list.Create(0x30000000, r, owner, listId);
    list.SetFont(vanta::GetTexFont(2));
    list.textFormat = 0;
    list.backColour = 0xFF000000;
    list.backMode = 0xFF000000;
    list.EnableWindow(0);
    int32_t rowHeight = 16;
    // A failed read and a height of zero or less both go back to 16, so the strips below have a
    // positive height.
    if (!GetWindowParamInt(&rowHeight, layout, u"LISTBOX/CODE[@KEY='addy']") || rowHeight <= 0) rowHeight = 16;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (vanta::CToolTip* tips = desktop ? desktop->ToolTip() : nullptr) {
        for (int32_t i = 0; i < tipRows; ++i) {
            // The strips use the list's coordinates inside the owner: with r.top 40 and height 16,
            // row 2 covers 72 to 88.
            const Rect row{r.left, r.top + i * rowHeight, r.right, r.top + (i + 1) * rowHeight};
            tips->AddTool(owner, nullptr, &row, firstTipKey + i);
        }
    }
}

void CreateVisitorButtons(vanta::CButton& ok, const Rect& okRect, int32_t okId, vanta::CButton& cancel,
                          const Rect& cancelRect, int32_t cancelId, vanta::CCtrlBase* owner) {
    ok.Create(0x30000000, okRect, owner, okId);
    ok.SetImages(857, 859, 858);
    ok.SetFocusAndDisabledImages(860, 861);
    cancel.Create(0x30000000, cancelRect, owner, cancelId);
    cancel.SetImages(862, 864, 863);
    cancel.SetFocusAndDisabledImages(865, 866);
}

void DrawVisitorListBevel(const vanta::CCtrlBase& owner, const vanta::CListBox& list, uint32_t fill) {
    constexpr uint32_t kEdge = 0xFFE0E0E0;
    const Rect abs = owner.GetAbsRect();
    Rect l{};
    list.GetRect(&l);
    // The list's rectangle is relative to the owner, so the owner's absolute corner is added:
    // owner at 100, list at 20, left edge 118.
    vanta::DrawBevelRect(Rect{abs.left + l.left - 2, abs.top + l.top - 2, abs.left + l.right + 2, abs.top + l.bottom + 2},
                         1.0f, fill, kEdge, kEdge, 0);
}

std::u16string VisitorRowText(const vanta::CListBox& list, int32_t row) {
    const char16_t* text = list.GetItemText(row);
    return text ? std::u16string(text) : std::u16string();
}
