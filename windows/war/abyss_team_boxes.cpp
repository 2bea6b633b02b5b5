/*
 * Runs the windows and message boxes for creating an abyss team, viewing a listed team's level and
 * job limits, entering a join password, answering a join request and leaving a team. The creation
 * window gathers its controls into an AbyssTeamCreateInput, BuildAbyssTeamCreate checks it and
 * makes the byte form, and SendAbyssTeamCreateRequest hands that to the session. The detail window
 * looks its team up by row in CAbyssTeamListMng. The three windows are static objects reused from
 * one opening to the next, so OnCreate has to set their state again; the message boxes are
 * allocated when shown.
 */
#include "windows/war/abyss_team_boxes.h"

#include <algorithm>
#include <utility>

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "platform/os/unicode.h"
#include "protocol/system_line.h"
#include "services/util/name_tables.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/war/abyss_team.h"

using vanta::Rect;

namespace abyss_team_boxes {
namespace {

// Shared by the creation window and the detail window.
constexpr uint32_t kTeamSetStyle = 0x12C00000;
constexpr uint32_t kPwdBoxStyle = 0x10C00000;
constexpr int32_t kPwdBoxBelowCaption = 16;
// The labels' dark brown: the light grey of the captions does not read on the window's light skin.
constexpr uint32_t kBoxLabelColour = 0xFF5A280F;
constexpr uint32_t kBoxValueColour = 0xFF86411F;
// The three byte limits count the terminating zero that TeamTextBytes adds. A name of 15
// characters at three UTF-8 bytes each takes 45 + 1 = 46 and passes; a 16th makes 49 and gives
// TooLong.
constexpr size_t kTeamNameBytes = 46;
constexpr size_t kTeamCommentBytes = 136;
// The password edit takes 8 ASCII characters, which make 9 bytes here, so typed input stays well
// below this limit.
constexpr size_t kTeamPasswordBytes = 16;
constexpr int32_t kLowestLevel = 1;
constexpr int32_t kHighestLevel = 110;
// Passed to Show as the box's auto-close time: 30 seconds to answer a join request.
constexpr uint32_t kRequestBoxLifeMs = 30000;
// For this job kind the join request shows the fixed kAbyssDemJobId in place of the job id that
// came with it.
constexpr int32_t kDemJobKind = 3;

// The static is built on first use and outlives the window, so a place remembered at closing is
// there for the next opening.
WindowPlacement& SetPlace() {
    static WindowPlacement place("AbyssTeamSetWin", true);
    return place;
}

WindowPlacement& DetailPlace() {
    static WindowPlacement place("AbyssTeamDetailWin");
    return place;
}

WindowParamId SetLayout() { return WindowParamDoc::FindWindowId(u"UI_ABYSS_TEAM_SET_WND"); }
WindowParamId DetailLayout() { return WindowParamDoc::FindWindowId(u"UI_ABYSS_TEAM_DETAIL_WND"); }

Rect BoxPart(WindowParamId layout, const char16_t* part, Rect fallback) {
    return AbyssLayoutPart(layout, part, fallback);
}

// The fallback applies when the lookup fails, not when the layout holds a zero: a stored 0 is
// returned as 0.
int32_t BoxInt(WindowParamId layout, const char16_t* path, int32_t fallback) {
    int32_t value = 0;
    return GetWindowParamInt(&value, layout, path) ? value : fallback;
}

Rect BoxMoved(Rect r, int32_t dx, int32_t dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// UTF-8 with the terminating zero byte, as the messages carry texts.
std::string TeamTextBytes(const std::u16string& text) {
    // The result has at least one byte: an empty text becomes a single zero byte. The size checks
    // of the callers build on this.
    std::string bytes = platform::Utf16ToUtf8(text).text;
    bytes.push_back('\0');
    return bytes;
}

// Digits read like atoi: a text that is no number counts as 0.
int32_t LevelOf(const std::u16string& text) {
    int32_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        // The cap at each step keeps a long run of digits from overflowing: the largest value
        // before the cap is 100000 * 10 + 9 = 1000009. "12a" reads as 12 and an empty text as 0.
        value = std::min(value * 10 + (c - u'0'), 100000);
    }
    return value;
}

// The pictures go in as normal, pressed, hover. That is why the callers' numbers run 857, 859, 858
// and not in ascending order.
void MakeBoxButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id, int32_t normal,
                   int32_t pressed, int32_t hover, int32_t focus, int32_t disabled) {
    b.Create(0x30000000, r, parent, id);
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, disabled);
}

void MakeCheckBox(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id) {
    b.Create(0x30000002, r, parent, id);
    b.buttonType = vanta::kButtonToggle;
    b.SetImages(971, 972, 971);
    b.SetFocusAndDisabledImages(973, 971);
}

void MakeBoxLabel(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, const std::u16string& text,
                  uint32_t colour, uint32_t align, int32_t font) {
    s.Create(vanta::kStyleVisible, u"", r, parent, 16);
    s.SetFont(vanta::GetTexFont(font));
    s.textFormat = align;
    s.textColour = colour;
    s.SetText(text.c_str());
}

void MakeBoxEdit(vanta::CEditLine& e, vanta::CCtrlBase* parent, const Rect& r, int32_t id, int32_t mode,
                 int32_t limit) {
    e.Create(vanta::kStyleVisible | vanta::kStyleTabStop, mode, r, parent, id);
    e.SetLimitText(limit);
    e.SetFont(vanta::GetTexFont(1));
}

