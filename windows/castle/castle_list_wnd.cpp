// The castle list window and its pages.
#include "windows/castle/castle_list_wnd.h"

#include <algorithm>

#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "game/castle_state.h"
#include "game/member_manager.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/image_button.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"

using vanta::Rect;

namespace {

// Shows the realm's castles one page at a time and lets the player visit one or enter the castle
// of their own ring. CastleListData holds the current page and allows one page request at a time;
// CCastleListWnd draws from it and holds no copy of the entries, only the number of rows it
// filled. Refresh copies the data into the controls, and clicks and tooltips then turn a control
// id back into a row and read the same entry. Data must therefore be followed by a Refresh.
// Closing the window empties the page and tells the server.
constexpr const char16_t* kCastleListLayout = u"UI_CASTLE_LIST_WND";
constexpr const char* kCastleListSection = "CastleListWin";
constexpr uint32_t kCastleListStyle = 0x12C00000u;
constexpr uint32_t kCastleListButtonStyle = 0x30000000u;
// Spaces the text cells only; the admission buttons and key images take their row steps from the
// layout, so a change here has to be matched there.
constexpr int32_t kCastleListRowStep = 22;
constexpr int32_t kCastleListKeyImage = 153;
constexpr int32_t kCastleListHeaderParts = 1431;  // the pieces without a sort mark
// The frame around a comment cell is drawn this many pixels wider than the cell itself, on the
// right side.
constexpr int32_t kCastleListCommentReach = 75;
constexpr uint32_t kCastleListCaptionColour = 0xFFC0C0C0;
constexpr uint32_t kCastleListWhite = 0xFFFFFFFF;
constexpr uint32_t kCastleListCentred = 0x20;

// Built on first use, and the one object through which opening, tracking, closing and resetting
// share the window's position.
WindowPlacement& ListPlace() {
    static WindowPlacement place(kCastleListSection);
    return place;
}

int32_t CastleListId() { return WindowParamDoc::FindWindowId(kCastleListLayout); }

Rect CastleListRect(const char16_t* name) {
    // Starts as zeros, so a box the lookup leaves unwritten becomes an empty rectangle and not
    // stray memory.
    Rect r{};
    GetLayoutRect(&r, CastleListId(), name);
    return r;
}

int32_t CastleListOffset(const char16_t* key) {
    // If the key gives no value the step stays 0, and every row's control lands on the first row's
    // place.
    int32_t step = 0;
    GetWindowParamInt(&step, CastleListId(), key);
    return step;
}

// Works on a copy and moves both edges, so the height is kept: top 40 and bottom 58 moved by 44
// become 84 and 102.
Rect CastleListDown(Rect r, int32_t dy) {
    r.top += dy;
    r.bottom += dy;
    return r;
}

void CastleListButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id,
                      const std::array<int32_t, 5>& images) {
    CreateImageButton(b, kCastleListButtonStyle, r, parent, id, images);
}

void CastleListStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, int32_t id, uint32_t align,
                      uint32_t colour) {
    s.Create(0, u"", r, parent, id);
    if (CdxTexFont* f = vanta::GetTexFont(1)) s.SetFont(f);
    s.mode = 3;  // one line, cut with the ellipsis
    s.SetMargins(2, 1);  // an 18-pixel row still holds a line
    s.textFormat = align;
    s.textColour = colour;
    s.ShowWindow(1);
}

// Needs a ring as well as a holding value other than 0 and 4: value 1 with ring 12 passes, while
// value 4, or any value without a ring, does not. Refresh uses the answer to enable the own-castle
// button.
bool OwnCastleEnterable() {
    const uint8_t holding = GetFCastleInfo().ringValue;
    return holding != 0 && holding != 4 && CRingMng::GetInstance().ringId > 0;
}

}  // namespace

// ---- the pages ----

CastleListData& CastleListData::Instance() {
    static CastleListData data;
    return data;
}

// Drops the old rows so that entries added next belong to this page alone. It leaves pending
// untouched, so that flag must be cleared separately before another page can be asked for.
void CastleListData::BeginPage(int32_t page, int32_t count) {
    currentPage = page;
    pageCount = count;
    entries.clear();
}

void CastleListData::SetOwnCastle(uint8_t holding, const std::u16string& name) {
    // Without a ring there is no own castle, so the arguments are ignored and an earlier name is
    // wiped.
    if (CRingMng::GetInstance().ringId == 0) {
        ownHolding = 0;
        ownCastleName.clear();
        return;
    }
    ownHolding = holding;
    ownCastleName = name;
}

