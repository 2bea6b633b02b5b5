/*
 * Shows the outcome of a group battle as one overview page and a set of prize pages, switched by a
 * row of buttons. The opening function creates the dialog at the right edge of the client area and
 * then sets the mode, which reloads the emblems and fills the current page again. FillPage writes
 * the captions into labels once per page change, while the draw methods read the numbers from the
 * shared result record on every frame. All pages share one set of labels, so each page blanks the
 * captions it does not use.
 */
#include "windows/war/group_battle_result_wnd.h"

#include <algorithm>
#include <cstdlib>

#include "core/text/text_table.h"
#include "ui/framework/number_image.h"
#include "ui/toolkit/tex_font.h"
#include "windows/war/knight_war.h"

using vanta::Rect;

namespace group_battle_result {
namespace {

constexpr uint32_t kResultStyle = 0x12C00000;
constexpr int32_t kTitleId = 1560;
constexpr int32_t kSideFirstId = 1561;
constexpr int32_t kBlockFirstId = 1565;
constexpr uint32_t kResultAlignCaption = 8;
constexpr uint32_t kResultAlignTag = 10;
constexpr size_t kTitleChars = 63;
constexpr int32_t kPlaceMark = 702;
constexpr int32_t kSignPlus = 11;
constexpr int32_t kSignMinus = 12;
constexpr int32_t kSmallSeparatorGlyph = 10;

// Ten value frames in two columns of five, 20 pixels apart. Index 7 is the third row of the right
// column: left 290, top 54 + 20 * 2 = 94. OnCreate and DrawPrizeTable both use this, which keeps
// frames and digits aligned.
Rect ValueFrameRect(size_t i) {
    const auto n = static_cast<int32_t>(i);
    return n < 5 ? Rect{60, 54 + 20 * n, 110, 70 + 20 * n} : Rect{290, 54 + 20 * (n - 5), 340, 70 + 20 * (n - 5)};
}

}  // namespace
}  // namespace group_battle_result

using namespace group_battle_result;

CGroupBattleResultWnd& CGroupBattleResultWnd::Instance() {
    static CGroupBattleResultWnd window;
    return window;
}

// Has to run after creation to take full effect, since FillPage stops early on a window that does
// not exist. Filling the page again also moves the side frames to the positions the new mode
// needs.
void CGroupBattleResultWnd::SetMode(int32_t mode) {
    mode_ = mode;
    for (size_t k = 0; k < 4; ++k) {
        emblemIds_[k] = KnightWarEmblemSprite(static_cast<int32_t>(k));
        emblems_[k] = ImageRecord{};
        vanta::LookupUiSpriteImage(emblemIds_[k], &emblems_[k]);
    }
    FillPage(page_);
}

int32_t CGroupBattleResultWnd::OnCreate() {
    // A reopened window starts on the overview, in step with the first page button being disabled
    // below.
    page_ = 0;
    vanta::SuspendAutoFocus();
    for (size_t k = 0; k < 4; ++k) {
        const auto y = static_cast<int32_t>(54 + 20 * k);
        MakeKnightWarLabel(sideFrames_[k], this, Rect{112, y, 168, y + 16}, kSideFirstId + static_cast<int32_t>(k),
                           kValueColour, 0);
    }
    for (size_t k = 0; k < 5; ++k) {
        const auto y = static_cast<int32_t>(54 + 20 * k);
        // The first four blocks form a column; the fifth, for the single extra value, stands apart
        // further right at the height of row 4.
        const Rect r = k < 4 ? Rect{332, y, 388, y + 16} : Rect{398, 134, 450, 150};
        MakeKnightWarLabel(blockFrames_[k], this, r, kBlockFirstId + static_cast<int32_t>(k), kValueColour, 0);
    }
    for (size_t i = 0; i < valueFrames_.size(); ++i) {
        MakeKnightWarLabel(valueFrames_[i], this, ValueFrameRect(i), kPageFirstId + static_cast<int32_t>(i), kValueColour,
                           0);
    }
    MakeKnightWarLabel(title_, this, Rect{12, 24, 172, 40}, kTitleId, kTagColour, kResultAlignCaption);
    static constexpr int32_t kCaptionPoints[5][2] = {{244, 56}, {244, 76}, {244, 96}, {292, 116}, {244, 136}};
    for (size_t r = 0; r < rowCaptions_.size(); ++r) {
        // The table holds reference points, and each caption box starts 4 pixels up and left of
        // its point. Row 3, at (292, 116), gets a box from (288, 112) to (360, 124).
        const int32_t x = kCaptionPoints[r][0] - 4, y = kCaptionPoints[r][1] - 4;
        MakeKnightWarLabel(rowCaptions_[r], this, Rect{x, y, x + 72, y + 12}, kTitleId, kTagColour, kResultAlignTag);
    }
    for (size_t i = 0; i < valueCaptions_.size(); ++i) {
        const auto n = static_cast<int32_t>(i);
        const Rect r = n < 5 ? Rect{8, 56 + 20 * n, 56, 68 + 20 * n} : Rect{238, 56 + 20 * (n - 5), 286, 68 + 20 * (n - 5)};
        MakeKnightWarLabel(valueCaptions_[i], this, r, kTitleId, kTagColour, kResultAlignCaption);
    }
    for (int32_t k = 0; k < kPages; ++k) {
        vanta::CButton& button = pageButtons_[static_cast<size_t>(k)];
        button.Create(vanta::kStyleVisible, Rect{284 + 24 * k, 23, 302 + 24 * k, 41}, this, kPageFirstId + k);
        // Each button uses three consecutive sprites starting at 1826 + 3 * k, so button 1 takes
        // 1829 to 1831. The first of them is the disabled image, which marks the page being shown.
        button.SetImages(1827 + 3 * k, 1828 + 3 * k, 1827 + 3 * k);
        button.SetFocusAndDisabledImages(1827 + 3 * k, 1826 + 3 * k);
    }
    pageButtons_[0].EnableWindow(0);
    vanta::ResumeAutoFocus();
    vanta::LookupUiSpriteImage(1079, &separator_);
    vanta::LookupUiSpriteImage(1078, &line_);
    vanta::LookupUiSpriteImage(kPlaceMark, &placeMark_);
    for (size_t k = 0; k < 4; ++k) vanta::LookupUiSpriteImage(emblemIds_[k], &emblems_[k]);
    FillPage(0);
    return CCtrlDialog::OnCreate();
}