void MakeJobTabs(vanta::CTabCtrl& tabs, vanta::CCtrlBase* parent, const Rect& r, int32_t id) {
    tabs.Create(0x30000000, r, parent, id);
    tabs.SetTabCount(kAbyssTeamJobTabs);
    tabs.tabWidth = 45;
    tabs.tabHeight = 17;
    // The tab pictures lie in pairs, normal then selected: tab 0 uses 3194 and 3195, tab 1 uses
    // 3196 and 3197. A disabled tab reuses its normal picture.
    for (int32_t t = 0; t < kAbyssTeamJobTabs; ++t) {
        vanta::CTabCtrl::Tab tab;
        vanta::LookupUiSpriteImage(3194 + 2 * t, &tab.normal);
        vanta::LookupUiSpriteImage(3195 + 2 * t, &tab.selected);
        vanta::LookupUiSpriteImage(3194 + 2 * t, &tab.disabled);
        tabs.SetTabImages(t, tab);
    }
    tabs.SetCurSel(0);
}

// Null means that this place of a tab has no job to show: the table holds -1 there, or the name is
// missing or empty. The windows hide the controls of such a place.
const char16_t* JobNameOf(int32_t jobId) {
    if (jobId == -1) return nullptr;
    const char16_t* name = GetJobName(jobId);
    return name != nullptr && *name != 0 ? name : nullptr;
}

std::u16string EditText(const vanta::CEditLine& e) {
    const char16_t* t = e.GetText();
    return t != nullptr ? t : u"";
}

// With `enable` the enabled state follows the visibility; without it the control keeps the enabled
// state it had.
void ShowCtrl(vanta::CCtrl& c, bool on, bool enable) {
    c.ShowWindow(on ? 1 : 0);
    if (enable) c.EnableWindow(on ? 1 : 0);
}

// No character gives -2, not -1, because -1 is the manager's value for having no team. The two can
// then not compare equal and pass for a leader.
int32_t OwnCharaIdOrNone() {
    CCharaMngForCli* charas = CCharaMngForCli::Get();
    const CMyPlayerChara* me = charas != nullptr ? charas->GetMyPlayerChara() : nullptr;
    return me != nullptr ? static_cast<int32_t>(me->GetCharaId()) : -2;
}

}  // namespace
}  // namespace abyss_team_boxes

using namespace abyss_team_boxes;

// ---- the creation rules ----

AbyssTeamCreateCheck BuildAbyssTeamCreate(const AbyssTeamCreateInput& in, AbyssTeamCreateRequest* out) {
    // Works on a local request and moves it to `out` at the end, so a refused input leaves the
    // caller's request as it was. Length is checked before emptiness, so an overlong comment is
    // reported even when the name is empty too.
    AbyssTeamCreateRequest r;
    r.name = TeamTextBytes(in.name);
    r.comment = TeamTextBytes(in.comment);
    // Without the tick the password is zero bytes long, whatever the edit holds. With the tick and
    // an empty edit it is one zero byte.
    r.password = in.passwordTicked ? TeamTextBytes(in.password) : std::string();
    // The message's own limits: a text past them would not be sent at all.
    if (r.name.size() > kTeamNameBytes || r.comment.size() > kTeamCommentBytes ||
        r.password.size() > kTeamPasswordBytes) {
        return AbyssTeamCreateCheck::TooLong;
    }
    // A size of 1 is the terminating zero alone, so the name was empty. Spaces count as a name.
    if (r.name.size() <= 1) return AbyssTeamCreateCheck::EmptyName;
    int32_t low = LevelOf(in.minLevelText), high = LevelOf(in.maxLevelText);
    // Levels typed the wrong way round are accepted. A minimum of "30" with an empty maximum reads
    // as 30 and 0, is swapped to 0 and 30, and is clamped to 1 to 30.
    if (high < low) std::swap(low, high);
    // The clamp must come before the cast: 999 becomes 110 and fits the byte, while a bare cast
    // would wrap it to 231.
    r.minLevel = static_cast<uint8_t>(std::clamp(low, kLowestLevel, kHighestLevel));
    r.maxLevel = static_cast<uint8_t>(std::clamp(high, kLowestLevel, kHighestLevel));
    // The chat room tick has no place in the request; OnOK keeps it in the list manager instead.
    r.restart = in.restart ? 1 : 0;
    for (size_t t = 0; t < r.masks.size(); ++t) r.masks[t] = static_cast<uint16_t>(in.masks[t]);
    // A caller that only wants the verdict may pass null.
    if (out != nullptr) *out = std::move(r);
    return AbyssTeamCreateCheck::Ok;
}

// The pointers lead into the strings of `r` and the sizes include the terminating zeros. With no
// password the size is 0, so the pointer must not be read. A negative result of the send becomes
// false.
bool SendAbyssTeamCreateRequest(const AbyssTeamCreateRequest& r) {
    const auto bytes = [](const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); };
    return SendAbyssTeamCreate(bytes(r.name), static_cast<int32_t>(r.name.size()), bytes(r.comment),
                               static_cast<int32_t>(r.comment.size()), bytes(r.password),
                               static_cast<int32_t>(r.password.size()), r.restart, r.minLevel, r.maxLevel,
                               r.masks.data(), static_cast<int32_t>(r.masks.size())) >= 0;
}

// ---- the creation window ----

CAbyssTeamSetWnd& CAbyssTeamSetWnd::Instance() {
    static CAbyssTeamSetWnd window;
    return window;
}

// The instance is static, so this runs at program end. Members are destroyed after this body, so
// the child controls still exist while an open window is taken down.
CAbyssTeamSetWnd::~CAbyssTeamSetWnd() {
    if (IsCreated()) DestroyCtrl();
}

