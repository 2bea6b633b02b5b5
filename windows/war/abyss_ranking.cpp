/*
 * Holds one page of the abyss ranking and shows it in a table window. The buttons ask for a page
 * through CAbyssRankingMng::RequestPage, which lets one request run at a time. An answer is stored
 * by calling SetPageInfo first, which empties the old page, and then AddEntry for each team.
 * Neither of these redraws anything, so CAbyssRankingWnd::Refresh has to follow before an open
 * window shows the new page. The window keeps no copy of the entries: labels and tooltips read the
 * manager directly.
 */
#include "windows/war/abyss_ranking.h"

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "session/ranking_requests.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/war/abyss_team.h"

using vanta::Rect;

namespace abyss_ranking {
namespace {

constexpr uint32_t kRankingStyle = 0x12C00000;
// Distance in pixels from one row's top to the next.
constexpr int32_t kRankingPitch = 22;
constexpr uint32_t kRankingValueColour = 0xFF86411F;
constexpr size_t kRankingTipChars = 255;

WindowPlacement& RankingPlace() {
    static WindowPlacement place("AbyssRankingWin", true);
    return place;
}

WindowParamId RankingLayout() { return WindowParamDoc::FindWindowId(u"UI_ABYSS_RANKING_WND"); }

Rect RankingPart(const char16_t* part, Rect fallback) { return AbyssLayoutPart(RankingLayout(), part, fallback); }

std::u16string RankingNumber(int64_t n) { return FillTextArguments(u"%d", {TextArgument::Number(n)}); }

// Turns a null text into an empty string, since a string cannot be built from a null pointer.
std::u16string RankingLabel(const vanta::CStatic& s) {
    const char16_t* t = s.GetText();
    return t != nullptr ? t : u"";
}

}  // namespace
}  // namespace abyss_ranking

using namespace abyss_ranking;

CAbyssRankingMng& CAbyssRankingMng::GetInstance() {
    static CAbyssRankingMng mng;
    return mng;
}

// Uses the real sender; the other overload takes the sender as an argument and holds all the
// logic.
bool CAbyssRankingMng::RequestPage(int32_t page) { return RequestPage(page, SendAbyssRankingRequest); }

// The page and the pending flag are set before sending, so an answer handled during the send
// itself would already find them. A negative result from send counts as failure and lifts the flag
// again, or later requests would all be refused. With an empty send function the request is simply
// marked as pending.
bool CAbyssRankingMng::RequestPage(int32_t page, const std::function<int32_t(int32_t)>& send) {
    if (requestPending) return false;
    requestedPage = page;
    requestPending = true;
    // A request that did not go out waits for no answer.
    if (send && send(page) < 0) {
        requestPending = false;
        return false;
    }
    return true;
}

// A negative page falls back on requestedPage, which is why RequestPage records it. This must run
// before AddEntry, because it clears the entries.
void CAbyssRankingMng::SetPageInfo(int32_t page) {
    currentPage = page >= 0 ? page : requestedPage;
    entries.clear();
    requestPending = false;
}

// An entry holds no rank of its own: Refresh derives the rank from its position, so entries must
// be added in ranking order.
void CAbyssRankingMng::AddEntry(const std::u16string& leaderName, const std::u16string& teamName, int32_t floor) {
    if (floor >= 1) entries.push_back({leaderName, teamName, floor});
}

CAbyssRankingWnd& CAbyssRankingWnd::Instance() {
    static CAbyssRankingWnd window;
    return window;
}

CAbyssRankingWnd::~CAbyssRankingWnd() {
    if (IsCreated()) DestroyCtrl();
}

