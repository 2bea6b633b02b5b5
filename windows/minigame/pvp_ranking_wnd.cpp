/*
 * Shows a ranking of up to ten rows with the own character's row beneath. Received rows go into
 * the window's list, which also counts the medal ranks; ShowRows copies the part the scroll bar
 * points at into the cells, while Draw chooses and places the medals from the same list and bar
 * position. Wheel turns and height changes lead back to ShowRows. The window is a static object
 * that outlives its closing, so its rows are cleared then. ShowRows and ShowOwnRow do nothing
 * before creation and so must follow OpenPVPRankingWnd.
 */
#include "windows/minigame/pvp_ranking_wnd.h"

#include <algorithm>
#include <string>
#include <utility>

#include "chara/my_player.h"
#include "chara/own_player.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "services/util/name_tables.h"
#include "services/window_registry.h"
#include "services/window_wheel.h"
#include "session/ranking_requests.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/partner/partner_protect_ui.h"

using vanta::Rect;

namespace pvp_ranking_wnd {
namespace {

constexpr uint32_t kPvpStyle = 0x12C40000;  // visible, caption, close icon, sizable
constexpr uint32_t kPvpHeaderStyle = 0x18000000;  // visible, disabled
constexpr int32_t kPvpWidth = 520;
constexpr int32_t kPvpMinHeight = 134;
constexpr int32_t kPvpMaxHeight = 290;
constexpr int32_t kPvpRowPitch = 20;
constexpr int32_t kPvpScrollId = 4002;
constexpr int32_t kPvpHeaderId = 4045;
constexpr int32_t kPvpRowId = 4001;
constexpr int32_t kPvpMedalId = 5;
constexpr int32_t kPvpScrollSkin = 97;
constexpr int32_t kPvpHeaderParts = 1419;
constexpr int32_t kPvpCaptions[5] = {762, 735, 741, 737, 763};
// The header rectangles. The list cells, the own row and the frames take their left and right
// edges from here.
constexpr Rect kPvpColumns[5] = {{9, 40, 73, 58}, {74, 40, 206, 58}, {207, 40, 287, 58}, {288, 40, 432, 58},
                                 {433, 40, 497, 58}};
constexpr uint32_t kPvpValueColour = 0xFF86411F;
constexpr uint32_t kPvpCellFormat = 32;
constexpr int32_t kPvpCloseOrder = 342;
constexpr size_t kPvpTipChars = 31;
constexpr int32_t kPvpRace3 = 3;
constexpr int32_t kPvpRace3Job = -100;
constexpr int32_t kPvpMenuId = 23;

// The position for the next opening; a negative x means none is stored and the window is centred.
int32_t g_pvpX = -1;
int32_t g_pvpY = -1;

std::u16string PvpNumber(int64_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// Reached from both the menu registration and each new opening, so the static flag keeps the
// window from being registered twice.
void RegisterPvpRankingWnd() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    GameWindowEntry entry;
    entry.name = "CPVPRankingWnd";
    entry.close = ClosePVPRankingWnd;
    entry.isOpen = IsPVPRankingWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = kPvpCloseOrder;
    RegisterGameWindow(std::move(entry));
}

// Fills the five cells of a list row or of the own row. The rank comes as text because the own row
// may show a phrase instead of a number; a job without a name leaves its cell empty.
void SetPvpColumns(std::array<vanta::CStatic, 5>& cells, const PVPRankingRow& row, const std::u16string& rank) {
    cells[0].SetText(rank.c_str());
    cells[1].SetText(row.name.c_str());
    cells[2].SetText(PvpLevelText(row.level, row.jobLevel, row.race).c_str());
    const char16_t* job = GetJobName(row.job);
    cells[3].SetText(job != nullptr ? job : u"");
    cells[4].SetText(PvpNumber(row.score).c_str());
}

}  // namespace
}  // namespace pvp_ranking_wnd

using namespace pvp_ranking_wnd;

void PVPRankingList::Clear() { *this = PVPRankingList{}; }

// Each accepted call raises the counts, even for an index already filled, so the list has to be
// cleared before a new set of rows is written. An index outside 0..9 changes nothing.
void PVPRankingList::SetRow(int32_t i, const PVPRankingRow& row) {
    if (i < 0 || i >= kPVPRankingRows) return;
    rows_[static_cast<size_t>(i)] = row;
    ++entries_;
    if (row.rank <= 10) {
        ++topRanks_;
        if (row.rank == 1) ++firstRanks_;
    }
}

