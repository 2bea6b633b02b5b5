/*
 * Lists the abyss teams page by page and lets the player join, leave or inspect one.
 * CAbyssTeamListMng holds the page: RequestPage asks for it, SetPageInfo starts the new page and
 * ends the request, and AddTeam fills it. Refresh then has AbyssTeamRowOf work out what each row
 * shows and copies the result to the controls, so a changed page needs a Refresh to appear. Clicks
 * come back through OnCommand, which turns a control id into a row and the row into a team. The
 * last functions are helpers that the mission and ranking windows use too.
 */
#include "windows/war/abyss_team.h"

#include <algorithm>
#include <utility>

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "game/member_manager.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/social/recruit_set_wnd.h"
#include "windows/war/abyss_team_boxes.h"

using vanta::Rect;

namespace abyss_team_list {
namespace {

constexpr uint32_t kTeamListStyle = 0x12C00000;
constexpr int32_t kTeamCellPitch = 22;
// Widest leader name in pixels before TeamLeaderCut shortens it.
constexpr int32_t kTeamLeaderWidth = 110;
constexpr int32_t kTeamNameLimit = 30;
// This number and the tag below go with each leave question. RegisterAbyssWindows repeats both as
// plain numbers, so a change must be made there as well.
constexpr int32_t kLeaveTaskId = 9;
constexpr uint32_t kLeaveTaskTag = 0x50454C44;  // "PELD"
constexpr uint32_t kTeamValueColour = 0xFF86411F;
constexpr uint32_t kTeamRestartColour = 0xFF0099FF;
constexpr int32_t kRecruitChatRoomType = 5;

WindowPlacement& ListPlace() {
    static WindowPlacement place("AbyssTeamListWin", true);
    return place;
}

WindowParamId TeamListLayout() { return WindowParamDoc::FindWindowId(u"UI_ABYSS_TEAM_LIST_WND"); }

Rect TeamListPart(const char16_t* part, Rect fallback) { return AbyssLayoutPart(TeamListLayout(), part, fallback); }

// Returns the fallback when the layout has no number at that path.
int32_t TeamListInt(const char16_t* path, int32_t fallback) {
    int32_t value = 0;
    return GetWindowParamInt(&value, TeamListLayout(), path) ? value : fallback;
}

Rect TeamRowMoved(Rect r, int32_t dy) { return Rect{r.left, r.top + dy, r.right, r.bottom + dy}; }

// The order is the one MakeAbyssButton expects: three for SetImages, then focus and disabled.
constexpr std::array<int32_t, 5> kJoinImages = {3184, 3187, 3185, 3186, 3188};
// The first number must differ from the one in kJoinImages, because LeaveImages tells the two sets
// apart by it.
constexpr std::array<int32_t, 5> kLeaveImages = {3189, 3192, 3190, 3191, 3193};

// The flag exists separates "no character" from a real id, since the -1 returned then is also the
// value that stands for "no team" in myTeamId.
int32_t OwnCharaId(bool* exists) {
    CCharaMngForCli* charas = CCharaMngForCli::Get();
    const CMyPlayerChara* me = charas != nullptr ? charas->GetMyPlayerChara() : nullptr;
    *exists = me != nullptr;
    return me != nullptr ? static_cast<int32_t>(me->GetCharaId()) : -1;
}

// Measures the name in the list's font and keeps as many characters as fit in the width. A name
// that fits is returned whole, as it is when there is no font or the count is negative or not
// below the name's length.
std::u16string TeamLeaderCut(const std::u16string& name) {
    CdxTexFont* font = vanta::GetTexFont(1);
    if (font == nullptr || font->GetTextExtent(name.c_str()).cx <= kTeamLeaderWidth) return name;
    const int32_t fitting = font->CountFittingChars(name.c_str(), kTeamLeaderWidth);
    return fitting >= 0 && static_cast<size_t>(fitting) < name.size() ? name.substr(0, static_cast<size_t>(fitting))
                                                                        : name;
}

}  // namespace
}  // namespace abyss_team_list

using namespace abyss_team_list;

// ---- the manager ----

CAbyssTeamListMng& CAbyssTeamListMng::Instance() {
    static CAbyssTeamListMng mng;
    return mng;
}