// Stores the page even without a window, then sets the captions only if there is one. Page 0 is
// the overview; page n above 0 shows prize table n - 1, so the page must stay below kPages.
void CGroupBattleResultWnd::FillPage(int32_t page) {
    page_ = page;
    if (!IsCreated()) return;
    if (page == 0) {
        title_.SetText(LookupTextF("GAME_SMSG_KNIGHTWAR_PRIZENAMEINFO").c_str());
        for (size_t r = 0; r < rowCaptions_.size(); ++r) {
            rowCaptions_[r].SetText(LookupTextF("GAME_SMSG_KNIGHTWAR_INFOCAPTION%d", static_cast<int32_t>(r)).c_str());
        }
        for (vanta::CStatic& caption : valueCaptions_) caption.SetText(u"");
        for (size_t k = 0; k < 4; ++k) {
            // World mode spreads the rows to 22 pixels and starts one pixel lower. Row 3 moves
            // from 114 to 54 + 60 + 7 = 121, matching the extra offset that DrawOverview adds to
            // its digits.
            const auto y = static_cast<int32_t>(54 + 20 * k + (mode_ == kKnightWarWorldMode ? 2 * k + 1 : 0));
            sideFrames_[k].SetWindowPos(0, 112, y, 56, 16, vanta::kPlaceOnly);
        }
        return;
    }
    // The kind is read only here, so a result record that changes while the window is open shows
    // new numbers at once but keeps its old title and captions until the next fill.
    const int32_t kind = GetKnightWarResult().tables[static_cast<size_t>(page - 1)].kind;
    std::u16string title = LookupTextF("GAME_SMSG_KNIGHTWAR_PRIZENAME%d", kind);
    if (title.size() > kTitleChars) title.resize(kTitleChars);
    title_.SetText(title.c_str());
    for (vanta::CStatic& caption : rowCaptions_) caption.SetText(u"");
    const std::u16string& caption = LookupTextF("GAME_SMSG_KNIGHTWAR_PRIZECAPTION%d", kind);
    // All ten values of a prize table carry the same caption, chosen by the table's kind.
    for (vanta::CStatic& label : valueCaptions_) label.SetText(caption.c_str());
}

// Handles the page buttons, whose ids run upward from kPageFirstId, and returns 0 for any other
// id.
int32_t CGroupBattleResultWnd::OnCommand(int32_t id) {
    if (id < kPageFirstId || id >= kPageFirstId + kPages) return 0;
    // The old button is enabled before the new one is disabled, so a command for the current page
    // still ends with its button disabled. This must precede FillPage, which overwrites page_.
    pageButtons_[static_cast<size_t>(page_)].EnableWindow(1);
    pageButtons_[static_cast<size_t>(id - kPageFirstId)].EnableWindow(0);
    FillPage(id - kPageFirstId);
    return 1;
}

void CGroupBattleResultWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    // The line image is cut to at most 2 pixels in height, and a shorter image keeps its own
    // height.
    DrawImageInto(line_, 1, 48, Width() - 1, 48 + std::min(line_.height, 2));
    // The vertical separator moves 8 pixels right on prize pages, where the left column needs room
    // for the prize names.
    const int32_t x = page_ == 0 ? 222 : 230;
    DrawImageInto(separator_, x, 49, x + separator_.width, Height() - 1);
    if (page_ == 0) {
        DrawOverview();
    } else {
        DrawPrizeTable();
    }
}

