/*
 * Keeps the current abyss mission in one window object and turns it into three labels. SetMission
 * and SetTimeLimit store values without touching the labels; Refresh rebuilds them, and Update
 * recomputes the time label as the window runs. Both setters belong before OpenAbyssMissionWnd,
 * which declines to open without a target or a time limit. The free functions at the end also
 * enter the team, ranking and mission windows in the shared window registry, together with what to
 * clear at logout.
 */
#include "windows/war/abyss_mission.h"

#include <algorithm>
#include <utility>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/monster_npc_tables.h"
#include "platform/os/clock.h"
#include "services/window_registry.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/war/abyss_ranking.h"
#include "windows/war/abyss_team.h"
#include "windows/war/abyss_team_boxes.h"

using vanta::Rect;

namespace abyss_mission {
namespace {

constexpr uint32_t kMissionStyle = 0x10C00000;
constexpr size_t kMissionTimeChars = 255;

WindowPlacement& MissionPlace() {
    static WindowPlacement place("AbyssMissionWin", true);
    return place;
}

WindowParamId MissionLayout() { return WindowParamDoc::FindWindowId(u"UI_ABYSS_MISSION_WND"); }

// The fallback rectangle applies when the layout has no such part or gives it no positive size.
Rect MissionPart(const char16_t* part, Rect fallback) { return AbyssLayoutPart(MissionLayout(), part, fallback); }

void MakeMissionLabel(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, uint32_t align) {
    s.Create(vanta::kStyleVisible, u"", r, parent, 16);
    s.SetFont(vanta::GetTexFont(1));
    s.textFormat = align;
    s.textColour = 0xFF86411F;
}

// GetText may give null, and building a string from a null pointer is undefined, so null becomes
// an empty string.
std::u16string LabelText(const vanta::CStatic& s) {
    const char16_t* t = s.GetText();
    return t != nullptr ? t : u"";
}

// Passing nullptr as reset leaves logoutReset an empty function, which means the window has
// nothing to clear at logout. The callbacks are taken by value and moved into the entry.
void RegisterAbyssWindow(const char* name, std::function<void()> close, std::function<bool()> isOpen, int32_t order,
                         std::function<void()> reset) {
    GameWindowEntry entry;
    entry.name = name;
    entry.close = std::move(close);
    entry.isOpen = std::move(isOpen);
    entry.blocksActions = [] { return false; };
    entry.closeOrder = order;
    entry.logoutReset = std::move(reset);
    RegisterGameWindow(std::move(entry));
}

}  // namespace
}  // namespace abyss_mission

using namespace abyss_mission;

// Rounds up to whole minutes before splitting off the hours, so the minutes stay within 0 to 59.
// With 3541 seconds left, 59 full minutes and a remainder make 60, which shows as 1 hour 0
// minutes; 61 seconds show as 2 minutes.
AbyssMissionClock AbyssMissionClockOf(int64_t secondsLeft) {
    const int64_t left = std::max<int64_t>(secondsLeft, 0);
    const int64_t minutes = left / 60 + (left % 60 != 0 ? 1 : 0);
    return AbyssMissionClock{static_cast<int32_t>(minutes / 60), static_cast<int32_t>(minutes % 60)};
}

CAbyssMissionWnd& CAbyssMissionWnd::Instance() {
    static CAbyssMissionWnd window;
    return window;
}

CAbyssMissionWnd::~CAbyssMissionWnd() {
    if (IsCreated()) DestroyCtrl();
}

// Stores the mission without redrawing, so an open window shows the old one until Refresh. Either
// a target or a count makes it active: target 0 with count 5 is a mission by count alone, and a
// target with count 0 stays active as a finished one.
void CAbyssMissionWnd::SetMission(int32_t targetId, int32_t count, int32_t floor) {
    targetId_ = targetId;
    count_ = count;
    floor_ = floor;
    active_ = targetId > 0 || count > 0;
}

void CAbyssMissionWnd::SetTimeLimit(int32_t seconds) {
    timeLimit_ = seconds;
    startMs_ = platform::TimeGetTime();
    // Closing here leaves the target, count and floor in place; ResetMission is what clears them.
    if (seconds == 0) CloseAbyssMissionWnd();
}

int64_t CAbyssMissionWnd::SecondsLeft() const {
    // Unsigned subtraction stays right when the 32-bit timer wraps: a start of 0xFFFFFF00 and a
    // present time of 0x100 give 0x200, or 512 ms.
    const uint32_t elapsedMs = platform::TimeGetTime() - startMs_;
    // Both sides are widened to signed 64 bits first, since mixing int32_t with uint32_t would
    // turn an overrun into a huge positive number. A limit of 60 after 75 seconds gives -15, which
    // AbyssMissionClockOf then raises to 0.
    return static_cast<int64_t>(timeLimit_) - static_cast<int64_t>(elapsedMs / 1000);
}

