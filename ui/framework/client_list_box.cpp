#include "ui/framework/client_list_box.h"

#include <algorithm>

#include "ui/toolkit/tooltip.h"

void CScListBox::SelectNext() {
    if (selected < 0) {
        SetCurSel(0);
        return;
    }
    if ((style & vanta::kListSingleRow) != 0) {
        ScrollDown();
        return;
    }
    const int32_t next = selected + 1;
    if (next >= GetCount()) return;
    if (next - top >= visibleRows) top = std::min(top + 1, std::max(GetCount() - visibleRows, 0));
    SetCurSel(next);
}

void CScListBox::SetTopIndex(int32_t row) {
    if (row >= 0 && GetCount() - row >= visibleRows) top = row;
}

int32_t CToolListBox::GetToolTip(int32_t toolId, void* request, int32_t extra) {
    if (parentToolTip != 0) return parent != nullptr ? parent->GetToolTip(toolId, request, extra) : 0;
    const int32_t row = toolId - id + top;
    if (row < 0 || row >= GetCount() || request == nullptr) return 0;
    static_cast<vanta::ToolTipRequest*>(request)->text = GetItemText(row);
    return 1;
}

void CToolListBox::RegisterToolTips(vanta::CToolTip* tip) {
    if (tip == nullptr) return;
    const int32_t h = GetItemHeight();
    for (int32_t i = 0; i < visibleRows; ++i) {
        const vanta::Rect row{0, i * h, Width(), (i + 1) * h};
        tip->AddTool(this, nullptr, &row, id + i);
    }
}