// Each control takes its rectangle from the layout, or the one written here where the layout has
// none. The detail part is built hidden and ToggleDetail shows it later.
int32_t CAbyssTeamSetWnd::OnCreate() {
    const WindowParamId l = SetLayout();
    // ResumeAutoFocus below is the other half of this pair; an early return added between them
    // would leave auto focus suspended.
    vanta::SuspendAutoFocus();
    MakeBoxButton(okButton, this, BoxPart(l, u"OKBTN", Rect{84, 184, 140, 200}), 1, 857, 859, 858, 860, 861);
    MakeBoxButton(cancelButton, this, BoxPart(l, u"CANCELBTN", Rect{160, 184, 216, 200}), 2, 862, 864, 863, 865, 866);
    MakeBoxLabel(teamLabel, this, BoxPart(l, u"TEAM_IMG", Rect{12, 30, 84, 46}), LookupTextF("GAME_ABYSSTEAM_SET_STC_TEAM"),
                 kBoxLabelColour, 8, 1);
    MakeBoxLabel(commentLabel, this, BoxPart(l, u"COMMENT_IMG", Rect{12, 52, 84, 68}),
                 LookupTextF("GAME_ABYSSTEAM_SET_STC_COMMENT"), kBoxLabelColour, 8, 1);
    MakeBoxLabel(passLabel, this, BoxPart(l, u"PASS_IMG", Rect{12, 74, 84, 90}), LookupTextF("GAME_ABYSSTEAM_SET_STC_PASS"),
                 kBoxLabelColour, 8, 1);
    MakeBoxLabel(restartLabel, this, BoxPart(l, u"RESTART_IMG", Rect{12, 96, 84, 112}),
                 LookupTextF("GAME_ABYSSTEAM_SET_STC_RESTART"), kBoxLabelColour, 8, 1);
    MakeBoxLabel(chatLabel, this, BoxPart(l, u"CHATROOM_IMG", Rect{12, 118, 84, 134}),
                 LookupTextF("GAME_ABYSSTEAM_SET_STC_CHAT"), kBoxLabelColour, 8, 1);
    MakeBoxLabel(detailLabel, this, BoxPart(l, u"DETAIL_IMG", Rect{12, 146, 84, 162}),
                 LookupTextF("GAME_ABYSSTEAM_SET_STC_DETAIL"), kBoxLabelColour, 8, 1);
    MakeBoxLabel(levelLabel, this, BoxPart(l, u"LV_IMG", Rect{12, 174, 84, 190}), LookupTextF("GAME_ABYSSTEAM_SET_STC_LV"),
                 kBoxLabelColour, 8, 1);
    levelLabel.ShowWindow(0);
    // The edits share the window's id, because OnCommand does not need to tell them apart: Input
    // reads their texts directly.
    MakeBoxEdit(nameEdit, this, BoxPart(l, u"TITLEEDT", Rect{90, 28, 290, 44}), kWindowId, vanta::kInputAny, 30);
    MakeBoxEdit(commentEdit, this, BoxPart(l, u"MAINEDT", Rect{90, 50, 290, 66}), kWindowId, vanta::kInputAny, 90);
    MakeCheckBox(passwordBox, this, BoxPart(l, u"PSWCHK", Rect{90, 75, 104, 89}), kPasswordBoxId);
    MakeBoxEdit(passwordEdit, this, BoxPart(l, u"PSWEDT", Rect{110, 74, 210, 90}), kWindowId, vanta::kInputAscii, 8);
    passwordEdit.backColour = 0xFF000000;
    // Starts disabled to match the unticked box; OnCommand switches it with the tick.
    passwordEdit.EnableWindow(0);
    MakeCheckBox(restartBox, this, BoxPart(l, u"RESTARTCHK", Rect{90, 97, 104, 111}), kRestartBoxId);
    MakeCheckBox(chatRoomBox, this, BoxPart(l, u"CHATROOMCHK", Rect{90, 119, 104, 133}), kChatRoomBoxId);
    // Read while the window is being created. A value of 1 or more is put into the log point text,
    // and 0 or less shows the text for no floor.
    const int32_t logPoint = CAbyssTeamListMng::Instance().logPoint;
    MakeBoxLabel(logPointLabel, this, BoxPart(l, u"RESTART_STC", Rect{110, 96, 290, 112}),
                 logPoint >= 1 ? FillTextArguments(LookupTextF("GAME_ABYSSTEAMLIST_LOGPOINT"), {TextArgument::Number(logPoint)})
                               : LookupTextF("GAME_ABYSSTEAMLIST_FLOOR_NO"),
                 kBoxValueColour, 0, 1);
    MakeBoxLabel(chatRoomText, this, BoxPart(l, u"CHATROOM_STC", Rect{110, 118, 290, 134}),
                 LookupTextF("GAME_ABYSSTEAM_SET_CHATROOM"), kBoxValueColour, 0, 1);
    MakeBoxButton(detailButton, this, BoxPart(l, u"DETAIL_BTN", Rect{90, 149, 100, 159}), kDetailId, 979, 981, 980, 982,
                  979);
    MakeBoxLabel(levelBetween, this, BoxPart(l, u"LVBETWEEN_STC", Rect{130, 174, 150, 190}),
                 LookupTextF("GAME_ABYSSTEAM_SET_LV_BETWEEN"), kBoxValueColour, 0, 1);
    levelBetween.ShowWindow(0);
    MakeBoxEdit(minLevelEdit, this, BoxPart(l, u"LVEDT_L", Rect{90, 174, 126, 190}), kWindowId, vanta::kInputDigits, 3);
    MakeBoxEdit(maxLevelEdit, this, BoxPart(l, u"LVEDT_H", Rect{154, 174, 190, 190}), kWindowId, vanta::kInputDigits, 3);
    for (vanta::CEditLine* e : {&minLevelEdit, &maxLevelEdit}) {
        e->backColour = 0xFF000000;
        e->textFormat |= vanta::kTextCentred;
        ShowCtrl(*e, false, true);
    }
    // The level edits stay hidden until the details are opened, yet their texts are sent all the
    // same. These defaults give an untouched window the full range of 1 to 110.
    minLevelEdit.SetText(u"1");
    maxLevelEdit.SetText(u"110");
    MakeJobTabs(tabs, this, BoxPart(l, u"TABCTRL", Rect{12, 198, 288, 300}), kTabsId);
    ShowCtrl(tabs, false, true);
    const Rect jobBox = BoxPart(l, u"JOB_CHK", Rect{24, 224, 38, 238});
    const Rect jobLabel = BoxPart(l, u"JOB_STC", Rect{44, 222, 200, 238});
    // The distance between two job rows: with 18, the third row (i = 2) sits 36 below the first.
    const int32_t addy = BoxInt(l, u"JOB_STC/CODE[@KEY='addy']", 18);
    for (int32_t i = 0; i < kAbyssTeamJobsPerTab; ++i) {
        const auto k = static_cast<size_t>(i);
        // The job boxes share one id, as OnCommand does nothing on a tick; RebuildMaskOnScreen
        // reads the boxes when their state is needed.
        MakeCheckBox(jobBoxes[k], this, BoxMoved(jobBox, 0, addy * i), kJobBoxId);
        // Hiding matters for more than looks: the first UpdateJobChecks would read visible boxes
        // back over the initial masks.
        ShowCtrl(jobBoxes[k], false, true);
        MakeBoxLabel(jobLabels[k], this, BoxMoved(jobLabel, 0, addy * i), u"", kBoxValueColour, 0, 1);
        ShowCtrl(jobLabels[k], false, true);
    }
    masks_ = kAbyssTeamInitialMasks;
    tabOnScreen_ = 0;
    // The heights of the separator lines that Draw uses: line0_ while the details are closed,
    // line1_ and line2_ while they are open.
    line0_ = BoxInt(l, u"LINE0/CODE[@KEY='py']", 168);
    line1_ = BoxInt(l, u"LINE1/CODE[@KEY='py']", 140);
    line2_ = BoxInt(l, u"LINE2/CODE[@KEY='py']", 318);
    // What the open details add to the window height: with the fallbacks, 212 + 150 = 362.
    addHeight_ = BoxInt(l, u"BASE/CODE[@KEY='addy']", 150);
    const LayoutBox base = GetLayoutBox(l, u"BASE");
    baseHeight_ = base.cy > 0 ? base.cy : 212;
    detailOpen_ = false;
    errorBox_ = nullptr;
    UpdateJobChecks();
    vanta::ResumeAutoFocus();
    const int32_t created = CCtrlDialog::OnCreate();
    // Set after the base has finished its own creation, so that typing starts in the team name.
    nameEdit.SetFocus();
    return created;
}