// The saved recruit texts are left alone, but with chatRoom false OpenRecruitFromSavedTexts no
// longer uses them.
void CAbyssTeamListMng::Reset() {
    teams.clear();
    pageCount = currentPage = requestedPage = logPoint = spare = 0;
    requestPending = false;
    chatRoom = false;
    // -1 means the player is in no team; the row buttons and the register button depend on it.
    myTeamId = -1;
}

bool CAbyssTeamListMng::RequestPage(int32_t page) { return RequestPage(page, SendAbyssTeamListPage); }

// Allows one request at a time. A negative page is recorded as the current one, while send still
// receives the negative number. The pending flag goes up before the send and comes down again if
// the send fails; otherwise it stays until SetPageInfo or Reset.
bool CAbyssTeamListMng::RequestPage(int32_t page, const std::function<int32_t(int32_t)>& send) {
    if (requestPending) return false;
    requestPending = true;
    requestedPage = page >= 0 ? page : currentPage;
    // A request that did not go out waits for no answer.
    if (send && send(page) < 0) {
        requestPending = false;
        return false;
    }
    return true;
}

// Wraps from the first page to the last. While pageCount is 0 this gives -1, which RequestPage
// records as the current page.
int32_t CAbyssTeamListMng::PreviousPage() const { return currentPage - 1 >= 0 ? currentPage - 1 : pageCount - 1; }

// Wraps from the last page to 0, and also gives 0 while no page count is known.
int32_t CAbyssTeamListMng::NextPage() const { return currentPage + 1 >= pageCount ? 0 : currentPage + 1; }

// A negative count keeps the known page count, and a negative page means the one last requested.
// Call this before AddTeam, since it drops the teams of the old page.
void CAbyssTeamListMng::SetPageInfo(int32_t count, int32_t page) {
    if (count >= 0) pageCount = count;
    currentPage = page >= 0 ? page : requestedPage;
    teams.clear();
    requestPending = false;
}

void CAbyssTeamListMng::AddTeam(const AbyssTeamInfo& info) { teams.push_back(info); }

// Gives null for a row without a team. The pointer leads into the teams vector, so it must not be
// kept across AddTeam, SetPageInfo or Reset.
const AbyssTeamInfo* CAbyssTeamListMng::GetTeam(int32_t row) const {
    return row >= 0 && static_cast<size_t>(row) < teams.size() ? &teams[static_cast<size_t>(row)] : nullptr;
}

// Works once for each time chatRoom is set: the flag is cleared after the texts are handed over,
// so a second call does nothing.
void CAbyssTeamListMng::OpenRecruitFromSavedTexts() {
    if (!chatRoom) return;
    CRecruitSetWnd::SelectChatroomType(kRecruitChatRoomType);
    CRecruitSetWnd::Fill(savedName, savedComment, savedPassword);
    chatRoom = false;
}

void ResetAbyssTeamList() { CAbyssTeamListMng::Instance().Reset(); }

// Writes zeros for the team and then for each entry, using the entry's head as the member key. The
// registry runs it at logout and also as a close action of its own.
void ResetAbyssTeamMemberStates() {
    CAbyssTeamMng& team = CAbyssTeamMng::GetInstance();
    team.SetTeamValues(0, 0, 0);
    for (const MemberEntry& e : team.Entries()) team.SetMemberValues(static_cast<int8_t>(e.head), 0, 0, 0, 0);
}