// Returns false and sends nothing while an earlier request is pending, so quick clicks cannot
// queue up pages.
bool CastleListData::RequestPage(int32_t page) {
    if (pending) return false;
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
    // With no pages, PreviousPage gives -1 and this turns it into 0.
    page = std::clamp(page, 0, std::max(pageCount, 0));
    stamp = 0;
    SendCastleListEnter(0, page);
    pending = true;
    return true;
}

// Wraps at the end: of 5 pages, 3 leads to 4 and 4 leads to 0. With a count of 0 the answer is 0.
int32_t CastleListData::NextPage() const { return currentPage + 1 >= pageCount ? 0 : currentPage + 1; }

// Wraps at the start: of 5 pages, 0 leads to 4. With a count of 0 it gives -1, which RequestPage
// clamps.
int32_t CastleListData::PreviousPage() const { return currentPage - 1 < 0 ? pageCount - 1 : currentPage - 1; }

// ---- the window ----

CCastleListWnd& CCastleListWnd::Instance() {
    static CCastleListWnd window;
    return window;
}

int32_t CCastleListWnd::OnCreate() {
    // Automatic focus is held off while the children are created. The matching resume stands
    // before the base class call, so an early return added in between would leave it suspended.
    vanta::SuspendAutoFocus();
    vanta::SetStaticEllipsis(LookupTextF("%s", "FONT_3POINT_LEADER"));
    // The image order matches Refresh: the first three go to SetImages, then come the focus and
    // the disabled image. The row buttons below repeat their first image as the disabled one,
    // since they are hidden and not disabled.
    CastleListButton(ownAdmission_, this, CastleListRect(u"MYADMISSIONBTN"), kOwnAdmissionId,
                     {2636, 2637, 2639, 2638, 2640});
    CastleListButton(update_, this, CastleListRect(u"UPDATEBTN"), kUpdateId, {987, 990, 988, 989, 987});
    CastleListButton(previous_, this, CastleListRect(u"LEFTBTN"), kPreviousId, {937, 940, 938, 939, 937});
    CastleListButton(next_, this, CastleListRect(u"RIGHTBTN"), kNextId, {942, 945, 943, 944, 942});
    const Rect admission = CastleListRect(u"ADMISSIONBTN");
    const int32_t admissionStep = CastleListOffset(u"ADMISSIONBTN/CODE[@KEY='y_offset']");
    const Rect key = CastleListRect(u"KEYBTN_BASE");
    const int32_t keyStep = CastleListOffset(u"KEYBTN_BASE/CODE[@KEY='y_offset']");
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    for (int32_t r = 0; r < kRows; ++r) {
        const auto k = static_cast<size_t>(r);
        // The ids run on from kFirstAdmissionId, so that OnCommand can subtract it to get the row.
        CastleListButton(admissions_[k], this, CastleListDown(admission, admissionStep * r), kFirstAdmissionId + r,
                         {2636, 2637, 2639, 2638, 2636});
        const Rect at = CastleListDown(key, keyStep * r);
        keys_[k].Create(vanta::kStyleVisible, at, this, kWindowId);
        keys_[k].SetImage(kCastleListKeyImage);
        if (desktop != nullptr && desktop->ToolTip() != nullptr) {
            // This hint is the same for each row, so its text is given here once, unlike the name
            // and comment tips, which are asked for on demand.
            desktop->ToolTip()->AddTool(this, LookupTextF("%s", "GAME_CASTLELIST_NEED_ACCESS").c_str(), &at,
                                        kWindowId + 100 + r);
        }
    }
    const char16_t* headerBoxes[4] = {u"SORTBTN_NAME", u"SORTBTN_LV", u"SORTBTN_HOLDRING", u"SORTBTN_COMMENT"};
    const char* headerTexts[4] = {"GAME_CASTLELIST_SORTBTN_CASTLENAME", "GAME_CASTLELIST_SORTBTN_CASTLELV",
                                  "GAME_CASTLELIST_SORTBTN_RINGNAME", "GAME_CASTLELIST_SORTBTN_COMMENT"};
    for (size_t c = 0; c < 4; ++c) {
        CSortButton& h = headers_[c];
        h.Create(vanta::kStyleVisible, CastleListRect(headerBoxes[c]), this, kWindowId);
        if (CdxTexFont* f = vanta::GetTexFont(1)) h.SetFont(f);
        h.textColour = kCastleListWhite;
        h.SetText(LookupTextF("%s", headerTexts[c]).c_str());
        h.SetParts(kCastleListHeaderParts);
        h.EnableWindow(0);  // the list is not sorted by the player
    }
    const char16_t* columns[4] = {u"NAME_BASE", u"LV_BASE", u"HOLDRING_BASE", u"COMMENT_BASE"};
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < 4; ++c) {
            // Name and comment cells use their tooltip keys as ids; the level and ring columns
            // have no tip and share the window's id.
            const int32_t id = c == 0 ? kFirstNameTip + r : c == 3 ? kFirstCommentTip + r : kWindowId;
            CastleListStatic(Cell(r, c), this, CastleListDown(CastleListRect(columns[c]), kCastleListRowStep * r), id,
                             c == 3 ? 0 : kCastleListCentred, kTextColour);
        }
    }
    CastleListStatic(caption_, this, CastleListRect(u"CASTLESTC"), kWindowId, 4, kCastleListCaptionColour);
    caption_.SetText(LookupTextF("%s", "GAME_CASTLELIST_CASTLE_TXT").c_str());
    CastleListStatic(ownName_, this, CastleListRect(u"CASTLENAME"), kWindowId, 4, kCastleListCaptionColour);
    CastleListStatic(page_, this, CastleListRect(u"PAGESTC"), kWindowId, kCastleListCentred, kTextColour);
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    const int32_t result = CCtrlDialog::OnCreate();
    // Comes last because it writes to the controls made above. It also shows a page that arrived
    // before the window was opened.
    Refresh();
    return result;
}