// Turns the ticks into the mask of the tab whose boxes are showing: ticks in rows 0 and 2 give 1 +
// 4 = 5. It goes by tabOnScreen_, since after a tab change GetCurSel already names the new tab
// while the boxes still show the old one.
void CAbyssTeamSetWnd::RebuildMaskOnScreen() {
    int32_t mask = 0;
    for (int32_t i = 0; i < kAbyssTeamJobsPerTab; ++i) {
        if (jobBoxes[static_cast<size_t>(i)].GetCheck() != 0) mask |= 1 << i;
    }
    // Jobs the table does not name keep their bit.
    for (int32_t i = 0; i < kAbyssTeamJobsPerTab; ++i) {
        if (JobNameOf(kAbyssTeamJobs[static_cast<size_t>(tabOnScreen_)][static_cast<size_t>(i)]) == nullptr) {
            mask |= masks_[static_cast<size_t>(tabOnScreen_)] & (1 << i);
        }
    }
    masks_[static_cast<size_t>(tabOnScreen_)] = mask;
}

// The order is what keeps the ticks: read the boxes into the old tab's mask, hide them, fill them
// from the new tab's mask, and only then move tabOnScreen_.
void CAbyssTeamSetWnd::UpdateJobChecks() {
    // The boxes on screen are only read while they were shown.
    if (jobBoxes[0].IsVisible() || jobBoxes[1].IsVisible() || jobBoxes[2].IsVisible() || jobBoxes[3].IsVisible()) {
        RebuildMaskOnScreen();
    }
    // Hides the whole set first, because the loop below shows just the places with a named job and
    // the previous tab may have used more of them.
    for (int32_t i = 0; i < kAbyssTeamJobsPerTab; ++i) {
        ShowCtrl(jobBoxes[static_cast<size_t>(i)], false, true);
        ShowCtrl(jobLabels[static_cast<size_t>(i)], false, true);
    }
    // The selection is used as an array index, so a value outside the tabs, such as -1, is pulled
    // back to the nearest tab.
    const int32_t tab = std::clamp(tabs.GetCurSel(), 0, kAbyssTeamJobTabs - 1);
    if (detailOpen_) {
        for (int32_t i = 0; i < kAbyssTeamJobsPerTab; ++i) {
            const auto k = static_cast<size_t>(i);
            const char16_t* name = JobNameOf(kAbyssTeamJobs[static_cast<size_t>(tab)][k]);
            if (name == nullptr) continue;
            ShowCtrl(jobBoxes[k], true, true);
            // Takes bit i of the tab's mask: a mask of 5 ticks rows 0 and 2 and leaves row 1
            // clear. The state is written directly, so the picture has to be refreshed by hand.
            jobBoxes[k].state = (masks_[static_cast<size_t>(tab)] >> i) & 1;
            jobBoxes[k].RefreshImage();
            ShowCtrl(jobLabels[k], true, true);
            jobLabels[k].SetText(name);
        }
    }
    tabOnScreen_ = tab;
}