// Works out everything one row shows without touching a control, so the display rules can be
// followed apart from the window. An empty leaderCut keeps the full leader name. A row without a
// team, or one beyond the visible rows, returns the untouched default view.
AbyssTeamRowView AbyssTeamRowOf(const CAbyssTeamListMng& list, int32_t row,
                                const std::function<std::u16string(const std::u16string&)>& leaderCut) {
    AbyssTeamRowView v;
    const AbyssTeamInfo* team = list.GetTeam(row);
    if (team == nullptr || row >= CAbyssTeamListMng::kRows) return v;
    v.filled = true;
    v.team = team->teamName;
    v.leader = FillTextArguments(LookupTextF("GAME_ABYSSTEAMLIST_NAME"),
                                 {TextArgument::Text((leaderCut ? leaderCut(team->leaderName) : team->leaderName).c_str()),
                                  TextArgument::Number(team->nameNumber), TextArgument::Number(kTeamNameLimit)});
    v.floorColour = kTeamValueColour;
    // State 1 is the one case that also changes the floor's colour.
    switch (team->floorState) {
        case 0: v.floor = FillTextArguments(LookupTextF("GAME_ABYSSTEAMLIST_FLOOR_NO"), {TextArgument::Number(team->floor)}); break;
        case 1:
            v.floor = FillTextArguments(LookupTextF("GAME_ABYSSTEAMLIST_FLOOR_RESTART"), {TextArgument::Number(team->floor)});
            v.floorColour = kTeamRestartColour;
            break;
        case 2: v.floor = FillTextArguments(LookupTextF("GAME_ABYSSTEAMLIST_FLOOR_IN"), {TextArgument::Number(team->floor)}); break;
        default:
            // A state of its own has no text: the floor alone.
            v.floor = FillTextArguments(u"%d", {TextArgument::Number(team->floor)});
            break;
    }
    v.detail = LookupTextF("GAME_ABYSSTEAMLIST_DETAIL");
    v.comment = team->comment;
    // There are three cases. Without a team, each filled row offers an enabled join button. In
    // team 12, the row of team 12 gets the leave pictures and is enabled. The row of any other
    // team, say 15, sets neither flag, so the player cannot ask to join a second team from there.
    if (list.myTeamId == -1) {
        v.buttonEnabled = true;
    } else if (list.myTeamId == team->teamId) {
        v.leaveImages = true;
        v.buttonEnabled = true;
    }
    v.keyShown = team->passwordFlag != 0;
    return v;
}

// ---- the window ----

CAbyssTeamListWnd& CAbyssTeamListWnd::Instance() {
    static CAbyssTeamListWnd window;
    return window;
}

CAbyssTeamListWnd::~CAbyssTeamListWnd() {
    if (IsCreated()) DestroyCtrl();
}

// Build must come before Refresh, which writes to the controls it creates. Focus handling is
// suspended for Build alone.
int32_t CAbyssTeamListWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    Build();
    vanta::ResumeAutoFocus();
    Refresh();
    return CCtrlDialog::OnCreate();
}