void CGroupBattleResultWnd::DrawOverview() {
    const KnightWarResult& result = GetKnightWarResult();
    const bool world = mode_ != 0;
    for (size_t k = 0; k < 4; ++k) {
        const auto i = static_cast<int32_t>(k);
        // Extra row offset in world mode: row 3 is drawn 6 pixels lower, at 122 instead of 116.
        const int32_t d = world ? 2 * i : 0;
        DrawFrameAround(sideFrames_[k]);
        DrawDigits(32, 56 + 20 * i + d, i + 1, 1);
        DrawImageAt(placeMark_, 48, 56 + 20 * i + d);
        // Group numbers count from 1, so group 3 uses emblem index 2. Any number outside 1 to 4
        // draws no emblem, which also keeps the array index in range.
        const int32_t g = result.sideGroups[k];
        if (g >= 1 && g <= 4) {
            const ImageRecord& own = emblems_[k];
            const int32_t top = world ? 49 + 22 * i : 56 + 20 * i;
            DrawImageInto(emblems_[static_cast<size_t>(g - 1)], 64, top, 64 + own.width, top + own.height);
        }
        DrawDigits(112, 56 + 20 * i + d, result.sideValues[k], 8);
    }
    const int32_t firsts[4] = {result.a1, result.a3, result.a4, result.totalA};
    const int32_t seconds[4] = {result.b1, result.b3, result.b4, result.totalB};
    const vanta::Rect abs = GetAbsRect();
    for (size_t r = 0; r < 4; ++r) {
        const int32_t y = 56 + 20 * static_cast<int32_t>(r);
        DrawFrameAround(blockFrames_[r]);
        // DrawSigned puts its digits 2 pixels right of the given x, so 330 makes them start at
        // 332, the left edge of the block frame.
        DrawSigned(330, y, firsts[r]);
        UINumberImage::DrawSmallGlyph(abs.left + 387, abs.top + y, kSmallSeparatorGlyph);
        DrawSigned(396, y, seconds[r]);
    }
    DrawFrameAround(blockFrames_[4]);
    DrawSigned(396, 136, result.extra);
}

// The sign glyph at (x, y) and the value's digits 2 pixels to its right.
void CGroupBattleResultWnd::DrawSigned(int32_t x, int32_t y, int32_t value) {
    // Zero counts as positive and gets a plus sign. Sign and digits come from the same glyph set,
    // 2 for zero and above, 1 for negative values.
    const int32_t set = value >= 0 ? 2 : 1;
    const vanta::Rect abs = GetAbsRect();
    // The glyph call takes coordinates with the window's origin added, whereas DrawDigits is given
    // window-relative ones.
    UINumberImage::DrawGlyph(abs.left + x, abs.top + y, value >= 0 ? kSignPlus : kSignMinus, set);
    // Widened before taking the magnitude, because the lowest 32-bit value, -2147483648, has no
    // positive counterpart in 32 bits.
    DrawDigits(x + 2, y, std::llabs(static_cast<long long>(value)), 8, set);
}

// Valid only on pages above 0, as page_ - 1 indexes the tables; Draw makes sure of that.
void CGroupBattleResultWnd::DrawPrizeTable() {
    const KnightWarPrizeTable& table = GetKnightWarResult().tables[static_cast<size_t>(page_ - 1)];
    CdxTexFont* font = vanta::GetTexFont(1);
    const vanta::Rect abs = GetAbsRect();
    for (size_t i = 0; i < valueFrames_.size(); ++i) {
        const Rect r = ValueFrameRect(i);
        DrawFrameAround(valueFrames_[i]);
        DrawDigits(r.left, r.top + 2, table.values[i], 7);
        if (font != nullptr && !table.names[i].empty()) {
            // Names start 52 pixels right of the frame's left edge, just past its width of 50: x
            // is 112 in the left column and 342 in the right. Without a font the names are skipped
            // but the digits still appear.
            font->DrawText(static_cast<float>(abs.left + r.left + 52), static_cast<float>(abs.top + r.top + 2), 1.0f,
                           kValueColour, table.names[i].c_str(), 0);
        }
    }
}

void OpenGroupBattleResultWnd(int32_t mode) {
    CGroupBattleResultWnd& window = CGroupBattleResultWnd::Instance();
    if (window.IsCreated()) {
        // An open window is only brought forward; it keeps its mode and page, and the new mode
        // argument is dropped.
        window.Activate();
    } else {
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        // Without a desktop the width counts as 0, which gives the layout box a negative x of
        // -kWidth.
        const int32_t clientWidth = desktop != nullptr ? desktop->Width() : 0;
        const LayoutBox base{clientWidth - CGroupBattleResultWnd::kWidth, 0, CGroupBattleResultWnd::kWidth,
                             CGroupBattleResultWnd::kHeight};
        if (CreateKnightWarDialog(window, base, LookupTextF("GAME_SMSG_KNIGHTWAR_RESULT"), kResultStyle,
                                  CGroupBattleResultWnd::kWindowId)) {
            window.SetMode(mode);
        }
    }
    // Runs on every path, even when the window was already open or could not be created.
    ClearKnightWarStatus();
}

void CloseGroupBattleResultWnd() {
    if (IsGroupBattleResultWndOpen()) CGroupBattleResultWnd::Instance().Destroy();
}

bool IsGroupBattleResultWndOpen() { return CGroupBattleResultWnd::Instance().IsCreated(); }