// Switches between the short and the tall form of the window. The child controls of the detail
// part are kept and merely shown or hidden, so typed levels survive closing and reopening the
// details.
void CAbyssTeamSetWnd::ToggleDetail() {
    detailOpen_ = !detailOpen_;
    if (detailOpen_) {
        detailButton.SetImages(983, 985, 984);
        detailButton.SetFocusAndDisabledImages(986, 983);
    } else {
        detailButton.SetImages(979, 981, 980);
        detailButton.SetFocusAndDisabledImages(982, 979);
    }
    detailButton.RefreshImage();
    const int32_t add = detailOpen_ ? addHeight_ : 0;
    // The top left corner stays in place and the window grows or shrinks at its bottom edge.
    SetWindowPos(0, rect.left, rect.top, rect.right - rect.left, baseHeight_ + add, vanta::kPlaceOnly);
    const WindowParamId l = SetLayout();
    // Computed from the layout and not from the button's present place, so repeated toggling does
    // not add up. With the fallbacks the top goes from 184 to 334 and back to 184.
    const Rect ok = BoxMoved(BoxPart(l, u"OKBTN", Rect{84, 184, 140, 200}), 0, add);
    const Rect cancel = BoxMoved(BoxPart(l, u"CANCELBTN", Rect{160, 184, 216, 200}), 0, add);
    okButton.SetWindowPos(0, ok.left, ok.top, ok.right - ok.left, ok.bottom - ok.top, vanta::kMoveOnly);
    cancelButton.SetWindowPos(0, cancel.left, cancel.top, cancel.right - cancel.left, cancel.bottom - cancel.top, vanta::kMoveOnly);
    levelLabel.ShowWindow(detailOpen_ ? 1 : 0);
    levelBetween.ShowWindow(detailOpen_ ? 1 : 0);
    ShowCtrl(minLevelEdit, detailOpen_, true);
    ShowCtrl(maxLevelEdit, detailOpen_, true);
    ShowCtrl(tabs, detailOpen_, true);
    // When the details close, the job boxes are still visible here, so this call saves their ticks
    // before it hides them. Hiding them earlier would lose the last changes.
    UpdateJobChecks();
}

int32_t CAbyssTeamSetWnd::OnCommand(int32_t id) {
    if (id == kDetailId) {
        ToggleDetail();
    } else if (id == kPasswordBoxId) {
        // Unticking disables the edit but leaves its text, which comes back into use when the box
        // is ticked again.
        passwordEdit.EnableWindow(passwordBox.GetCheck() != 0 ? 1 : 0);
    }
    return 0;
}

