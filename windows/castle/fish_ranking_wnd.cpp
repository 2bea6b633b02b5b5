// The fish ranking window.
#include "windows/castle/fish_ranking_wnd.h"

#include <algorithm>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "services/window_registry.h"
#include "windows/castle/farm_window_parts.h"
#include "session/game_send.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

namespace {

// Draws a table of thirty ranked places as two side-by-side groups of fifteen rows. SetRanking
// turns two parallel lists into entries_, and Refresh turns those into row texts and puts them
// into the controls. The window is a single static object, so entries_ outlives its controls and a
// ranking that comes while it is closed waits there. The opening place travels separately through
// g_rankingPx and g_rankingPy: SetFishRankingWndPos stores it and OpenFishRankingWnd uses it up,
// so it has to be set before the opening.
constexpr uint32_t kRankingStyle = 0x12C00000u;
constexpr int32_t kRankingWidth = 548, kRankingHeight = 344;
// The first group spans x 12 to 269, so the second spans 279 to 536: a gap of 10 between them and
// 12 left to the window's right edge at 548.
constexpr int32_t kRankingGroupShift = 267;
constexpr int32_t kRankingRowStep = 19;
constexpr int32_t kRankingHeaderFrames = 1434;
constexpr int32_t kRankingMenuEntry = 28;
constexpr uint32_t kRankingTextColour = 0xFF86411F;
constexpr Rect kRankingHeaders[3] = {{12, 25, 56, 45}, {56, 25, 188, 45}, {188, 25, 269, 45}};

// -1 means no stored coordinate; real ones are 0 or more.
int32_t g_rankingPx = -1;
int32_t g_rankingPy = -1;

void RankingStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, uint32_t align, int32_t mode,
                   const char16_t* text) {
    s.Create(vanta::kStyleVisible, text, r, parent, CFishRankingWnd::kRowStaticId);
    if (CdxTexFont* f = vanta::GetTexFont(2)) s.SetFont(f);
    s.SetMargins(0, 0);
    s.textColour = kRankingTextColour;
    s.textFormat = align;
    s.mode = mode;
}

}  // namespace

// ---- rules ----

std::vector<FishRankingEntry> FishRankingEntries(const std::vector<std::u16string>& names,
                                                 const std::vector<int64_t>& values) {
    std::vector<FishRankingEntry> entries;
    // Runs over the places, not the lists, so the result has thirty entries even when the lists
    // are empty, shorter or of different lengths; anything past the thirtieth is dropped.
    for (size_t i = 0; i < CFishRankingWnd::kPlaces; ++i) {
        FishRankingEntry e;
        if (i < names.size()) e.name = names[i];
        if (i < values.size()) e.value = std::max<int64_t>(values[i], 0);
        entries.push_back(std::move(e));
    }
    return entries;
}

std::array<FishRankingRow, 30> FishRankingRows(const std::vector<FishRankingEntry>& entries) {
    std::array<FishRankingRow, 30> rows;
    size_t cursor = 0;
    for (FishRankingRow& row : rows) {
        // The cursor stays put on an entry without a score, so every later row lands here too.
        // Values 50, 0, 70 give one filled row and 29 dashed ones; the 70 is not shown. An empty
        // list dashes all rows.
        if (cursor >= entries.size() || entries[cursor].value <= 0) {
            row.name = CFishRankingWnd::kNoName;
            row.value = u"0";
            continue;
        }
        row.name = entries[cursor].name;
        if (row.name.size() > static_cast<size_t>(CFishRankingWnd::kNameChars)) row.name.resize(CFishRankingWnd::kNameChars);
        row.value = FillTextArguments(u"%d", {TextArgument::Number(static_cast<int32_t>(entries[cursor].value))});
        ++cursor;
    }
    return rows;
}

// ---- the window ----

CFishRankingWnd& CFishRankingWnd::GetInstance() {
    static CFishRankingWnd window;
    return window;
}

// The cells are placed from these rectangles as well, so changing a header column moves the rows
// below it.
Rect CFishRankingWnd::HeaderRect(int32_t group, int32_t column) const {
    Rect r = kRankingHeaders[column];
    r.Offset(kRankingGroupShift * group, 0);
    return r;
}

int32_t CFishRankingWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    for (int32_t g = 0; g < 2; ++g) {
        for (int32_t i = 0; i < 3; ++i) {
            CTextButton& h = headers_[static_cast<size_t>(g * 3 + i)];
            h.Create(vanta::kStyleVisible, HeaderRect(g, i), this, kWindowId);
            if (CdxTexFont* f = vanta::GetTexFont(2)) h.SetFont(f);
            h.SetFrameImages(kRankingHeaderFrames, -1);
            h.SetTextColor(0xFFFFFFFF);
            h.textAlign = CTextButton::kAlignCentre;
            h.SetText(LookupTextF("GAME_FISHRANKINGWND_TEXTBTN%d", i).c_str());
            // Disabled, as the headers serve only as captions.
            h.EnableWindow(0);
        }
    }
    for (int32_t b = 0; b < static_cast<int32_t>(kPlaces); ++b) {
        const auto k = static_cast<size_t>(b);
        // For b = 17 (place 18) dx is 267 and dy is 19 + 19 * 2 = 57, which puts the place number
        // at x 12 + 15 + 267 = 294 and y 25 + 1 + 57 = 83.
        const int32_t dx = b / kPerColumn == 1 ? kRankingGroupShift : 0;
        const int32_t dy = kRankingRowStep + kRankingRowStep * (b % kPerColumn);
        Rect place = HeaderRect(0, 0);
        place.right = place.left + 14;
        place.Offset(15 + dx, 1 + dy);
        RankingStatic(places_[k], this, place, 0x20, 0, FillTextArguments(u"%d", {TextArgument::Number(b + 1)}).c_str());
        Rect name = HeaderRect(0, 1);
        name.Offset(7 + dx, dy);
        RankingStatic(names_[k], this, name, 0, 2, u"");
        Rect value = HeaderRect(0, 2);
        value.right = value.left + 70;
        value.Offset(1 + dx, -3 + dy);
        RankingStatic(values_[k], this, value, 0x80, 2, u"");
    }
    // The name and score controls start with empty texts; this fills them from whatever ranking is
    // already kept.
    Refresh();
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CFishRankingWnd::SetRanking(const std::vector<std::u16string>& names, const std::vector<int64_t>& values) {
    entries_ = FishRankingEntries(names, values);
    Refresh();
}