int32_t CAbyssRankingWnd::OnCreate() {
    // Automatic focus stays suspended while the many child controls are created; the matching
    // resume comes before the first Refresh.
    vanta::SuspendAutoFocus();
    MakeAbyssButton(updateButton_, this, RankingPart(u"UPDATEBTN", Rect{340, 292, 396, 308}), kUpdateId,
                      {987, 990, 988, 989, 987});
    MakeAbyssButton(previousButton_, this, RankingPart(u"LEFTBTN", Rect{130, 292, 146, 308}), kPreviousId,
                      {937, 940, 938, 939, 937});
    MakeAbyssButton(nextButton_, this, RankingPart(u"RIGHTBTN", Rect{254, 292, 270, 308}), kNextId,
                      {942, 945, 943, 944, 942});
    static constexpr const char16_t* kHeaderParts[kColumns] = {u"SORTBTN_RANK", u"SORTBTN_LEADER", u"SORTBTN_TEAM",
                                                               u"SORTBTN_FLOOR"};
    static constexpr const char16_t* kCellParts[kColumns] = {u"STC_RANK", u"STC_LEADER", u"STC_TEAM", u"STC_FLOOR"};
    static constexpr Rect kCellFallbacks[kColumns] = {
        {12, 54, 56, 72}, {60, 54, 190, 72}, {194, 54, 334, 72}, {338, 54, 398, 72}};
    CdxTexFont* font1 = vanta::GetTexFont(1);
    vanta::CToolTip* tips = GetDesktop() != nullptr ? GetDesktop()->ToolTip() : nullptr;
    for (int32_t c = 0; c < kColumns; ++c) {
        const auto ci = static_cast<size_t>(c);
        // The layout places just the first row, and the others are moved down by the pitch. With
        // the fallback, row 3 of the leader column runs from 54 + 66 = 120 to 72 + 66 = 138.
        const Rect cell0 = RankingPart(kCellParts[ci], kCellFallbacks[ci]);
        CSortButton& header = headers_[ci];
        // Without a layout entry the header sits right above its column: a cell top of 54 puts it
        // between 32 and 50.
        header.CreateColumnHeader(this, RankingPart(kHeaderParts[ci], Rect{cell0.left, cell0.top - 22, cell0.right, cell0.top - 4}),
                                  kWindowId, LookupTextF("GAME_ABYSSRANKING_SORT_%d", c), font1);
        for (int32_t r = 0; r < kRows; ++r) {
            vanta::CStatic& cell = cells_[static_cast<size_t>(r)][ci];
            const Rect at{cell0.left, cell0.top + kRankingPitch * r, cell0.right, cell0.bottom + kRankingPitch * r};
            cell.Create(vanta::kStyleVisible, u"", at, this, 16);
            cell.SetFont(font1);
            cell.textColour = kRankingValueColour;
            cell.mode = 3;
            cell.SetMargins(4, 1);  // one line fits the cell's height
            cell.EnableWindow(0);
            // The leader column's tip is registered on the dialog with the cell's rectangle, and
            // its key is the row number. TipOf looks the name up by that key when the tip is
            // wanted, so a page change needs no new registration.
            if (c == 1 && tips != nullptr) tips->AddTool(this, nullptr, &at, r);
        }
    }
    pageLabel_.Create(vanta::kStyleVisible, u"", RankingPart(u"STC_PAGE", Rect{150, 292, 250, 308}), this, 16);
    pageLabel_.SetFont(font1);
    pageLabel_.textColour = kRankingValueColour;
    deepestLabel_.Create(vanta::kStyleVisible, u"", RankingPart(u"STC_MAX", Rect{12, 276, 398, 290}), this, 16);
    deepestLabel_.SetFont(vanta::GetTexFont(2));
    deepestLabel_.textColour = kRankingValueColour;
    vanta::LookupUiSpriteImage(1078, &line_);
    lineY_ = 0;
    // The line's height in the window comes from the layout, or is 268 when the layout has no
    // value.
    if (!GetWindowParamInt(&lineY_, RankingLayout(), u"LINE0/CODE[@KEY='py']")) lineY_ = 268;
    vanta::ResumeAutoFocus();
    Refresh();
    return CCtrlDialog::OnCreate();
}

// Rewrites each label from the manager's present state and does nothing while the window is
// closed, so it can follow any answer. OnCreate calls it once the controls exist.
void CAbyssRankingWnd::Refresh() {
    if (!IsCreated()) return;
    const CAbyssRankingMng& mng = CAbyssRankingMng::GetInstance();
    pageLabel_.SetText(FillTextArguments(LookupTextF("GAME_ABYSSRANKING_PAGE"),
                                         {TextArgument::Number(mng.currentPage + 1),
                                          TextArgument::Number(CAbyssRankingMng::kPageCount)})
                           .c_str());
    // Both branches point into a temporary string that lives until this statement ends. Keeping
    // the pointer in a variable for later use would leave it dangling.
    deepestLabel_.SetText(mng.deepestFloor >= 1 ? FillTextArguments(LookupTextF("GAME_ABYSSRANKING_MAX_FLOOR"),
                                                                     {TextArgument::Number(mng.deepestFloor)})
                                                        .c_str()
                                                  : LookupTextF("GAME_ABYSSRANKING_MAX_FLOOR_NO").c_str());
    for (int32_t r = 0; r < kRows; ++r) {
        std::array<vanta::CStatic, kColumns>& row = cells_[static_cast<size_t>(r)];
        // Page 2, row 0 gives 2 * 10 + 0 + 1 = 21. The rank is written on empty rows too, and the
        // 10 has to agree with kRows.
        row[0].SetText(RankingNumber(int64_t{mng.currentPage} * 10 + r + 1).c_str());
        if (static_cast<size_t>(r) < mng.entries.size()) {
            const AbyssRankingEntry& e = mng.entries[static_cast<size_t>(r)];
            row[1].SetText(e.leaderName.c_str());
            row[2].SetText(e.teamName.c_str());
            row[3].SetText(RankingNumber(e.floor).c_str());
        } else {
            // Starts at column 1 to leave the rank just written, and clears names left from a
            // fuller page.
            for (int32_t c = 1; c < kColumns; ++c) row[static_cast<size_t>(c)].SetText(u"");
        }
    }
}

