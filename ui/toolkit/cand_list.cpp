/*
 * Shows the candidates of the input method's conversion one page at a time. OnMessage keeps a
 * pointer to the sender's list, lays the window out and shows or hides it; Draw then paints from
 * that list and from the rectangles Layout stored. Those rectangles are measured once per opening
 * and stay until a close message clears laidOut or RecalcLayout forces a new pass. The clause
 * colour lookups at the top share nothing with the window.
 */
#include "ui/toolkit/cand_list.h"

#include <algorithm>
#include <cstdio>

#include "core/text/text_table.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

namespace vanta {

namespace {

struct ClauseColours {
    uint32_t text, back;
};
// Indexed by clause attribute, text colour first, so the order of the rows matters. IsClause
// guards the index and must change along with the number of rows.
constexpr ClauseColours kClauses[] = {
    {0xFF000000, 0xFFFFFFFF}, {0xFFFFFFFF, 0xE0659CE1}, {0xFF0000FF, 0xFFFFFFFF},
    {0xFFFFFFFF, 0xFF00FF00}, {0xFFFFFF00, 0xFFFFFFFF}, {0xFFFF0000, 0xFFFFFFFF},
};
bool IsClause(int32_t attribute) { return attribute >= 0 && attribute < 6; }

}  // namespace

uint32_t GetClauseTextColor(int32_t a) { return IsClause(a) ? kClauses[a].text : 0; }
uint32_t GetClauseBackColor(int32_t a) { return IsClause(a) ? kClauses[a].back : 0; }
int32_t GetClauseBackMode(int32_t a) { return IsClause(a) ? 2 : 1; }

}  // namespace vanta

using vanta::Rect;

namespace {
constexpr int32_t kRowHeight = 14;
constexpr uint32_t kHighlight = 0xE0659CE1;
}  // namespace

// Looks the nine labels up once, so Draw only reads them. A missing text falls back to the plain
// digit: i = 2 gives u'3'.
int32_t CCandList::OnCreate() {
    int32_t result = CCtrlDialog::OnCreate();
    for (int32_t i = 0; i < 9; ++i) {
        labels_[i] = LookupTextF("MISC_NUM_%d", i + 1);
        if (labels_[i].empty()) labels_[i] = std::u16string(1, static_cast<char16_t>(u'1' + i));
    }
    return result;
}

// The list arrives as a pointer in wParam and is not copied, so the sender must keep it alive
// while the window can draw. Messages other than these three go on to CCtrlDialog.
int32_t CCandList::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == vanta::kCandidatesOpen || message == vanta::kCandidatesChange) {
        list = reinterpret_cast<const vanta::CandidateList*>(wParam);
        Layout(false);
        ShowWindow(1);
        return 1;
    }
    if (message == vanta::kCandidatesClose) {
        laidOut = false;
        ShowWindow(0);
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CCandList::RecalcLayout(int32_t flag) {
    CCtrlDialog::RecalcLayout(flag);
    if (!IsVisible()) return;
    const Rect abs = GetAbsRect();
    origin = vanta::Point{abs.left, abs.top};
    // 142 is the counter row's top for a page of nine: 9 * 14 + 16, the same offset Layout gives
    // counterArea.
    counterPos = vanta::Point{origin.x, origin.y + 142};
    Layout(true);
}

void CCandList::Layout(bool force) {
    // Unforced calls stop once laid out, so the box keeps its width while the candidates change.
    if ((!force && laidOut) || !list || list->candidates.empty() || !font) return;
    int32_t widest = 0;
    for (const std::u16string& c : list->candidates) widest = std::max(widest, font->GetTextExtent(c.c_str()).cx);
    if (widest == 0) return;
    // At least 63 wide: a widest candidate of 40 gives w = 63 and a background 103 wide.
    const int32_t w = std::max(widest, 63);
    contentWidth = w;
    const int32_t page = list->pageSize;
    background = Rect{origin.x, origin.y, origin.x + w + 40, origin.y + 164};
    listArea = Rect{origin.x + 30, origin.y + 6, origin.x + 32 + w + 4, origin.y + 8 + page * kRowHeight + 4};
    counterArea = Rect{origin.x + 32, origin.y + page * kRowHeight + 16, origin.x + 32 + w,
                       origin.y + page * kRowHeight + 16 + kRowHeight};
    counterPos.x = origin.x + 32 + ((w - 49) >> 1);
    // The window stands where the list is drawn, so that it takes the presses there.
    const Rect parentAbs = parent != nullptr ? parent->GetAbsRect() : Rect{};
    // rect is relative to the parent, while background is absolute, hence the parent's corner is
    // taken off again.
    rect = background;
    rect.Offset(-parentAbs.left, -parentAbs.top);
    laidOut = true;
}

int32_t CCandList::PageStart() const {
    if (!list || list->pageSize <= 0) return 0;
    // Integer division rounds down to the page: selection 13 with nine a page gives 9.
    return list->selection / list->pageSize * list->pageSize;
}

int32_t CCandList::RowsShown() const {
    if (!list) return 0;
    // The last page may be short: 20 candidates with selection 19 start at 18 and show 2 rows.
    return std::clamp(static_cast<int32_t>(list->candidates.size()) - PageStart(), 0, list->pageSize);
}

std::u16string CCandList::CounterText() const {
    char text[32];
    // The selection counts from 0 but is shown from 1: selection 4 of 12 reads "[ 5/12]".
    std::snprintf(text, sizeof text, "[%2d/%2d]", list ? list->selection + 1 : 0,
                  list ? static_cast<int>(list->candidates.size()) : 0);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

void CCandList::Draw() {
    if (!list || list->candidates.empty() || !font) return;
    vanta::FillRect(background, 1.0f, 0x80000000);
    vanta::FillRect(listArea, 1.0f, 0xC0000000);
    vanta::FillRect(counterArea, 1.0f, 0xC0000000);
    vanta::DrawBevelRect(background, 1.0f, 0, 0xFFE0E0E0, 0xFF808080, 0);
    const int32_t start = PageStart();
    // Stops at nine rows whatever the page size, since labels_ holds nine. Rows past the last
    // candidate still get their number, at half opacity.
    for (int32_t row = 0; row < list->pageSize && row < 9; ++row) {
        const int32_t y = origin.y + 10 + row * kRowHeight;
        const int32_t index = start + row;
        const bool exists = index < static_cast<int32_t>(list->candidates.size());
        if (exists && index == list->selection) {
            vanta::FillRect(Rect{origin.x + 32 - 2, y, origin.x + 32 + contentWidth + 4, y + kRowHeight}, 1.0f,
                            kHighlight);
        }
        if (exists) {
            font->DrawText(static_cast<float>(origin.x + 34), static_cast<float>(y), 1.0f, 0xFFFFFFFF,
                           list->candidates[static_cast<size_t>(index)].c_str(), vanta::kTextShadow);
        }
        font->DrawText(static_cast<float>(origin.x + 10), static_cast<float>(y), 1.0f, exists ? 0xFFFFFFFF : 0x80FFFFFF,
                       labels_[row].c_str(), vanta::kTextShadow);
    }
    const std::u16string counter = CounterText();
    font->DrawText(static_cast<float>(counterPos.x), static_cast<float>(counterPos.y), 1.0f, 0xFFFFFFFF,
                   counter.c_str(), 0);
}