// A negative count means "keep the stored one", which is how OnCreate and the opener redraw. The
// count is stored before the check for an open window, so a change that arrives while it is closed
// shows at the next opening.
void CAbyssMissionWnd::Refresh(int32_t count) {
    if (count >= 0) count_ = count;
    if (!IsCreated()) return;
    floorLabel_.SetText(FillTextArguments(LookupTextF("GAME_ABYSSMISSION_FLOOR"), {TextArgument::Number(floor_)}).c_str());
    if (!active_) {
        info_.SetText(u"-");
    } else if (targetId_ > 0) {
        // A monster the table does not know leaves the text as it was.
        if (const MonsterMasterRecord* target = CMonsterContainer::Instance().Find(targetId_)) {
            info_.SetText(FillTextArguments(LookupTextF("GAME_ABYSSMISSION_INFO_0"),
                                            {TextArgument::Text(target->name.c_str()), TextArgument::Number(count_)})
                              .c_str());
        }
    } else {
        info_.SetText(FillTextArguments(LookupTextF("GAME_ABYSSMISSION_INFO_1"), {TextArgument::Number(count_)}).c_str());
    }
    // The colour follows the count alone, whichever text was chosen above.
    info_.textColour = count_ > 0 ? kCountColour : kDoneColour;
    UpdateTime();
}

// Clears the target and the limit as well as closing, so OpenAbyssMissionWnd refuses until a new
// mission or time limit is set.
void CAbyssMissionWnd::ResetMission() {
    targetId_ = count_ = floor_ = timeLimit_ = 0;
    active_ = false;
    startMs_ = platform::TimeGetTime();
    CloseAbyssMissionWnd();
}

void CAbyssMissionWnd::UpdateTime() {
    const AbyssMissionClock clock = AbyssMissionClockOf(SecondsLeft());
    time_.SetText(FillTextArguments(LookupTextF("GAME_ABYSSMISSION_TIME"),
                                    {TextArgument::Number(clock.hours), TextArgument::Number(clock.minutes)},
                                    kMissionTimeChars)
                      .c_str());
}

// Creates the labels first and fills them with Refresh(-1) from the stored fields, so a reopened
// window shows the mission as it stands. Automatic focus is suspended while the children are made
// and must be resumed on the way out.
int32_t CAbyssMissionWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    MakeMissionLabel(info_, this, MissionPart(u"STC_INFO", Rect{10, 24, 190, 40}), 0);
    MakeMissionLabel(time_, this, MissionPart(u"STC_TIME", Rect{10, 52, 120, 68}), 0);
    MakeMissionLabel(floorLabel_, this, MissionPart(u"STC_FLOOR", Rect{120, 52, 190, 68}), 0x80);
    vanta::LookupUiSpriteImage(1078, &line_);
    lineRect_ = MissionPart(u"LINE", Rect{2, 46, 198, 48});
    // The layout sets where the line starts, while its thickness comes from the picture, capped at
    // 2 pixels. A fallback top of 46 with a picture 1 pixel high gives a bottom of 47.
    lineRect_.bottom = lineRect_.top + AbyssSeparatorHeight(line_);
    vanta::ResumeAutoFocus();
    Refresh(-1);
    return CCtrlDialog::OnCreate();
}

int32_t CAbyssMissionWnd::Update() {
    UpdateTime();
    return CCtrlDialog::Update();
}

void CAbyssMissionWnd::Draw() {
    CCtrlDialog::Draw();
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(1)) {
        // The frame reaches 4 pixels below the text; with the fallback places it ends at 44, just
        // above the line at 46.
        const Rect r{info_.rect.left, info_.rect.top, info_.rect.right, info_.rect.bottom + 4};
        vanta::DrawClientFrameImages(this, r, *frames, frameColour);
    }
    // A width of 0 means there is no line picture to draw. The picture is drawn in screen
    // coordinates, so the window's absolute corner is added to the stored rectangle.
    if (line_.width > 0) {
        const Rect abs = GetAbsRect();
        vanta::DrawImageStretched(line_, abs.left + lineRect_.left, abs.top + lineRect_.top, abs.left + lineRect_.right,
                                  abs.top + lineRect_.bottom, 1.0f, frameColour);
    }
}