void CCastleListWnd::RegisterToolTips() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || desktop->ToolTip() == nullptr) return;
    for (int32_t r = 0; r < kRows; ++r) {
        Rect comment = Cell(r, 3).rect, name = Cell(r, 0).rect;
        // The null text makes the tip ask GetToolTip when it is needed, so it follows the entry
        // now in that row.
        desktop->ToolTip()->AddTool(this, nullptr, &comment, kFirstCommentTip + r);
        desktop->ToolTip()->AddTool(this, nullptr, &name, kFirstNameTip + r);
    }
}

void CCastleListWnd::Refresh() {
    if (!IsCreated()) return;
    const CastleListData& data = CastleListData::Instance();
    // Pages count from 0 in the data and from 1 on screen, so page 0 of 5 reads as 1 and 5.
    page_.SetText(FillTextArguments(LookupTextF("%s", "GAME_CASTLELIST_PAGE"),
                                    {TextArgument::Number(data.currentPage + 1), TextArgument::Number(data.pageCount)})
                      .c_str());
    ownName_.SetText(data.ownCastleName.c_str());
    if (OwnCastleEnterable()) {
        ownAdmission_.SetImages(2636, 2637, 2639);
        ownAdmission_.SetFocusAndDisabledImages(2638, 2640);
        ownAdmission_.EnableWindow(1);
    } else {
        ownAdmission_.SetImages(2640, 2640, 2640);
        ownAdmission_.SetFocusAndDisabledImages(2640, 2640);
        ownAdmission_.EnableWindow(0);
    }
    filled_ = 0;
    for (const CastleListEntry& e : data.entries) {
        // Stops at the first empty name instead of skipping it, which keeps row r equal to entry
        // r; OnCommand and GetToolTip index the entries on that basis. With the names A, empty, C,
        // only A is shown and filled_ is 1.
        if (filled_ >= kRows || e.castleName.empty()) break;
        const int32_t r = filled_++;
        Cell(r, 0).SetText(e.castleName.c_str());
        // Only the low byte counts: a stored 0x105 is shown as 5. The access flag below is cut the
        // same way.
        Cell(r, 1).SetText(FillTextArguments(u"%d", {TextArgument::Number(e.level & 0xFFu)}).c_str());
        Cell(r, 2).SetText(e.ringName.c_str());
        Cell(r, 3).SetText(e.comment.c_str());
        Admission(r).ShowWindow(1);
        Key(r).ShowWindow((e.accessFlag & 0xFFu) != 0 ? 1 : 0);
    }
    // Rows left over from a longer page are blanked, and their buttons and keys hidden.
    for (int32_t r = filled_; r < kRows; ++r) {
        for (int32_t c = 0; c < 4; ++c) Cell(r, c).SetText(u"");
        Admission(r).ShowWindow(0);
        Key(r).ShowWindow(0);
    }
    RegisterToolTips();
}