void CAbyssTeamListWnd::Build() {
    const CAbyssTeamListMng& list = CAbyssTeamListMng::Instance();
    MakeAbyssButton(registerButton_, this, TeamListPart(u"REGBTN", Rect{12, 388, 68, 404}), kRegisterId,
                   {3179, 3182, 3180, 3181, 3183});
    // A team can be registered only by a player who is in no team by either measure: no listed
    // team id and no members in the team manager. EnableAbyssTeamRegisterButton changes this later
    // while the window is open.
    EnableRegister(list.myTeamId < 0 && CAbyssTeamMng::GetInstance().Count() == 0);
    MakeAbyssButton(updateButton_, this, TeamListPart(u"UPDATEBTN", Rect{580, 388, 636, 404}), kUpdateId,
                   {987, 990, 988, 989, 987});
    MakeAbyssButton(previousButton_, this, TeamListPart(u"LEFTBTN", Rect{250, 388, 266, 404}), kPreviousId,
                   {937, 940, 938, 939, 937});
    MakeAbyssButton(nextButton_, this, TeamListPart(u"RIGHTBTN", Rect{390, 388, 406, 404}), kNextId,
                   {942, 945, 943, 944, 942});
    const Rect joinBase = TeamListPart(u"IOBTN_BASE", Rect{600, 50, 640, 66});
    const Rect keyBase = TeamListPart(u"KEYBTN_BASE", Rect{12, 50, 28, 66});
    const Rect detailBase = TeamListPart(u"BTN_DETAIL", Rect{418, 52, 432, 66});
    // The layout gives each kind of row control its own first place and its own step down. With
    // the fallbacks, row 3 of the join buttons starts at 50 + 3 * 22 = 116.
    const int32_t joinStep = TeamListInt(u"IOBTN_BASE/CODE[@KEY='y_offset']", kTeamCellPitch);
    const int32_t keyStep = TeamListInt(u"KEYBTN_BASE/CODE[@KEY='y_offset']", kTeamCellPitch);
    const int32_t detailStep = TeamListInt(u"BTN_DETAIL/CODE[@KEY='y_offset']", kTeamCellPitch);
    vanta::CToolTip* tips = GetDesktop() != nullptr ? GetDesktop()->ToolTip() : nullptr;
    for (int32_t r = 0; r < kRows; ++r) {
        const auto i = static_cast<size_t>(r);
        // The id carries the row: OnCommand subtracts kJoinFirstId to get it back. The detail
        // buttons below work the same way with kDetailFirstId.
        MakeAbyssButton(joinButtons_[i], this, TeamRowMoved(joinBase, joinStep * r), kJoinFirstId + r, kJoinImages);
        keyPictures_[i].Create(vanta::kStyleVisible, TeamRowMoved(keyBase, keyStep * r), this, kWindowId);
        keyPictures_[i].SetImage(153);
        if (tips != nullptr) {
            // The key's tip is registered on the picture itself, not on the dialog, so the picture
            // is enabled here, and OnClose has to remove its tools separately.
            keyPictures_[i].EnableWindow(1);
            tips->AddTool(&keyPictures_[i], LookupTextF("GAME_ABYSSTEAMLIST_NEED_PSW").c_str(), nullptr, 0);
        }
        MakeAbyssButton(detailButtons_[i], this, TeamRowMoved(detailBase, detailStep * r), kDetailFirstId + r,
                       {979, 981, 980, 982, -1});
    }
    static constexpr const char16_t* kHeaderParts[kColumns] = {u"SORTBTN_TEAM", u"SORTBTN_NAME", u"SORTBTN_FLOOR",
                                                               u"SORTBTN_DETAIL", u"SORTBTN_COMMENT"};
    static constexpr const char16_t* kCellParts[kColumns] = {u"STC_TEAM", u"STC_NAME", u"STC_FLOOR", u"STC_DETAIL",
                                                             u"STC_COMMENT"};
    static constexpr Rect kCellFallbacks[kColumns] = {{30, 50, 150, 68}, {154, 50, 280, 68}, {284, 50, 364, 68},
                                                      {368, 50, 436, 68}, {440, 50, 596, 68}};
    vanta::SetStaticEllipsis(LookupTextF("FONT_3POINT_LEADER"));
    CdxTexFont* font1 = vanta::GetTexFont(1);
    for (int32_t c = 0; c < kColumns; ++c) {
        const auto ci = static_cast<size_t>(c);
        const Rect cell0 = TeamListPart(kCellParts[ci], kCellFallbacks[ci]);
        CSortButton& header = headers_[ci];
        // A header without a layout entry goes right above its column: a cell top of 50 puts it
        // between 28 and 46.
        const Rect headerFallback{cell0.left, cell0.top - 22, cell0.right, cell0.top - 4};
        header.CreateColumnHeader(this, TeamListPart(kHeaderParts[ci], headerFallback), kWindowId,
                                  LookupTextF("GAME_ABYSSTEAMLIST_SORT_%d", c), font1);
        for (int32_t r = 0; r < kRows; ++r) {
            vanta::CStatic& cell = cells_[static_cast<size_t>(r)][ci];
            // The id doubles as the tooltip key: 0 and up for team names, 15 and up for leaders,
            // 30 and up for comments. TipOf decodes it with kRows, so the two agree only while
            // kRows is 15. Columns without a tip get the window's id.
            const int32_t id = c == 0 ? r : c == 1 ? 15 + r : c == 4 ? 30 + r : kWindowId;
            cell.Create(vanta::kStyleVisible, u"", TeamRowMoved(cell0, kTeamCellPitch * r), this, id);
            cell.SetFont(font1);
            cell.textFormat = c == 1 || c == 3 ? 0 : 0x20;
            cell.textColour = kTeamValueColour;
            if (c == 4) {
                cell.mode = 3;
                cell.SetMargins(4, 1);  // one line fits the cell's height
            }
            // The cells just display text; their tips belong to the dialog and are found by
            // rectangle, as AddCellToolTips sets up.
            cell.EnableWindow(0);
        }
    }
    pageLabel_.Create(vanta::kStyleVisible, u"", TeamListPart(u"PAGESTC", Rect{274, 388, 382, 404}), this, 16);
    pageLabel_.SetFont(font1);
    pageLabel_.textColour = kTeamValueColour;
}