void CAbyssMissionWnd::OnClose() {
    MissionPlace().Remember(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

std::u16string CAbyssMissionWnd::InfoText() const { return LabelText(info_); }
std::u16string CAbyssMissionWnd::TimeText() const { return LabelText(time_); }
std::u16string CAbyssMissionWnd::FloorText() const { return LabelText(floorLabel_); }

void OpenAbyssMissionWnd() {
    CAbyssMissionWnd& window = CAbyssMissionWnd::Instance();
    // A mission with a count but neither a target nor a time limit does not open the window.
    if (window.TargetId() <= 0 && window.TimeLimit() <= 0) return;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    if (window.IsCreated()) {
        window.Activate();
        window.Refresh(-1);
    } else {
        LayoutBox base = GetLayoutBox(MissionLayout(), u"BASE");
        if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 200, 76};
        if (!CreateAbyssDialog(window, MissionPlace(), base, LookupTextF("GAME_ABYSSMISSION_TITLE"), kMissionStyle,
                               CAbyssMissionWnd::kWindowId)) {
            return;
        }
        // Without a place of its own it keeps to the screen's left, clear of the field's middle.
        if (MissionPlace().Centred()) window.SetWindowPos(0, 8, 120, 0, 0, vanta::kMoveOnly);
        window.Activate();
    }
    // Comes last on both paths, so the desktop holds the focus whatever Activate did with it.
    desktop->SetFocus();
}

void CloseAbyssMissionWnd() {
    if (CAbyssMissionWnd::Instance().IsCreated()) CAbyssMissionWnd::Instance().Destroy();
}

bool IsAbyssMissionWndOpen() { return CAbyssMissionWnd::Instance().IsCreated(); }

void ResetAbyssMission() { CAbyssMissionWnd::Instance().ResetMission(); }

void RegisterAbyssWindows() {
    // The list's close function takes the other team windows with it, and its reset clears the
    // list as well as the member values.
    RegisterAbyssWindow("CAbyssTeamListWnd", CloseAbyssTeamWindows, IsAbyssTeamListWndOpen, 340, [] {
        ResetAbyssTeamList();
        ResetAbyssTeamMemberStates();
    });
    RegisterAbyssWindow("CAbyssTeamSetWnd", CloseAbyssTeamSetWnd, IsAbyssTeamSetWndOpen, 341, nullptr);
    RegisterAbyssWindow("CAbyssTeamDetailWnd", CloseAbyssTeamDetailWnd, IsAbyssTeamDetailWndOpen, 342, nullptr);
    RegisterAbyssWindow("CAbyssTeamPwdInputWnd", CloseAbyssTeamPwdInputWnd, IsAbyssTeamPwdInputWndOpen, 343, nullptr);
    RegisterAbyssWindow("CAbyssRankingWnd", CloseAbyssRankingWnd, IsAbyssRankingWndOpen, 344, nullptr);
    // Closing through the registry resets the whole mission, unlike CloseAbyssMissionWnd, which
    // keeps it for the next opening.
    RegisterAbyssWindow("AbyssMissionWnd", ResetAbyssMission, IsAbyssMissionWndOpen, 345, ResetAbyssMission);
    // This entry stands for data, not a window: it has no isOpen and uses fieldCloseOrder in place
    // of closeOrder.
    GameWindowEntry field;
    field.name = "AbyssTeamMemberStates";
    field.close = ResetAbyssTeamMemberStates;
    field.fieldCloseOrder = 340;
    RegisterGameWindow(std::move(field));
    // The friend list's team commands ask the same way as the list window.
    RegisterWindowAction("AskAbyssTeamLeave", [] {
        // The 9 and 0x50454C44 are the list window's kLeaveTaskId and kLeaveTaskTag written out;
        // keep them in step.
        ShowAbyssTeamLeaveMsgBox(LookupTextF("GAME_CONFIRM").c_str(), LookupTextF("GAME_ABYSSTEAM_LEAVE").c_str(), false,
                                 kMsgBoxOkCancel, 0, 9, 0x50454C44, nullptr, CAbyssTeamListWnd::kLeaveAnswer);
    });
    RegisterWindowAction("AskAbyssTeamBreak", [] {
        ShowAbyssTeamLeaveMsgBox(LookupTextF("GAME_CONFIRM").c_str(), LookupTextF("GAME_ABYSSTEAM_LEAVE_LEADER").c_str(),
                                 false, kMsgBoxOkCancel, 0, 9, 0x50454C44, nullptr, CAbyssTeamListWnd::kLeaveAnswer);
    });
}