// Works on counts alone, so the rows must arrive sorted by rank. Ranks 1, 1, 3 give two first
// ranks and three top ranks: indexes 0 and 1 get gold, index 2 the other medal, index 3 none.
int32_t PVPRankingList::MedalOf(int32_t index) const {
    if (index < 0 || index >= entries_) return 0;
    if (index < firstRanks_) return kPVPRankingGold;
    return index < topRanks_ ? kPVPRankingMedal : 0;
}

std::u16string PvpLevelText(int32_t level, int32_t jobLevel, int32_t race) {
    return PvpNumber(level) + u"/" + (race == kPvpRace3 ? std::u16string(u"-") : PvpNumber(jobLevel));
}

int32_t PvpRowsPerPage(int32_t height) {
    // At the smallest height, 134, this gives 4 / 20 + 2 = 2 rows; at 190 it gives 5, and at the
    // full 290 exactly 10. The clamp keeps the result within the cell array for other heights.
    return std::clamp((height - 130) / kPvpRowPitch + 2, 1, kPVPRankingRows);
}

CPVPRankingWnd& CPVPRankingWnd::GetInstance() {
    static CPVPRankingWnd window;
    return window;
}

int32_t CPVPRankingWnd::OnCreate() {
    // Paired with ResumeAutoFocus below; a return added between the two would leave it suspended.
    vanta::SuspendAutoFocus();
    const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
    bar_.Create(vanta::kStyleVisible, Rect{w - 20, 40, w - 4, h - 30}, this, kPvpScrollId);
    bar_.SetImages(kPvpScrollSkin);
    bar_.page = kPVPRankingRows;
    bar_.SetRange(0, 0);
    bar_.SetPos(0);
    pp_ui::MakeButton(refresh_, this, Rect{w - 83, 18, w - 27, 35}, kPVPRankingRefreshId, {987, 990, 988, 987, 987});
    CdxTexFont* font = vanta::GetTexFont(1);
    for (size_t c = 0; c < headers_.size(); ++c) {
        CSortButton& header = headers_[c];
        header.Create(kPvpHeaderStyle, kPvpColumns[c], this, kPvpHeaderId + static_cast<int32_t>(c));
        header.SetParts(kPvpHeaderParts, kPvpCaptions[c]);
        header.EnableWindow(0);
    }
    // The medals all start hidden at the same spot; Draw moves each to its row and shows it when
    // the entry has earned one.
    for (size_t r = 0; r < medals_.size(); ++r) {
        medals_[r].Create(vanta::kStyleVisible, Rect{9, 40, 35, 53}, this, kPvpMedalId);
        medals_[r].ShowWindow(0);
    }
    ownMedal_.Create(vanta::kStyleVisible, Rect{9, 40, 35, 53}, this, kPvpMedalId);
    ownMedal_.SetImage(kPVPRankingGold);
    ownMedal_.ShowWindow(0);
    for (int32_t r = 0; r < kPVPRankingRows; ++r) {
        for (size_t c = 0; c < 5; ++c) {
            const Rect& head = kPvpColumns[c];
            // Row 0 starts one pitch below the header, at y 60, and row 9 at y 240.
            const int32_t dy = kPvpRowPitch * (r + 1);
            pp_ui::MakeStatic(cells_[static_cast<size_t>(r)][c], this,
                              Rect{head.left, head.top + dy, head.right, head.bottom + dy}, kPvpCellFormat,
                              kPvpValueColour, u"", kPvpRowId);
            cells_[static_cast<size_t>(r)][c].SetFont(font);
        }
    }
    for (size_t c = 0; c < 5; ++c) {
        pp_ui::MakeStatic(own_[c], this, Rect{kPvpColumns[c].left, h - 23, kPvpColumns[c].right, h - 5}, kPvpCellFormat,
                          kPvpValueColour, u"", kPvpRowId);
    }
    // The window opens at its full height of 290, where all ten rows fit. Both values are set
    // again here because the object may have been resized and scrolled in an earlier opening.
    rowsPerPage_ = kPVPRankingRows;
    lastBar_ = -1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CPVPRankingWnd::ShowRows() {
    if (!IsCreated()) return;
    const int32_t count = list_.EntryCount();
    bar_.page = rowsPerPage_;
    bar_.SetRange(0, count);
    // The bar position is the list index of the top row: with 10 entries, 5 rows a page and
    // position 3, the cells show entries 3 to 7. Rows past the page or the end of the list are
    // hidden.
    const int32_t first = std::max(0, bar_.position);
    const int32_t shown = std::min(rowsPerPage_, count);
    for (int32_t i = 0; i < kPVPRankingRows; ++i) {
        auto& cells = cells_[static_cast<size_t>(i)];
        const int32_t index = first + i;
        const bool visible = i < shown && index < count;
        if (visible) SetPvpColumns(cells, list_.Row(index), PvpNumber(list_.Row(index).rank));
        for (vanta::CStatic& s : cells) s.ShowWindow(visible ? 1 : 0);
    }
    vanta::CToolTip* tips = GetDesktop() != nullptr ? GetDesktop()->ToolTip() : nullptr;
    if (tips == nullptr) return;
    // Each region is removed before it is added, so repeated calls don't pile up tools under one
    // key. All ten rows get one, even hidden ones; GetToolTip decides whether a row has anything
    // to say.
    for (int32_t i = 0; i < kPVPRankingRows; ++i) {
        const Rect region{27, 60 + kPvpRowPitch * i, 75, 80 + kPvpRowPitch * i};
        tips->DelTool(this, kPVPRankingTipKey + i);
        tips->AddTool(this, nullptr, &region, kPVPRankingTipKey + i);
    }
}

void CPVPRankingWnd::ShowOwnRow() {
    if (!IsCreated()) return;
    const CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return;
    const CharaBaseInfo& info = me->GetBaseInfo();
    const int32_t rank = me->GetRank();
    PVPRankingRow row;
    row.name = me->GetName();
    // A row holds levels in one byte, so they are clamped here, and a negative score becomes 0
    // instead of wrapping to a huge unsigned number. The level cell is written again below from
    // the full values.
    row.level = static_cast<uint8_t>(std::clamp<int32_t>(info.level, 0, 255));
    row.jobLevel = static_cast<uint8_t>(std::clamp<int32_t>(me->GetJobLevel(), 0, 255));
    row.race = info.race;
    row.score = static_cast<uint32_t>(std::max(0, me->GetHoldings().Word(kHoldingsPvpScoreWord)));
    const bool ranked = rank >= 1 && rank <= 10;
    SetPvpColumns(own_, row, ranked ? PvpNumber(rank) : LookupTextF("GAME_PVPRANKING_OUTOFRANK"));
    // The job id may be wider than a row's byte.
    const char16_t* job = GetJobName(info.race == kPvpRace3 ? kPvpRace3Job : info.jobId);
    own_[3].SetText(job != nullptr ? job : u"");
    own_[2].SetText(PvpLevelText(info.level, me->GetJobLevel(), info.race).c_str());
    if (ranked) ownMedal_.SetImage(rank == 1 ? kPVPRankingGold : kPVPRankingMedal);
    ownMedal_.ShowWindow(ranked ? 1 : 0);
}

void CPVPRankingWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const int32_t h = rect.bottom - rect.top;
    for (const Rect& c : kPvpColumns) {
        // The upper frame ends 30 above the bottom edge and the lower one surrounds the own row,
        // so both follow the current height.
        pp_ui::DrawFrame(*this, Rect{c.left, c.bottom, c.right, h - 30}, 1);
        pp_ui::DrawFrame(*this, Rect{c.left, h - 27, c.right, h - 4}, 1);
    }
    const int32_t first = std::max(0, bar_.position);
    for (int32_t i = 0; i < kPVPRankingRows; ++i) {
        vanta::CPicBox& medal = medals_[static_cast<size_t>(i)];
        // Rows below the page get no medal even if the list has an entry for them. The image
        // follows the entry scrolled into the row, not the row itself.
        const int32_t image = i < rowsPerPage_ ? list_.MedalOf(first + i) : 0;
        if (image != 0 && medal.imageId != image) medal.SetImage(image);
        medal.ShowWindow(image != 0 ? 1 : 0);
        // Two pixels below the top of the row's cells: row 0 has its cells at y 60 and its medal
        // at 62.
        medal.SetWindowPos(0, 10, 62 + kPvpRowPitch * i, 0, 0, vanta::kMoveOnly);
    }
    ownMedal_.SetWindowPos(0, 10, h - 18, 0, 0, vanta::kMoveOnly);
}