void CFishRankingWnd::Refresh() {
    // While the window is closed there are no controls to fill; SetRanking has stored the entries
    // by then, so nothing is lost.
    if (!IsCreated()) return;
    const std::array<FishRankingRow, 30> rows = FishRankingRows(entries_);
    for (size_t k = 0; k < kPlaces; ++k) {
        names_[k].SetText(rows[k].name.c_str());
        values_[k].SetText(rows[k].value.c_str());
    }
}

void CFishRankingWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const vanta::FrameImageSet* set = vanta::GetFrameImageSet(1);
    if (set == nullptr) return;
    for (int32_t g = 0; g < 2; ++g) {
        const size_t first = static_cast<size_t>(g) * 3;
        // The frames follow the headers' current absolute rectangles, so they stay with the window
        // when it moves.
        const Rect h0 = headers_[first].GetAbsRect(), h1 = headers_[first + 1].GetAbsRect(),
                   h2 = headers_[first + 2].GetAbsRect();
        // Sixteen frames, one for the header (i = 0) and one for each of the fifteen rows, 19
        // apart.
        for (int32_t i = 0; i <= kPerColumn; ++i) {
            const int32_t dy = kRankingRowStep * i;
            vanta::DrawFrameImages(this, h0.left, h0.top + dy, h2.right, h0.bottom + dy, *set, 0xFFFFFFFF, false, 0);
        }
        // One tall frame round the name column, reaching 19 * 15 = 285 below the header. Its left
        // and right sides form the lines between the three columns.
        vanta::DrawFrameImages(this, h1.left, h1.top, h1.right, h0.bottom + kRankingRowStep * kPerColumn, *set,
                               0xFFFFFFFF, false, 0);
    }
}

void CFishRankingWnd::OnClose() {
    SendFishRankingClose();
    CCtrlDialog::OnClose();
}

void SetFishRankingWndPos(int32_t x, int32_t y) {
    if (x >= 0) g_rankingPx = x;
    if (y >= 0) g_rankingPy = y;
    CFishRankingWnd& w = CFishRankingWnd::GetInstance();
    // An open window moves only when x is given; a y never stored counts as 0. A call with (-1,
    // 40) just stores the y. The stored place also remains for the next opening.
    if (x >= 0 && w.IsCreated()) w.SetWindowPos(0, g_rankingPx, g_rankingPy < 0 ? 0 : g_rankingPy, 0, 0, vanta::kMoveOnly);
}

void OpenFishRankingWnd() {
    CFishRankingWnd& w = CFishRankingWnd::GetInstance();
    // One coordinate is enough to count as placed, the other becoming 0: a stored (120, -1) opens
    // at (120, 0).
    const bool placed = g_rankingPx >= 0 || g_rankingPy >= 0;
    const int32_t x = std::max(g_rankingPx, 0), y = std::max(g_rankingPy, 0);
    // Used up before the window is created, so an opening that fails below loses the place as
    // well.
    g_rankingPx = g_rankingPy = -1;
    if (!w.IsCreated()) {
        vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr || !desktop->IsCreated()) return;
        LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_FISHRANKING_WND"), u"BASE");
        // Without a usable BASE box in the layout the built-in 548 by 344 size applies.
        if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, kRankingWidth, kRankingHeight};
        if (w.Create(LookupTextF("GAME_FISHRANKINGWND_TITTLE").c_str(), kRankingStyle,
                     Rect{x, y, x + base.cx, y + base.cy}, desktop, CFishRankingWnd::kWindowId) == 0) {
            return;
        }
    } else if (placed) {
        w.SetWindowPos(0, x, y, 0, 0, vanta::kMoveOnly);
    }
    // Also centres a window that was already open when no place was stored.
    if (!placed) w.CenterWindow();
    w.Activate();
}

void CloseFishRankingWnd() {
    CFishRankingWnd& w = CFishRankingWnd::GetInstance();
    if (w.IsCreated()) w.Destroy();
}

bool IsFishRankingWndOpen() { return CFishRankingWnd::GetInstance().IsCreated(); }

void RegisterFishRankingWindow() {
    RegisterWindowAction("CloseFishRankingWnd", CloseFishRankingWnd);
    // The window menu's entry: the ranking opens where the menu was (the
    // shell then asks the lobby for it); closing it from the menu closes it.
    RegisterMenuWindow(kRankingMenuEntry, [](int32_t open, int32_t, int32_t x, int32_t y) {
        if (open != 0) {
            // Only stores the place, or moves an open window; it does not create one.
            // OpenFishRankingWnd picks the place up later.
            SetFishRankingWndPos(x, y);
        } else {
            CloseFishRankingWnd();
        }
        return 1;
    });
    RegisterFarmWindowEntry("CFishRankingWnd", CloseFishRankingWnd, IsFishRankingWndOpen);
}