// The buttons just send a request; the labels change when the answer is stored and Refresh runs.
// The result of RequestPage is ignored, so a click during a pending request does nothing. Paging
// wraps around: back from page 0 goes to 9, and on from 9 goes to 0.
int32_t CAbyssRankingWnd::OnCommand(int32_t id) {
    CAbyssRankingMng& mng = CAbyssRankingMng::GetInstance();
    switch (id) {
        case kUpdateId: mng.RequestPage(mng.currentPage); return 1;
        case kPreviousId: mng.RequestPage(mng.PreviousPage()); return 1;
        case kNextId: mng.RequestPage(mng.NextPage()); return 1;
        default: return 0;
    }
}

std::u16string CAbyssRankingWnd::TipOf(int32_t key) const {
    const std::vector<AbyssRankingEntry>& entries = CAbyssRankingMng::GetInstance().entries;
    // A row the present page does not fill has no tip, though its tool stays registered.
    if (key < 0 || static_cast<size_t>(key) >= entries.size()) return {};
    std::u16string name = entries[static_cast<size_t>(key)].leaderName;
    // Cuts the tip to 255 UTF-16 units.
    if (name.size() > kRankingTipChars) name.resize(kRankingTipChars);
    return name;
}

// The request receives a bare pointer, so the text is held in the member tip_ to outlive this
// call; a local string would be gone when the tip is drawn. An empty tip is left to the base
// class.
int32_t CAbyssRankingWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    tip_ = TipOf(key);
    if (tip_.empty() || request == nullptr) return CCtrlDialog::GetToolTip(key, request, extra);
    static_cast<vanta::ToolTipRequest*>(request)->text = tip_.c_str();
    return 1;
}

void CAbyssRankingWnd::OnClose() {
    RankingPlace().Remember(rect.left, rect.top);
    // OnCreate registers the tools anew at each opening, so the old ones are removed here. The
    // desktop and its tooltip control may both be absent.
    if (GetDesktop() != nullptr && GetDesktop()->ToolTip() != nullptr) GetDesktop()->ToolTip()->DelAllTools(this);
    CCtrlDialog::OnClose();
}

void CAbyssRankingWnd::Draw() {
    CCtrlDialog::Draw();
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(1)) {
        // Frames are drawn around all cells, filled or empty, so the grid keeps its shape on a
        // short page.
        for (const std::array<vanta::CStatic, kColumns>& row : cells_) {
            for (const vanta::CStatic& cell : row) vanta::DrawClientFrameImages(this, cell.rect, *frames, frameColour);
        }
        vanta::DrawClientFrameImages(this, pageLabel_.rect, *frames, frameColour);
    }
    if (line_.width > 0) {
        const Rect abs = GetAbsRect();
        vanta::DrawImageStretched(line_, abs.left + 1, abs.top + lineY_, abs.right - 1,
                                  abs.top + lineY_ + AbyssSeparatorHeight(line_), 1.0f, frameColour);
    }
}

// A row or column out of range throws from at(); a negative one becomes a huge index and throws as
// well.
std::u16string CAbyssRankingWnd::CellText(int32_t row, int32_t column) const {
    return RankingLabel(cells_.at(static_cast<size_t>(row)).at(static_cast<size_t>(column)));
}
std::u16string CAbyssRankingWnd::PageText() const { return RankingLabel(pageLabel_); }
std::u16string CAbyssRankingWnd::DeepestText() const { return RankingLabel(deepestLabel_); }

// Shows whatever page the manager holds and sends no request itself. A window that is already open
// is brought forward and refreshed instead of being created again.
void OpenAbyssRankingWnd() {
    CAbyssRankingWnd& window = CAbyssRankingWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        window.Refresh();
        return;
    }
    LayoutBox base = GetLayoutBox(RankingLayout(), u"BASE");
    // Size used when the layout gives the window no positive width or height.
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 410, 318};
    CreateAbyssDialog(window, RankingPlace(), base, LookupTextF("GAME_ABYSSRANKING_TITLE"), kRankingStyle,
                      CAbyssRankingWnd::kWindowId);
}

void CloseAbyssRankingWnd() {
    if (CAbyssRankingWnd::Instance().IsCreated()) CAbyssRankingWnd::Instance().Destroy();
}

bool IsAbyssRankingWndOpen() { return CAbyssRankingWnd::Instance().IsCreated(); }