// The wheel is read by Update, where the pointer is: the wheel message goes
// to the focused control wherever the pointer stands.
int32_t CPVPRankingWnd::OnMouseWheel(uint32_t, int32_t, int32_t, int32_t) { return 1; }

int32_t CPVPRankingWnd::Update() {
    if (!IsCreated() || !IsVisible()) return 1;
    // Whole notches over the active window only; a notch toward the player shows the next row first.
    if (WheelMovesBar(*this, bar_, &lastBar_)) ShowRows();
    return 1;
}

// Fixes the width and limits the height to 134..290 through the pointers, then lays the contents
// out for the new height. It uses that height rather than rect, which may still hold the old size.
void CPVPRankingWnd::OnSizing(int32_t* width, int32_t* height) {
    if (width == nullptr || height == nullptr) return;
    *width = kPvpWidth;
    *height = std::clamp(*height, kPvpMinHeight, kPvpMaxHeight);
    for (size_t c = 0; c < own_.size(); ++c) {
        own_[c].SetWindowPos(0, kPvpColumns[c].left, *height - 23, 0, 0, vanta::kMoveOnly);
    }
    // The same span as in OnCreate, from y 40 to 30 above the bottom: 220 high in a window of 290.
    bar_.SetWindowPos(0, 0, 0, 16, *height - 70, vanta::kSizeOnly);
    // The page follows the height the window takes now, like the own row.
    rowsPerPage_ = PvpRowsPerPage(*height);
    ShowRows();
}