// Does nothing until the button exists, so the call is harmless before Build has made it.
void CAbyssTeamListWnd::EnableRegister(bool enable) {
    if (registerButton_.IsCreated()) registerButton_.EnableWindow(enable ? 1 : 0);
}

// Copies one AbyssTeamRowView to the controls of each row. Empty rows are written as well, which
// wipes the text a fuller page left behind.
void CAbyssTeamListWnd::Refresh() {
    if (!IsCreated()) return;
    const CAbyssTeamListMng& list = CAbyssTeamListMng::Instance();
    pageLabel_.SetText(FillTextArguments(LookupTextF("GAME_ABYSSTEAMLIST_PAGE"),
                                         {TextArgument::Number(list.currentPage + 1), TextArgument::Number(list.pageCount)})
                           .c_str());
    for (int32_t r = 0; r < kRows; ++r) {
        const auto i = static_cast<size_t>(r);
        const AbyssTeamRowView v = AbyssTeamRowOf(list, r, TeamLeaderCut);
        std::array<vanta::CStatic, kColumns>& row = cells_[i];
        row[0].SetText(v.team.c_str());
        row[1].SetText(v.leader.c_str());
        row[2].SetText(v.floor.c_str());
        // An empty row goes back to the normal colour, so the restart colour of an earlier page
        // does not linger.
        row[2].textColour = v.filled ? v.floorColour : kTeamValueColour;
        row[3].SetText(v.detail.c_str());
        row[4].SetText(v.comment.c_str());
        joinButtons_[i].ShowWindow(v.filled ? 1 : 0);
        detailButtons_[i].ShowWindow(v.filled ? 1 : 0);
        keyPictures_[i].ShowWindow(v.keyShown ? 1 : 0);
        // The buttons of an empty row are already hidden, so their pictures can wait until a team
        // fills the row again.
        if (!v.filled) continue;
        const std::array<int32_t, 5>& images = v.leaveImages ? kLeaveImages : kJoinImages;
        joinButtons_[i].SetImages(images[0], images[1], images[2]);
        joinButtons_[i].SetFocusAndDisabledImages(images[3], images[4]);
        joinButtons_[i].EnableWindow(v.buttonEnabled ? 1 : 0);
        // Comes after the new pictures and the enabled state are set, so that what is shown
        // reflects both.
        joinButtons_[i].RefreshImage();
    }
    AddCellToolTips();
}

void CAbyssTeamListWnd::AddCellToolTips() {
    vanta::CToolTip* tips = GetDesktop() != nullptr ? GetDesktop()->ToolTip() : nullptr;
    if (tips == nullptr) return;
    for (int32_t r = 0; r < kRows; ++r) {
        // These are the columns whose ids TipOf can decode; the floor and detail cells have no
        // tip.
        for (int32_t c : {0, 1, 4}) {
            const vanta::CStatic& cell = cells_[static_cast<size_t>(r)][static_cast<size_t>(c)];
            tips->AddTool(this, nullptr, &cell.rect, cell.id);
        }
    }
}

// Undoes the id scheme of the cells: the remainder gives the row and the band gives the column.
// With 15 rows, key 18 is row 3 in the second band, hence that team's leader name, uncut.
std::u16string CAbyssTeamListWnd::TipOf(int32_t key) const {
    const AbyssTeamInfo* team = CAbyssTeamListMng::Instance().GetTeam(key % kRows);
    // The test for negative keys is needed besides the null test: -15 % 15 is 0, which would find
    // the team in row 0.
    if (key < 0 || key >= 3 * kRows || team == nullptr) return {};
    return key < kRows ? team->teamName : key < 2 * kRows ? team->leaderName : team->comment;
}

// The request keeps a pointer to the text, so the string lives in tip_ and not in a local
// variable. Without a tip, the base class answers.
int32_t CAbyssTeamListWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    tip_ = TipOf(key);
    if (tip_.empty() || request == nullptr) return CCtrlDialog::GetToolTip(key, request, extra);
    static_cast<vanta::ToolTipRequest*>(request)->text = tip_.c_str();
    return 1;
}