int32_t CAbyssTeamSetWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // Tab changes arrive as a message, not through OnCommand. Returning 1 marks the message as
    // handled; the rest goes to the base.
    if (message == vanta::kTabSelectionMessage && static_cast<int32_t>(wParam) == kTabsId) {
        UpdateJobChecks();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

AbyssTeamCreateInput CAbyssTeamSetWnd::Input() {
    // While the details are open, ticks made since the last tab change exist only in the boxes.
    // With the details closed masks_ is already up to date, as closing them saved it.
    if (detailOpen_) RebuildMaskOnScreen();
    AbyssTeamCreateInput in;
    in.name = EditText(nameEdit);
    in.comment = EditText(commentEdit);
    in.password = EditText(passwordEdit);
    in.passwordTicked = passwordBox.GetCheck() != 0;
    in.restart = restartBox.GetCheck() != 0;
    in.chatRoom = chatRoomBox.GetCheck() != 0;
    in.minLevelText = EditText(minLevelEdit);
    in.maxLevelText = EditText(maxLevelEdit);
    in.masks = masks_;
    return in;
}

// The window stays open on each path here, after a successful send too, since the base OnOK is not
// called.
void CAbyssTeamSetWnd::OnOK() {
    const AbyssTeamCreateInput in = Input();
    AbyssTeamCreateRequest request;
    switch (BuildAbyssTeamCreate(in, &request)) {
        case AbyssTeamCreateCheck::TooLong: LogSystemLine(LookupTextF("GAME_ABYSSTEAM_SET_ERR0")); return;
        case AbyssTeamCreateCheck::EmptyName:
            // The box is remembered so that OnClose can take it down together with this window.
            errorBox_ = ShowMsgBox(nullptr, LookupTextF("GAME_ABYSSTEAM_SET_ERR1").c_str(), true, kMsgBoxOk, 0, 0, 0,
                                   nullptr, 9);
            return;
        case AbyssTeamCreateCheck::Ok: break;
    }
    CAbyssTeamListMng& list = CAbyssTeamListMng::Instance();
    // Stored before the request goes out, so the texts are in place for OpenRecruitFromSavedTexts.
    // Without the tick the flag is cleared and the older texts are left alone.
    list.chatRoom = in.chatRoom;
    if (in.chatRoom) {
        list.savedName = in.name;
        list.savedComment = in.comment;
        list.savedPassword = in.passwordTicked ? in.password : std::u16string();
    }
    SendAbyssTeamCreateRequest(request);
}

void CAbyssTeamSetWnd::OnClose() {
    // Taken from rect before the base closes the window.
    SetPlace().Remember(rect.left, rect.top);
    // The player may have dismissed the box long ago, so the kept pointer is checked against the
    // open boxes before it is used.
    if (errorBox_ != nullptr && IsMsgBoxOpen(errorBox_)) CloseMsgBox(errorBox_);
    errorBox_ = nullptr;
    SendAbyssTeamSetClose();
    CCtrlDialog::OnClose();
}

void CAbyssTeamSetWnd::Draw() {
    CCtrlDialog::Draw();
    if (vanta::FrameImageSet* edits = vanta::GetFrameImageSet(2)) {
        // Draws frames around the name and comment edits alone; the password and level edits are
        // set off by their black background instead.
        for (const vanta::CEditLine* e : {&nameEdit, &commentEdit}) vanta::DrawClientFrameImages(this, e->rect, *edits, frameColour, 2);
    }
    ImageRecord line{};
    if (vanta::LookupUiSpriteImage(1078, &line) == 0) return;
    const Rect abs = GetAbsRect();
    // The -1 fills the second place while the details are closed, so that both choices are arrays
    // of the same size; the loop skips it.
    for (int32_t y : detailOpen_ ? std::array<int32_t, 2>{line1_, line2_} : std::array<int32_t, 2>{line0_, -1}) {
        if (y < 0) continue;
        vanta::DrawImageStretched(line, abs.left + 1, abs.top + y, abs.right - 1, abs.top + y + AbyssSeparatorHeight(line),
                                  1.0f, frameColour);
    }
}

// ---- the detail window ----

CAbyssTeamDetailWnd& CAbyssTeamDetailWnd::Instance() {
    static CAbyssTeamDetailWnd window;
    return window;
}

CAbyssTeamDetailWnd::~CAbyssTeamDetailWnd() {
    if (IsCreated()) DestroyCtrl();
}

// The labels are created empty. ShowTeam fills them, and the opener calls it once the window
// exists.
int32_t CAbyssTeamDetailWnd::OnCreate() {
    const WindowParamId l = DetailLayout();
    vanta::SuspendAutoFocus();
    MakeBoxLabel(levelLabel, this, BoxPart(l, u"STC_LV", Rect{12, 28, 208, 44}), u"", kBoxValueColour, 0, 2);
    MakeJobTabs(tabs, this, BoxPart(l, u"TABCTRL", Rect{10, 48, 210, 134}), kTabsId);
    const Rect job = BoxPart(l, u"JOB_STC", Rect{24, 72, 200, 88});
    const int32_t addy = BoxInt(l, u"JOB_STC/CODE[@KEY='addy']", 16);
    for (int32_t i = 0; i < kAbyssTeamJobsPerTab; ++i) {
        MakeBoxLabel(jobLabels[static_cast<size_t>(i)], this, BoxMoved(job, 0, addy * i), u"", kAcceptedColour, 0, 1);
    }
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CAbyssTeamDetailWnd::ShowTeam(int32_t row) {
    // Kept even when no team is found, because a tab change calls ShowTeam again with this row. It
    // is a row of the list and not a team, so after the list changes the same row can stand for
    // another team.
    row_ = row;
    const AbyssTeamInfo* team = CAbyssTeamListMng::Instance().GetTeam(row);
    // With no team at the row, the texts of the team shown before stay on screen.
    if (team == nullptr || !IsCreated()) return;
    levelLabel.SetText(FillTextArguments(LookupTextF("GAME_ABYSSTEAM_DETAIL_LV"),
                                         {TextArgument::Number(team->minLevel), TextArgument::Number(team->maxLevel)})
                           .c_str());
    const int32_t tab = std::clamp(tabs.GetCurSel(), 0, kAbyssTeamJobTabs - 1);
    for (int32_t i = 0; i < kAbyssTeamJobsPerTab; ++i) {
        vanta::CStatic& label = jobLabels[static_cast<size_t>(i)];
        const char16_t* name = JobNameOf(kAbyssTeamJobs[static_cast<size_t>(tab)][static_cast<size_t>(i)]);
        ShowCtrl(label, name != nullptr, true);
        if (name == nullptr) continue;
        label.SetText(name);
        // Bit i of the tab's mask decides the colour: with a mask of 5, rows 0 and 2 get the
        // accepted colour and row 1 the refused one.
        label.textColour = ((team->jobMasks[static_cast<size_t>(tab)] >> i) & 1) != 0 ? kAcceptedColour : kRefusedColour;
    }
}

std::u16string CAbyssTeamDetailWnd::LevelText() const {
    const char16_t* t = levelLabel.GetText();
    return t != nullptr ? t : u"";
}

std::u16string CAbyssTeamDetailWnd::JobText(int32_t i) const {
    // An index outside the rows throws from at(). A row hidden on the present tab still returns
    // the text it last had.
    const char16_t* t = jobLabels.at(static_cast<size_t>(i)).GetText();
    return t != nullptr ? t : u"";
}

int32_t CAbyssTeamDetailWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == vanta::kTabSelectionMessage && static_cast<int32_t>(wParam) == kTabsId) {
        ShowTeam(row_);
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CAbyssTeamDetailWnd::OnClose() {
    // OpenAbyssTeamDetailWnd reads this place the next time it creates the window.
    DetailPlace().Remember(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

// ---- the password box ----

CAbyssTeamPwdInputWnd& CAbyssTeamPwdInputWnd::Instance() {
    static CAbyssTeamPwdInputWnd window;
    return window;
}

CAbyssTeamPwdInputWnd::~CAbyssTeamPwdInputWnd() {
    if (IsCreated()) DestroyCtrl();
}

int32_t CAbyssTeamPwdInputWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    // The room password boxes' layout, below the caption strip.
    MakeBoxEdit(edit, this, BoxMoved(Rect{6, 6, 147, 28}, 0, kPwdBoxBelowCaption), 16, vanta::kInputAscii, 8);
    edit.backColour = 0xFF000000;
    MakeBoxButton(okButton, this, BoxMoved(Rect{156, 9, 212, 25}, 0, kPwdBoxBelowCaption), 1, 857, 859, 858, 860, 857);
    MakeBoxButton(cancelButton, this, BoxMoved(Rect{220, 9, 276, 25}, 0, kPwdBoxBelowCaption), 2, 862, 864, 863, 865,
                  862);
    vanta::ResumeAutoFocus();
    const int32_t created = CCtrlDialog::OnCreate();
    edit.SetFocus();
    return created;
}

// An empty edit is sent as one zero byte, not as no password. A password over the limit gets a
// system line and leaves the box open for another try.
void CAbyssTeamPwdInputWnd::OnOK() {
    const std::string password = TeamTextBytes(EditText(edit));
    if (password.size() > kTeamPasswordBytes) {
        LogSystemLine(LookupTextF("GAME_ABYSSTEAM_SET_ERR0"));
        return;
    }
    SendAbyssTeamJoin(teamId_, reinterpret_cast<const uint8_t*>(password.data()), static_cast<int32_t>(password.size()));
    CCtrlDialog::OnOK();
}

// ---- the join request and leave boxes ----

void CAbyssTeamRequestMsgBox::OnOK() {
    // Set before anything else, because closing the box leads to OnClose, which would otherwise
    // send a second answer, a refusal.
    answered = true;
    // The first argument is the verdict: 0 accepts, and 1, as in OnCancel and OnClose, refuses.
    SendAbyssTeamRequestAnswer(0, static_cast<int32_t>(requesterId));
    CListMsgBox::OnOK();
}

void CAbyssTeamRequestMsgBox::OnCancel() {
    answered = true;
    SendAbyssTeamRequestAnswer(1, static_cast<int32_t>(requesterId));
    LogSystemLine(LookupTextF("GAME_ABYSSTEAM_REGIST_CANCEL"));
    CListMsgBox::OnCancel();
}

void CAbyssTeamRequestMsgBox::OnClose() {
    // Closing the box without pressing a button counts as a refusal, so the server gets an answer
    // for this requester too.
    if (!answered) {
        answered = true;
        SendAbyssTeamRequestAnswer(1, static_cast<int32_t>(requesterId));
        LogSystemLine(LookupTextF("GAME_ABYSSTEAM_REGIST_CANCEL"));
    }
    CListMsgBox::OnClose();
}

// A team's id is its leader's character id. If the player's own id equals the team id, the player
// leads it and the whole team is broken up; otherwise the player just leaves.
void CAbyssTeamLeaveMsgBox::OnOK() {
    const int32_t own = OwnCharaIdOrNone();
    if (own >= 0 && own == CAbyssTeamListMng::Instance().myTeamId) {
        SendAbyssTeamBreak();
    } else {
        SendAbyssTeamLeave();
    }
    CMsgBox::OnOK();
}

CAbyssTeamRequestMsgBox* FindAbyssTeamRequestBox(uint32_t requesterId) {
    // Boxes are told apart by kind and by the requester's id as tag, so requests from different
    // players can be open side by side. The cast gives null when nothing was found.
    return dynamic_cast<CAbyssTeamRequestMsgBox*>(FindMsgBox(kAbyssTeamRequestBoxKind, requesterId));
}

void ShowAbyssTeamJoinRequest(uint32_t requesterId, const std::u16string& name, int32_t jobKind, int32_t level,
                              int32_t jobId) {
    // The job id is cut to a signed 16-bit value, so 65535 arrives as -1.
    const int32_t job = jobKind == kDemJobKind ? kAbyssDemJobId : static_cast<int16_t>(jobId);
    if (CAbyssTeamRequestMsgBox* open = FindAbyssTeamRequestBox(requesterId)) {
        // A repeated request from the same player brings the open box forward and leaves its text,
        // level and job as they were.
        open->Activate();
        return;
    }
    const char16_t* jobName = GetJobName(job);
    const std::u16string text =
        FillTextArguments(LookupTextF("GAME_ABYSSTEAM_REGIST_MSG"),
                          {TextArgument::Text(name.c_str()), TextArgument::Number(level),
                           TextArgument::Text(jobName != nullptr ? jobName : u"")});
    auto* box = new (std::nothrow) CAbyssTeamRequestMsgBox;
    if (box == nullptr) return;
    // Filled in before Show, because the box answers with this id and is looked up by it.
    box->requesterId = requesterId;
    box->level = level;
    box->jobId = job;
    if (!box->Show(LookupTextF("GAME_ABYSSTEAM_REGIST_MSG_TITLE").c_str(), text.c_str(), false, kMsgBoxOkCancel,
                   kRequestBoxLifeMs, 0, 0, nullptr, 1)) {
        // A box that could not be shown has to be discarded here, as nobody else will do it. After
        // a successful Show the pointer is not kept.
        CCtrWinPtr::Discard(box);
    }
}

void CloseAbyssTeamRequestBoxes() { CloseMsgBoxes(std::span<const MsgBoxKind>(&kAbyssTeamRequestBoxKind, 1)); }

CAbyssTeamLeaveMsgBox* FindAbyssTeamLeaveMsgBox() {
    for (CBaseMsgBox* box : GetOpenMsgBoxes()) {
        // The kind identifies the class, so the static cast is enough.
        if (box->GetKind() == kAbyssTeamLeaveBoxKind) return static_cast<CAbyssTeamLeaveMsgBox*>(box);
    }
    return nullptr;
}

CAbyssTeamLeaveMsgBox* ShowAbyssTeamLeaveMsgBox(const char16_t* title, const char16_t* text, bool modal,
                                                MsgBoxType type, uint32_t autoCloseMs, int32_t ownerTaskId,
                                                uint32_t ownerTaskTag, vanta::CCtrl* owner, int32_t answerId) {
    // One leave box at a time. Null therefore has three meanings for the caller: a box was already
    // open, memory ran out, or the box could not be shown.
    if (FindAbyssTeamLeaveMsgBox() != nullptr) return nullptr;
    auto* box = new (std::nothrow) CAbyssTeamLeaveMsgBox;
    if (box == nullptr) return nullptr;
    if (!box->Show(title, text, modal, type, autoCloseMs, ownerTaskId, ownerTaskTag, owner, answerId)) {
        CCtrWinPtr::Discard(box);
        return nullptr;
    }
    return box;
}

// ---- openers ----

void OpenAbyssTeamSetWnd() {
    CAbyssTeamSetWnd& window = CAbyssTeamSetWnd::Instance();
    if (window.IsCreated()) {
        // An open window is brought forward with what the player has typed so far; nothing is
        // reset.
        window.Activate();
        return;
    }
    LayoutBox base = GetLayoutBox(SetLayout(), u"BASE");
    // A layout without a usable size gives a 300 by 212 window, the same height that OnCreate
    // falls back to.
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 300, 212};
    CreateAbyssDialog(window, SetPlace(), base, LookupTextF("GAME_ABYSSTEAM_SET_TITLE"), kTeamSetStyle,
                      CAbyssTeamSetWnd::kWindowId);
}

void CloseAbyssTeamSetWnd() {
    if (CAbyssTeamSetWnd::Instance().IsCreated()) CAbyssTeamSetWnd::Instance().Destroy();
}

bool IsAbyssTeamSetWndOpen() { return CAbyssTeamSetWnd::Instance().IsCreated(); }

void OpenAbyssTeamDetailWnd(int32_t row) {
    CAbyssTeamDetailWnd& window = CAbyssTeamDetailWnd::Instance();
    if (window.IsCreated()) {
        // An open window is reused: it comes to the front and ShowTeam below switches it to the
        // new row.
        window.Activate();
    } else {
        LayoutBox base = GetLayoutBox(DetailLayout(), u"BASE");
        if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 220, 140};
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr) return;
        const WindowPlacement& p = DetailPlace();
        const bool centred = p.Unread();
        // Without a remembered place the window is created at 0, 0 and centred once it exists.
        const int32_t x = centred ? 0 : p.x, y = centred ? 0 : p.y;
        if (!window.Create(LookupTextF("GAME_ABYSSTEAM_DETAIL_TITLE").c_str(), kTeamSetStyle,
                           Rect{x, y, x + base.cx, y + base.cy}, desktop, CAbyssTeamDetailWnd::kWindowId)) {
            return;
        }
        if (centred) window.CenterWindow();
    }
    // Must follow the creation, because ShowTeam does nothing to the labels of a window that is
    // not created.
    window.ShowTeam(row);
}