int32_t CCastleListWnd::OnCommand(int32_t id) {
    CastleListData& data = CastleListData::Instance();
    if (id == kOwnAdmissionId) {
        SendCastleListRefresh();
    } else if (id == kNextId) {
        data.RequestPage(data.NextPage());
    } else if (id == kPreviousId) {
        data.RequestPage(data.PreviousPage());
    } else if (id == kUpdateId) {
        data.RequestPage(data.currentPage);
    } else if (id >= kFirstAdmissionId && id < kFirstAdmissionId + kRows) {
        const int32_t r = id - kFirstAdmissionId;
        // Rows from filled_ on have no shown entry, so the click is swallowed before the index is
        // used.
        if (r >= filled_) return 1;
        const CastleListEntry& e = data.entries[static_cast<size_t>(r)];
        // A restricted castle is open only to its own ring. With the flag set and ring 12 on the
        // entry, a player of ring 12 visits and one of ring 7 gets the message; with the flag at 0
        // both visit.
        if ((e.accessFlag & 0xFFu) != 0 && static_cast<int32_t>(e.ringId) != CRingMng::GetInstance().ringId) {
            ShowMsgBox(nullptr, LookupTextF("%s", "GAME_CASTLELIST_NOTACCESS_ERR").c_str(), true, kMsgBoxOk, 0, 0, 0,
                       nullptr, 1);
            return 1;
        }
        SendCastleListVisit(static_cast<int32_t>(e.ringId));
    } else {
        return CCtrlDialog::OnCommand(id);
    }
    return 1;
}

int32_t CCastleListWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    const bool comment = key >= kFirstCommentTip && key < kFirstCommentTip + kRows;
    const bool name = key >= kFirstNameTip && key < kFirstNameTip + kRows;
    if (!comment && !name) return CCtrlDialog::GetToolTip(key, request, extra);
    const int32_t r = key - (comment ? kFirstCommentTip : kFirstNameTip);
    if (request == nullptr || r >= filled_) return 0;
    const CastleListEntry& e = CastleListData::Instance().entries[static_cast<size_t>(r)];
    // The request receives a bare pointer, so the text has to outlive this call. It holds good
    // until the next tip on this thread overwrites it.
    thread_local std::u16string text;
    text = comment ? e.comment : e.castleName;
    if (text.empty()) return 0;
    static_cast<vanta::ToolTipRequest*>(request)->text = text.c_str();
    return 1;
}

void CCastleListWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    vanta::FrameImageSet* set = vanta::GetFrameImageSet(1);
    if (set == nullptr) return;
    const Rect abs = GetAbsRect();
    const auto frame = [&](Rect r, int32_t reach) {
        // Cell rectangles are relative to the window, so its absolute corner is added to each
        // edge.
        vanta::DrawFrameImages(this, abs.left + r.left, abs.top + r.top, abs.left + r.right + reach, abs.top + r.bottom,
                               *set, frameColour, false, 0);
    };
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < 4; ++c) frame(Cell(r, c).rect, c == 3 ? kCastleListCommentReach : 0);
    }
    frame(page_.rect, 0);
}

void CCastleListWnd::OnClose() {
    // The position is stored before the base class closes the window.
    ListPlace().Remember(rect.left, rect.top);
    CastleListData& data = CastleListData::Instance();
    data.entries.clear();
    data.pageCount = 0;
    data.currentPage = 0;
    // An answer may still be on its way; if the flag stayed set, RequestPage would refuse each
    // call after the window is opened again.
    data.pending = false;
    data.stamp = 0;
    SendCastleListClose();
    CCtrlDialog::OnClose();
}

// ---- openers ----

void OpenCastleListWnd() {
    CCastleListWnd& w = CCastleListWnd::Instance();
    // A second open reuses the living window: it is refilled and brought forward, and its position
    // stays.
    if (w.IsCreated()) {
        w.Refresh();
        w.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    const LayoutBox base = GetLayoutBox(CastleListId(), u"BASE");
    if (w.Create(LookupTextF("%s", "GAME_CASTLELIST_TITLE").c_str(), kCastleListStyle, ListPlace().OpenRect(base),
                 desktop, CCastleListWnd::kWindowId)) {
        // Tracking starts only after a successful Create, so a failed one leaves the placement
        // without a window.
        ListPlace().Track(&w);
    }
}

void CloseCastleListWnd() {
    CCastleListWnd& w = CCastleListWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsCastleListWndOpen() { return CCastleListWnd::Instance().IsCreated(); }

void RefreshCastleListWnd() {
    if (!IsCastleListWndOpen()) return;
    const FCastleInfo& info = GetFCastleInfo();
    // Has to come before Refresh, which takes the own castle's name from this data. The ring test
    // inside also clears the name after the player has left the ring.
    CastleListData::Instance().SetOwnCastle(info.ringValue, info.castleName);
    CCastleListWnd::Instance().Refresh();
}

void ResetCastleListPlace() { ListPlace().Forget(); }

void RegisterCastleListWindow() {
    RegisterWindowAction("RefreshCastleListWnd", RefreshCastleListWnd);
    GameWindowEntry entry;
    entry.name = "CCastleListWnd";
    entry.close = CloseCastleListWnd;
    entry.isOpen = IsCastleListWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = window_order::kItemDetail + 9;
    RegisterGameWindow(std::move(entry));
}