int32_t CPVPRankingWnd::OnCommand(int32_t id) {
    if (id == kPVPRankingRefreshId) {
        // One request at a time: presses while pending is set send nothing. A failed send leaves
        // it false, so the button can be tried again.
        if (!pending && SendPvpRankingRequest() >= 0) pending = true;
        return 0;
    }
    return CCtrlDialog::OnCommand(id);
}

// Answers only for a row whose medal is showing; the key gives the row and the bar position turns
// it into a list index. With the bar at 3, the key of row 2 reads the bonus of entry 5.
int32_t CPVPRankingWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key < kPVPRankingTipKey || key >= kPVPRankingTipKey + kPVPRankingRows) return 0;
    const std::u16string& format = LookupTextF("GAME_PVPRANKING_PVPBONUS");
    if (format.empty()) return 0;
    const int32_t row = key - kPVPRankingTipKey;
    if (!medals_[static_cast<size_t>(row)].IsVisible()) return CCtrlDialog::GetToolTip(key, request, extra);
    const int32_t index = std::max(0, bar_.position) + row;
    if (index >= list_.EntryCount()) return CCtrlDialog::GetToolTip(key, request, extra);
    const std::u16string text =
        FillTextArguments(format, {TextArgument::Number(list_.Row(index).bonus)}, kPvpTipChars);
    return pp_ui::AnswerTip(request, text) ? 1 : 0;
}

void CPVPRankingWnd::OnClose() {
    ClearRows();
    // The tools were added with this window as their owner, so they are taken off the desktop's
    // tooltip before the dialog closes.
    if (GetDesktop() != nullptr && GetDesktop()->ToolTip() != nullptr) GetDesktop()->ToolTip()->DelAllTools(this);
    CCtrlDialog::OnClose();
}

// ---- the openers -------------------------------------------------------------------

void SetPVPRankingWndPos(int32_t x, int32_t y) {
    if (x >= 0) g_pvpX = x;
    if (y >= 0) g_pvpY = y;
    if (x >= 0 && IsPVPRankingWndOpen()) CPVPRankingWnd::GetInstance().SetWindowPos(0, x, g_pvpY, 0, 0, vanta::kMoveOnly);
}

bool IsPVPRankingWndOpen() { return CPVPRankingWnd::GetInstance().IsCreated() != 0; }

void OpenPVPRankingWnd() {
    CPVPRankingWnd& window = CPVPRankingWnd::GetInstance();
    // An open window is only brought forward and its own row refreshed; the list rows stay as they
    // are until ShowRows is called.
    if (window.IsCreated()) {
        window.Activate();
        window.ShowOwnRow();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    RegisterPvpRankingWnd();
    Rect r{0, 0, kPvpWidth, kPvpMaxHeight};
    const bool placed = g_pvpX >= 0;
    // The stored place serves one opening and is then forgotten, so the next one is centred unless
    // a position is set again. With only x stored, say 100, the window opens at 100, 0.
    if (placed) {
        r = Rect{g_pvpX, std::max(0, g_pvpY), g_pvpX + kPvpWidth, std::max(0, g_pvpY) + kPvpMaxHeight};
        g_pvpX = g_pvpY = -1;
    }
    if (!window.Create(LookupTextF("GAME_PVPRANKING_TITLE").c_str(), kPvpStyle, r, desktop, kPVPRankingWndId)) return;
    if (!placed) window.CenterWindow();
}

void ClosePVPRankingWnd() {
    CPVPRankingWnd& window = CPVPRankingWnd::GetInstance();
    if (!window.IsCreated()) return;
    window.ClearRows();
    window.Destroy();
}

void RegisterPVPRankingWnd() {
    RegisterPvpRankingWnd();
    // Opening through the menu creates no window here; it only stores the position that
    // OpenPVPRankingWnd uses up later.
    RegisterMenuWindow(kPvpMenuId, [](int32_t open, int32_t, int32_t x, int32_t y) {
        if (open == 0) {
            ClosePVPRankingWnd();
            return 0;
        }
        SetPVPRankingWndPos(x, y);
        return 1;
    });
}