void CloseAbyssTeamDetailWnd() {
    if (CAbyssTeamDetailWnd::Instance().IsCreated()) CAbyssTeamDetailWnd::Instance().Destroy();
}

bool IsAbyssTeamDetailWndOpen() { return CAbyssTeamDetailWnd::Instance().IsCreated(); }

void OpenAbyssTeamPwdInputWnd(int32_t teamId) {
    CAbyssTeamPwdInputWnd& window = CAbyssTeamPwdInputWnd::Instance();
    // While the box is open a second call changes nothing, not even the team id, so the password
    // goes to the team the box was opened for.
    if (window.IsCreated()) return;
    // Borrows the layout of the general text input box, with 288 by 56 as the fallback.
    const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_INPUT_STRING"), u"BASE");
    const Rect r = base.cx > 0 && base.cy > 0 ? LayoutBoxRect(base) : Rect{0, 0, 288, 56};
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    // OnOK sends the join with this id, so it is set before the box can be used.
    window.SetTeamId(teamId);
    if (!window.Create(LookupTextF("GAME_CHATROOM_INPUT_PWD").c_str(), kPwdBoxStyle, r, desktop,
                       CAbyssTeamPwdInputWnd::kWindowId)) {
        return;
    }
    // This box keeps no remembered place and is centred at each opening.
    window.CenterWindow();
}

void CloseAbyssTeamPwdInputWnd() {
    if (CAbyssTeamPwdInputWnd::Instance().IsCreated()) CAbyssTeamPwdInputWnd::Instance().Destroy();
}

bool IsAbyssTeamPwdInputWndOpen() { return CAbyssTeamPwdInputWnd::Instance().IsCreated(); }