int32_t CAbyssTeamListWnd::OnCommand(int32_t id) {
    CAbyssTeamListMng& list = CAbyssTeamListMng::Instance();
    switch (id) {
        // No check is made here; the button's enabled state is what holds back a player who
        // already has a team.
        case kRegisterId: SendAbyssTeamList(); return 1;
        case kUpdateId: list.RequestPage(list.currentPage); return 1;
        case kPreviousId: list.RequestPage(list.PreviousPage()); return 1;
        case kNextId: list.RequestPage(list.NextPage()); return 1;
        default: break;
    }
    if (id >= kJoinFirstId && id < kJoinFirstId + kRows) {
        const AbyssTeamInfo* team = list.GetTeam(id - kJoinFirstId);
        // A row with no team on the present page answers 0, meaning not handled.
        if (team == nullptr) return 0;
        // For a player in a team the button means leave, whichever row it belongs to; Refresh
        // keeps it enabled on the own team's row alone. The box only asks, and its answer comes
        // back under kLeaveAnswer.
        if (list.myTeamId >= 0) {
            bool exists = false;
            // A team whose id equals the player's character id is the player's own to lead, which
            // selects the leader's wording. The call must stay left of &&, because it fills exists
            // before that is read.
            const bool leader = OwnCharaId(&exists) == list.myTeamId && exists;
            ShowAbyssTeamLeaveMsgBox(LookupTextF("GAME_CONFIRM").c_str(),
                                     LookupTextF(leader ? "GAME_ABYSSTEAM_LEAVE_LEADER" : "GAME_ABYSSTEAM_LEAVE").c_str(),
                                     false, kMsgBoxOkCancel, 0, kLeaveTaskId, kLeaveTaskTag, nullptr, kLeaveAnswer);
        } else if (team->passwordFlag != 0) {
            // Nothing is sent yet: the password window receives the team id, so a change of page
            // meanwhile does not alter which team is meant.
            OpenAbyssTeamPwdInputWnd(team->teamId);
        } else {
            SendAbyssTeamJoin(team->teamId, nullptr, 0);
        }
        return 1;
    }
    if (id >= kDetailFirstId && id < kDetailFirstId + kRows) {
        if (list.GetTeam(id - kDetailFirstId) == nullptr) return 0;
        // Passes the row, not the team id, unlike the password window above.
        OpenAbyssTeamDetailWnd(id - kDetailFirstId);
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

// Saves the position first, then removes the tips of the dialog and those of each key picture,
// which were registered under their own owners. The server is told that the list is closed before
// the base class finishes.
void CAbyssTeamListWnd::OnClose() {
    ListPlace().Remember(rect.left, rect.top);
    if (GetDesktop() != nullptr && GetDesktop()->ToolTip() != nullptr) {
        GetDesktop()->ToolTip()->DelAllTools(this);
        for (vanta::CPicBox& key : keyPictures_) GetDesktop()->ToolTip()->DelAllTools(&key);
    }
    SendAbyssTeamListClose();
    CCtrlDialog::OnClose();
}

void CAbyssTeamListWnd::Draw() {
    CCtrlDialog::Draw();
    vanta::FrameImageSet* frames = vanta::GetFrameImageSet(1);
    // Without the frame pictures there is nothing more to draw than the base class did.
    if (frames == nullptr) return;
    for (const std::array<vanta::CStatic, kColumns>& row : cells_) {
        for (const vanta::CStatic& cell : row) vanta::DrawClientFrameImages(this, cell.rect, *frames, frameColour);
    }
    vanta::DrawClientFrameImages(this, pageLabel_.rect, *frames, frameColour);
}

std::u16string CAbyssTeamListWnd::PageText() const {
    const char16_t* t = pageLabel_.GetText();
    return t != nullptr ? t : u"";
}

// An index out of range throws from at(), and a cell without text gives an empty string. The other
// row queries below check their index the same way.
std::u16string CAbyssTeamListWnd::CellText(int32_t row, int32_t column) const {
    const char16_t* t = cells_.at(static_cast<size_t>(row)).at(static_cast<size_t>(column)).GetText();
    return t != nullptr ? t : u"";
}

uint32_t CAbyssTeamListWnd::CellColour(int32_t row, int32_t column) const {
    return cells_.at(static_cast<size_t>(row)).at(static_cast<size_t>(column)).textColour;
}

bool CAbyssTeamListWnd::JoinShown(int32_t row) const { return joinButtons_.at(static_cast<size_t>(row)).IsVisible(); }
bool CAbyssTeamListWnd::JoinEnabled(int32_t row) const { return joinButtons_.at(static_cast<size_t>(row)).IsEnabled(); }
// Recognises the leave state from the button's normal picture, so it reports what the last Refresh
// set and not what the manager holds now.
bool CAbyssTeamListWnd::LeaveImages(int32_t row) const {
    return joinButtons_.at(static_cast<size_t>(row)).normalImage == kLeaveImages[0];
}
bool CAbyssTeamListWnd::KeyShown(int32_t row) const { return keyPictures_.at(static_cast<size_t>(row)).IsVisible(); }
bool CAbyssTeamListWnd::DetailShown(int32_t row) const {
    return detailButtons_.at(static_cast<size_t>(row)).IsVisible();
}

// ---- openers ----

void OpenAbyssTeamListWnd() {
    CAbyssTeamListWnd& window = CAbyssTeamListWnd::Instance();
    // An open window is brought forward and refreshed with the teams already held. Neither path
    // asks for a page.
    if (window.IsCreated()) {
        window.Activate();
        window.Refresh();
        return;
    }
    LayoutBox base = GetLayoutBox(TeamListLayout(), u"BASE");
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 656, 416};
    CreateAbyssDialog(window, ListPlace(), base, LookupTextF("GAME_ABYSSTEAMLIST_TITLE"), kTeamListStyle,
                      CAbyssTeamListWnd::kWindowId);
}

// Shared by the list, ranking and mission windows. The remembered place supplies the opening
// rectangle, and a window without one is centred after creation. Tracking starts only once
// creation has succeeded, and false means that nothing was opened.
bool CreateAbyssDialog(CCtrlDialog& window, WindowPlacement& place, const LayoutBox& base, const std::u16string& title,
                       uint32_t style, int32_t id) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return false;
    if (!window.Create(title.c_str(), style, place.OpenRect(base), desktop, id)) return false;
    if (place.Centred()) window.CenterWindow();
    place.Track(&window);
    return true;
}

void CloseAbyssTeamListWnd() {
    if (CAbyssTeamListWnd::Instance().IsCreated()) CAbyssTeamListWnd::Instance().Destroy();
}

bool IsAbyssTeamListWndOpen() { return CAbyssTeamListWnd::Instance().IsCreated(); }

void EnableAbyssTeamRegisterButton(bool enable) {
    // While the window is closed the call has no effect; Build works the state out afresh at the
    // next opening.
    if (IsAbyssTeamListWndOpen()) CAbyssTeamListWnd::Instance().EnableRegister(enable);
}

// Registered as the list window's close action, so closing the list through the registry takes the
// detail, settings and password windows along.
void CloseAbyssTeamWindows() {
    CloseAbyssTeamListWnd();
    CloseAbyssTeamDetailWnd();
    CloseAbyssTeamSetWnd();
    CloseAbyssTeamPwdInputWnd();
}

// Both width and height must be positive for the layout's rectangle to count, so a part with one
// side missing falls back as a whole.
Rect AbyssLayoutPart(WindowParamId layout, const char16_t* part, Rect fallback) {
    const LayoutBox b = GetLayoutBox(layout, part);
    return b.cx > 0 && b.cy > 0 ? LayoutBoxRect(b) : fallback;
}

// The five pictures are the normal one, two more for SetImages, then focus and disabled. The order
// matters, since callers pass plain numbers.
void MakeAbyssButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id,
                     const std::array<int32_t, 5>& images) {
    b.Create(0x30000000, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

// Caps the line at 2 pixels while leaving a thinner picture as it is: a height of 5 gives 2, and 1
// stays 1.
int32_t AbyssSeparatorHeight(const ImageRecord& line) { return std::min(line.height, 2); }

// Returns a reference to one shared object made at the first call, so a change made through it is
// seen by each later caller.
AbyssValueShown& GetAbyssValueShown() {
    static AbyssValueShown shown;
    return shown;
}
