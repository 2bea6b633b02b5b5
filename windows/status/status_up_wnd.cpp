/*
 * Runs the own player's status sheet, where points put on the six stats stay pending until they
 * are confirmed, and a smaller window that lists the dual jobs. A snapshot of the player's data
 * and the pending array feed the sheet computation, whose result sets the buttons and the drawn
 * numbers. Update sends the planned stats when the preview clock is due, SetPreviewResult stores
 * the derived values that come back, and OnOK sends the pending points. Both windows are static
 * objects that outlive their closing, so creating and closing the sheet must reset its state. The
 * sheet also moves a docked equipment window along with it, and the last function registers both
 * windows with their actions.
 */
#include "windows/status/status_up_wnd.h"

#include <algorithm>
#include <utility>

#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "chara/own_player_values.h"
#include "chara/own_status_points.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/daily_tables.h"
#include "data/dual_job_tables.h"
#include "data/war_order_tables.h"
#include "game/item_manager.h"
#include "game/slash_commands.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "services/util/name_tables.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/number_image.h"
#include "ui/framework/shortcut_tool.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/status/equip_window.h"

using vanta::Rect;

namespace {

// The section is taken from the class constant, so SaveStatusUpWinVisible writes its flag under
// the class's own place section.
constexpr const char* kStatusUpSection = CStatusUpWin::kPlaceSection;
constexpr uint32_t kStatusUpStyle = 0x12C08000;
constexpr uint32_t kStatusDualStyle = 0x12C00000;
constexpr uint32_t kStatusUpButtonStyle = 0x30000000;
constexpr int32_t kStatusUpPlainId = 16;
constexpr int32_t kStatusUpCaptionIcon = 3316;
constexpr int32_t kStatusUpFont = 1;
// Added to a region key when the region is registered and taken off again in GetToolTip. Key 26
// travels as 1026.
constexpr int32_t kStatusUpTipBase = 1000;
// Drawn beside the extra value as its maximum. Nothing in the sheet's code clamps the value to it.
constexpr int32_t kStatusUpExMaximum = 210;
constexpr int32_t kStatusUpBoxId = 9;
// Pixels between the sheet and the desktop edge below which the docked equipment window changes
// sides.
constexpr int32_t kStatusUpDockSnap = 10;
constexpr int32_t kStatusUpRowStep = 15;
constexpr int32_t kStatusUpDerivedLeft = 205;
constexpr int32_t kStatusUpDerivedTop = 24;

WindowParamId StatusUpLayout() { return WindowParamDoc::FindWindowId(u"UI_STATUS"); }
WindowParamId StatusDualLayout() { return WindowParamDoc::FindWindowId(u"UI_STATUS_DUAL"); }

std::u16string StatusUpText(const char* key) { return LookupTextF("%s", key); }

// The own player's dual job and its level. The base information's job field
// beside the job is the joint job (41 or 42), shown as the job's name.
int32_t StatusDualJobId() { return GetOwnPlayerValues().dualJobIndex; }
int32_t StatusDualJobLevel() { return GetOwnPlayerValues().dualJobValue; }

// Shifts a rectangle down by the given pixels and keeps its size. It lets the row functions stay
// free of the dual-job offset.
Rect StatusUpMoved(const Rect& r, int32_t by) { return Rect{r.left, r.top + by, r.right, r.bottom + by}; }

vanta::CCtrlDesktop* StatusUpDesktop() { return vanta::CCtrlBase::GetDesktop(); }

// Replaces the button's tooltip. Earlier tools are deleted first, so repeated calls, as for the
// expand button at every toggle, leave one text. A null key just removes the tip, and without a
// desktop or tooltip control nothing happens.
void StatusUpButtonTip(vanta::CCtrlBase& button, const char* key) {
    vanta::CCtrlDesktop* desktop = StatusUpDesktop();
    if (desktop == nullptr || desktop->ToolTip() == nullptr) return;
    desktop->ToolTip()->DelAllTools(&button);
    if (key != nullptr) desktop->ToolTip()->AddTool(&button, StatusUpText(key).c_str(), nullptr, 0);
}

// The text keys of the window's tooltip regions by key (empty: no region).
const char* StatusUpTipKey(int32_t key) {
    // Indexed by key minus 20, in blocks that RegisterToolTips counts on: 0 to 5 are HP, MP and SP
    // as label and value pairs, 6 to 15 the labels from ATK to CSPD, 16 to 25 their values, 26 to
    // 35 the third column, 36 to 38 the last three labels and 39 to 41 their values. An entry
    // added in the middle would shift the texts of all later keys.
    static constexpr const char* kDerived[] = {
        "GAME_STATUS_HP",     "GAME_STATUS_HP_L",     "GAME_STATUS_MP",       "GAME_STATUS_MP_L",
        "GAME_STATUS_SP",     "GAME_STATUS_SP_L",     "GAME_STATUS_ATK",      "GAME_STATUS_MATK",
        "GAME_STATUS_DEF",    "GAME_STATUS_MDEF",     "GAME_STATUS_SHIT",     "GAME_STATUS_LHIT",
        "GAME_STATUS_SAVOID", "GAME_STATUS_LAVOID",   "GAME_STATUS_ASPD",     "GAME_STATUS_CSPD",
        "GAME_STATUS_ATK_L",  "GAME_STATUS_MATK_L",   "GAME_STATUS_DEF_L",    "GAME_STATUS_MDEF_L",
        "GAME_STATUS_SHIT_L", "GAME_STATUS_LHIT_L",   "GAME_STATUS_SAVOID_L", "GAME_STATUS_LAVOID_L",
        "GAME_STATUS_ASPD_L", "GAME_STATUS_CSPD_L",   "GAME_STATUS_ATK_R",    "GAME_STATUS_MATK_R",
        "GAME_STATUS_DEF_R",  "GAME_STATUS_MDEF_R",   "GAME_STATUS_SHIT_L",   "GAME_STATUS_LHIT_L",
        "GAME_STATUS_SAVOID_L", "GAME_STATUS_LAVOID_L", "GAME_STATUS_ASPD_L", "GAME_STATUS_CSPD_L",
        "GAME_STATUS_PAYL",   "GAME_STATUS_CAPA",     "GAME_STATUS_WRP",      "GAME_STATUS_PAYL_L",
        "GAME_STATUS_CAPA_L", "GAME_STATUS_WRP_L"};
    // The next three ranges hold six keys each, one per stat row, and the six rows of a column
    // share a text.
    if (key >= 2 && key <= 7) return "GAME_STATUS_DEFAULT";
    if (key >= 8 && key <= 13) return "GAME_STATUS_RISE";
    if (key >= 14 && key <= 19) return "GAME_STATUS_NEEDBONUS";
    // The table has 42 entries for keys 20 to 61, so the range check is also the bounds check. Key
    // 26 gives index 6, the ATK label.
    if (key >= 20 && key <= 61) return kDerived[key - 20];
    if (key == 64) return "GAME_STATUS_BALOON_PERCENT";
    if (key == 65) return "GAME_STATUS_BALOON_MINUS";
    if (key == 66) return "GAME_STATUS_LVBONUS";
    if (key == 67) return "GAME_STATUS_EX_POINT";
    if (key == 68) return "GAME_STATUS_BONUS";
    return nullptr;
}

// The sheet's places (client pixels before the dual-job offset).
Rect StatRowRect(int32_t stat) {
    // Rows are 14 pixels high in steps of 15, so one pixel stays free between them. Stat 2 starts
    // at 79 + 30 = 109. The buttons in OnCreate repeat this formula and must move with it.
    const int32_t top = 79 + kStatusUpRowStep * stat;
    return Rect{9, top, 192, top + 14};
}
Rect DerivedRowRect(int32_t row) {
    // Row 3 starts at 24 + 45 = 69. This column takes no dual-job offset, neither in Draw nor in
    // RegisterToolTips.
    const int32_t top = kStatusUpDerivedTop + kStatusUpRowStep * row;
    return Rect{kStatusUpDerivedLeft, top, kStatusUpDerivedLeft + 190, top + 14};
}
// The sheet's derived rows: the value index drawn on the row and, for the
// attack and defence rows, the rate beside it.
struct StatusUpDerivedRow {
    // A text key, looked up again at every draw.
    const char* label;
    // Index into the snapshot's derived array, and into the preview array, which has the same
    // layout.
    int32_t value;
    int32_t rate;  // -1 none
    // The value is held in tenths and Draw divides it by ten.
    bool tenths;
};
// The order is tied to RegisterToolTips, which tells rows apart by number: 0 to 2 have no rate, 3
// to 6 have one, 7 to 12 again have none, and 13 to 15 are the values in tenths. Moving a row
// means changing those limits too.
constexpr StatusUpDerivedRow kStatusUpDerivedRows[] = {
    {"GAME_STATUS_HP", 0, -1, false},    {"GAME_STATUS_MP", 1, -1, false},      {"GAME_STATUS_SP", 2, -1, false},
    {"GAME_STATUS_ATK", 3, 13, false},   {"GAME_STATUS_MATK", 4, 14, false},    {"GAME_STATUS_DEF", 5, 15, false},
    {"GAME_STATUS_MDEF", 6, 16, false},  {"GAME_STATUS_SHIT", 7, -1, false},    {"GAME_STATUS_LHIT", 8, -1, false},
    {"GAME_STATUS_SAVOID", 9, -1, false}, {"GAME_STATUS_LAVOID", 10, -1, false}, {"GAME_STATUS_ASPD", 11, -1, false},
    {"GAME_STATUS_CSPD", 12, -1, false}, {"GAME_STATUS_PAYL", 17, -1, true},    {"GAME_STATUS_CAPA", 18, -1, true},
    {"GAME_STATUS_WRP", 19, -1, true},
};
// Sixteen rows. The frame in Draw takes its height from this count.
constexpr int32_t kStatusUpDerivedRowCount = static_cast<int32_t>(std::size(kStatusUpDerivedRows));

}  // namespace

// ---- the own player's values ----

StatusUpSnapshot TakeStatusUpSnapshot() {
    // Without an own player the default snapshot is returned, so callers need no null check of
    // their own.
    StatusUpSnapshot s;
    CMyPlayerChara* own = OwnPlayerChara();
    if (own == nullptr) return s;
    const CMyPlayerChara::StatBlock& block = own->GetStatBlock();
    for (int32_t i = 0; i < kStatusStatCount; ++i) {
        // The three lines of the block are base value, bonus and cost, indexed by stat. The cast
        // to 16 signed bits keeps negative values: a bonus word of 0xFFFB becomes -5, which Draw
        // shows as a minus sign and 5.
        s.points.base[i] = static_cast<int16_t>(block[0][static_cast<size_t>(i)]);
        s.bonus[i] = static_cast<int16_t>(block[1][static_cast<size_t>(i)]);
        s.points.serverCost[i] = static_cast<int16_t>(block[2][static_cast<size_t>(i)]);
    }
    s.points.statusPoints = GetOwnStatusPoints().points;
    // Keeps the low six bits, one per stat. StatRow tests bit n for stat n.
    s.points.highCapFlags = static_cast<uint8_t>(GetOwnPlayerValues().statusFlags & 0x3F);
    s.extraValue = GetOwnStatusPoints().extraValue;
    const CharaBaseInfo& base = own->GetBaseInfo();
    s.level = base.level;
    // The header's job level is the joint job's while one is set.
    s.jobLevel = own->GetCurrentJobLevel();
    const CharaStatusInfo& status = own->GetStatusInfo();
    // Entries 0 to 2 are HP, MP and SP, 3 to 12 run from ATK to CSPD, 13 to 16 are the rates, and
    // 17 to 19 payload, capacity and weight. kStatusUpDerivedRows refers to these positions.
    s.derived[0] = status.words[2];
    s.derived[1] = status.words[5];
    s.derived[2] = status.words[7];
    // The status values (535) after the run speed: ATK .. CSPD, the four
    // rates, then payload, capacity and weight among the further values.
    for (int32_t i = 0; i < 14; ++i) s.derived[static_cast<size_t>(3 + i)] = own->GetStatusValue(1 + i);
    for (int32_t i = 0; i < 3; ++i) s.derived[static_cast<size_t>(17 + i)] = own->GetStatusValue(15 + i);
    return s;
}

std::array<int64_t, kStatusDerivedCount> StatusPreviewDerived(const StatusPreview& preview) {
    // Puts a preview into the same order as the snapshot's derived values, so that DerivedValue
    // can compare the two by index. If one layout changes, the other must change with it.
    std::array<int64_t, kStatusDerivedCount> d{};
    for (size_t i = 0; i < 3; ++i) d[i] = preview.wide[i];
    for (size_t i = 0; i < 14; ++i) d[3 + i] = preview.values[1 + i];
    for (size_t i = 0; i < 3; ++i) d[17 + i] = preview.values[15 + i];
    return d;
}

void CAutoParamMsgBox::OnOK() {
    // The modal style, flag and layer are cleared before the base handler runs, so the handler and
    // whatever it sets off already find a box that is no longer modal.
    style &= ~vanta::kStyleModal;
    modal = 0;
    layer = 0;
    CMsgBox2::OnOK();
}

// ---- the status sheet ----

CStatusUpWin& CStatusUpWin::Instance() {
    // A single static object serves every opening of the sheet. Members keep their values after
    // the window is destroyed unless OnCreate or OnClose resets them.
    static CStatusUpWin window;
    return window;
}

int32_t CStatusUpWin::OnCreate() {
    SetIconImage(kStatusUpCaptionIcon);
    const CMyPlayerChara* own = OwnPlayerChara();
    // Read before any control is placed. Refresh compares hasDualJob_ with the player's state and
    // shifts the stat rows on a difference, so the value stored here must match the offset the
    // rows are created with.
    hasDualJob_ = own != nullptr && StatusDualJobId() > 0;
    isDem_ = own != nullptr && own->GetBaseInfo().race == kRaceDem;
    const int32_t off = Offset();
    for (int32_t i = 0; i < kStatusStatCount; ++i) {
        // The stat buttons get the offset at creation, because ApplyExpandState does not move
        // them. The buttons further down are created without it and are put in place by
        // ApplyExpandState.
        const int32_t top = 79 + kStatusUpRowStep * i + off;
        vanta::CButton& up = increase_[static_cast<size_t>(i)];
        up.Create(kStatusUpButtonStyle, Rect{177, top, 191, top + 14}, this, kStatusUpFirstIncrease + i);
        up.SetImages(1104, 1107, 1105);
        up.SetFocusAndDisabledImages(1106, 1108);
        vanta::CButton& down = decrease_[static_cast<size_t>(i)];
        down.Create(kStatusUpButtonStyle, Rect{124, top, 138, top + 14}, this, kStatusUpFirstDecrease + i);
        down.SetImages(1109, 1112, 1110);
        down.SetFocusAndDisabledImages(1111, 1113);
        // This race gets no raising or lowering by hand: both buttons are hidden here, and Refresh
        // keeps them disabled as well.
        if (isDem_) {
            up.ShowWindow(0);
            down.ShowWindow(0);
        }
    }
    ok_.Create(kStatusUpButtonStyle, Rect{20, 249, 93, 270}, this, 1);
    ok_.SetImages(1096, 1099, 1097);
    ok_.SetFocusAndDisabledImages(1098, 1096);
    cancel_.Create(kStatusUpButtonStyle, Rect{107, 249, 180, 270}, this, 2);
    cancel_.SetImages(1100, 1103, 1101);
    cancel_.SetFocusAndDisabledImages(1102, 1100);
    auto_.Create(kStatusUpButtonStyle, Rect{54, 174, 147, 195}, this, kStatusUpAutoId);
    auto_.SetImages(1092, 1095, 1093);
    auto_.SetFocusAndDisabledImages(1094, 1092);
    if (isDem_) auto_.ShowWindow(0);
    expand_.Create(kStatusUpButtonStyle, Rect{181, 231, 195, 245}, this, kStatusUpExpandId);
    dualJob_.Create(kStatusUpButtonStyle, Rect{54, 87, 147, 108}, this, kStatusUpDualJobId);
    dualJob_.SetImages(1088, 1091, 1089);
    dualJob_.SetFocusAndDisabledImages(1090, 1088);
    if (!isDem_) {
        StatusUpButtonTip(ok_, "GAME_STATUS_OK");
        StatusUpButtonTip(cancel_, "GAME_STATUS_CANCEL");
        StatusUpButtonTip(auto_, "GAME_STATUS_AUTO");
    }
    StatusUpButtonTip(dualJob_, "GAME_STATUS_DUAL_B");
    const LayoutBox shortBox = GetLayoutBox(StatusUpLayout(), u"BASE_SHORT");
    const LayoutBox longBox = GetLayoutBox(StatusUpLayout(), u"BASE_LONG");
    shortSize_ = vanta::Point{shortBox.cx, shortBox.cy};
    longSize_ = vanta::Point{longBox.cx, longBox.cy};
    // An empty picture that is handed to the message boxes as the receiver of their answer. The
    // answer arrives in OnMessage as a WM_COMMAND.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    box_ = nullptr;
    // Pending points and the preview flag must be clear before ApplyExpandState, since its Refresh
    // computes the sheet from them and the static object may still hold values from an earlier
    // opening.
    pending_ = {};
    previewShown_ = false;
    collapsed_ = false;
    ApplyExpandState();
    TakeSnapshot();
    // Starts the preview clock from the stats as they stand at opening, with nothing pending.
    clock_.Reset(StatusPreviewValues(snapshot_.points, pending_), platform::GetClock().Milliseconds());
    static constexpr int32_t kPictures[3] = {539, 541, 542};
    static constexpr const char* kPictureTips[3] = {"GAME_STATUS_RACE", "GAME_STATUS_JOB", "GAME_STATUS_DUAL"};
    for (int32_t k = 0; k < 3; ++k) {
        vanta::CPicBox& p = pictures_[static_cast<size_t>(k)];
        // Tops 42, 57 and 72 are the heights at which Draw writes the race, job and dual job
        // texts.
        const int32_t top = 42 + kStatusUpRowStep * k;
        p.Create(vanta::kStyleVisible, Rect{9, top, 57, top + 12}, this, 145 + k);
        p.SetImage(kPictures[k]);
        StatusUpButtonTip(p, kPictureTips[k]);
    }
    if (isDem_) pictures_[1].ShowWindow(0);
    levelLabel_.Create(vanta::kStyleVisible, StatusUpText("GAME_STATUS_LV").c_str(), Rect{9, 22, 49, 36}, this,
                       kStatusUpPlainId);
    jobLevelLabel_.Create(vanta::kStyleVisible, StatusUpText(isDem_ ? "GAME_STATUS_CL" : "GAME_STATUS_JOBLV").c_str(),
                          Rect{110, 22, 150, 36}, this, kStatusUpPlainId);
    for (vanta::CStatic* s : {&levelLabel_, &jobLevelLabel_}) {
        s->SetFont(vanta::GetTexFont(kStatusUpFont));
        s->textColour = GetTextColor(83);
    }
    static constexpr const char* kStatTips[kStatusStatCount] = {"GAME_STATUS_STR", "GAME_STATUS_DEX", "GAME_STATUS_INT",
                                                                "GAME_STATUS_VIT", "GAME_STATUS_AGI", "GAME_STATUS_MAG"};
    for (int32_t i = 0; i < kStatusStatCount; ++i) {
        vanta::CPicBox& label = labels_[static_cast<size_t>(i)];
        const int32_t top = 80 + kStatusUpRowStep * i + off;
        label.Create(vanta::kStyleVisible, Rect{9, top, 57, top + 12}, this, 139 + i);
        label.SetImage(564 + i);
        StatusUpButtonTip(label, kStatTips[i]);
    }
    // Needs the third picture, so it can run only after the picture loop has created it.
    UpdateDualJobControls();
    RegisterToolTips();
    // The dock state is cleared before the equipment window is asked. If that window is already
    // open, it works out the docking itself; otherwise it is opened and docked on the right side.
    equipDock_ = 0;
    lastRect_ = Rect{};
    if (IsEquipWindowOpen()) {
        CEquipWindow::Instance().UpdateStatusDock();
    } else {
        OpenEquipWindow();
        if (IsEquipWindowOpen()) {
            CEquipWindow::Instance().SetStyle(1, 1);
            SetEquipDock(2);
            PlaceDockedEquipWindow();
        }
    }
    Activate();
    // Runs after all controls exist, because it ends in a full Refresh.
    ReadStatLimitFlags();
    return CCtrlDialog::OnCreate();
}

void CStatusUpWin::UpdateDualJobControls() {
    // The button and the third picture appear and vanish together with the dual job. The rows
    // below them are moved elsewhere, in Refresh.
    const int32_t show = hasDualJob_ ? 1 : 0;
    dualJob_.ShowWindow(show);
    dualJob_.EnableWindow(show);
    pictures_[2].ShowWindow(show);
}

void CStatusUpWin::TakeSnapshot() {
    snapshot_ = TakeStatusUpSnapshot();
    // A shown preview is left alone, so a refresh caused by other events does not wipe it. With no
    // preview shown, the array follows the current values.
    if (!previewShown_) preview_ = snapshot_.derived;
}

void CStatusUpWin::ResetPending() {
    // Drops the planned points without telling the server. The snapshot is taken again so that the
    // next plan starts from the player's present values.
    pending_ = {};
    TakeSnapshot();
    resetSnapshot_ = snapshot_;
}

void CStatusUpWin::ApplyExpandState() {
    // Positions are computed from fixed coordinates plus the offset and not from the present
    // place, so the method may be called any number of times without the buttons drifting.
    const int32_t off = Offset();
    ok_.SetWindowPos(0, 20, 249 + off, 0, 0, vanta::kMoveOnly);
    cancel_.SetWindowPos(0, 107, 249 + off, 0, 0, vanta::kMoveOnly);
    auto_.SetWindowPos(0, 54, 174 + off, 0, 0, vanta::kMoveOnly);
    expand_.SetWindowPos(0, 181, 231 + off, 0, 0, vanta::kMoveOnly);
    const vanta::Point size = collapsed_ ? shortSize_ : longSize_;
    // A layout box without a size leaves the window as large as it was. The offset is added to the
    // height, so the moved rows still fit.
    if (size.x > 0 && size.y > 0) SetWindowPos(0, 0, 0, size.x, size.y + off, vanta::kSizeOnly);
    if (collapsed_) {
        expand_.SetImages(1104, 1107, 1105);
        expand_.SetFocusAndDisabledImages(1106, -1);
        StatusUpButtonTip(expand_, "GAME_STATUS_EXP_PLUS");
    } else {
        expand_.SetImages(1109, 1112, 1110);
        expand_.SetFocusAndDisabledImages(1111, -1);
        StatusUpButtonTip(expand_, "GAME_STATUS_EXP_MINUS");
    }
    // Visibility depends on the race alone. Both buttons stay available in the collapsed sheet.
    ok_.ShowWindow(isDem_ ? 0 : 1);
    cancel_.ShowWindow(isDem_ ? 0 : 1);
    Refresh();
}

void CStatusUpWin::Refresh() {
    // Before creation or without an own player nothing is changed, so the last texts and numbers
    // remain.
    if (!IsCreated()) return;
    const CMyPlayerChara* own = OwnPlayerChara();
    if (own == nullptr) return;
    const CharaBaseInfo& base = own->GetBaseInfo();
    const bool dual = StatusDualJobId() > 0;
    // The dual job was gained or lost while the sheet was open. The labels and stat buttons are
    // moved by the difference, relative to where they are, so this block must run once per change.
    if (dual != hasDualJob_) {
        const int32_t by = dual ? kDualOffset : -kDualOffset;
        // Must be set before ApplyExpandState is called. That call refreshes again, finds both
        // flags equal and goes on to fill the sheet; with the old value the two methods would call
        // each other without end.
        hasDualJob_ = dual;
        UpdateDualJobControls();
        for (int32_t i = 0; i < kStatusStatCount; ++i) {
            for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{
                     &labels_[static_cast<size_t>(i)], &increase_[static_cast<size_t>(i)], &decrease_[static_cast<size_t>(i)]}) {
                Rect r;
                c->GetRect(&r);
                c->SetWindowPos(0, r.left, r.top + by, 0, 0, vanta::kMoveOnly);
            }
        }
        ApplyExpandState();  // refreshes again
        RegisterToolTips();
        return;
    }
    TakeSnapshot();
    if (!isDem_) {
        const char16_t* job = GetJobName(base.jobId);
        // A joint job takes the place of the job name. Without one, a missing or empty name falls
        // back to the novice text.
        if (base.dualJobId > 0) {
            jobText_ = LookupTextF("GAME_JOINTJOB_%d", base.dualJobId);
        } else {
            jobText_ = job != nullptr && *job != 0 ? std::u16string(job) : StatusUpText("GAME_STATUS_NOVIS");
        }
        const DualJobRecord dualRecord = CDualJobInfoContainer::Instance().Find(StatusDualJobId());
        // The name is looked up when a dual job is set and its record has a job id of zero or
        // more. Otherwise the text is empty and Draw skips it.
        const char16_t* dualName = dual && dualRecord.jobId >= 0 ? GetJobName(dualRecord.jobId) : nullptr;
        dualJobText_ = dualName != nullptr ? dualName : u"";
    }
    static constexpr const char* kHighRaces[4] = {"GAME_RACE_HIHUMAN", "GAME_RACE_ARCANGEL", "GAME_RACE_HIDEVIL",
                                                  "GAME_RACE_DEM"};
    if (base.raceRank > 0) {
        // The index is limited to the last entry, so a race of 3 or above takes the fourth name.
        raceText_ = StatusUpText(kHighRaces[std::min<int32_t>(base.race, 3)]);
    } else {
        const char16_t* race = GetRaceName(base.race);
        raceText_ = race != nullptr ? race : u"";
    }
    levelBonus_ = StatusLevelBonus(base.level);
    // Must follow TakeSnapshot, since costs, remaining points and button states come from the
    // fresh snapshot together with the pending points. StatRow and Draw read the result.
    sheet_ = ComputeStatusUpSheet(snapshot_.points, pending_);
    for (int32_t i = 0; i < kStatusStatCount; ++i) {
        // Collapsing the sheet disables raising and lowering, though points already pending are
        // kept.
        increase_[static_cast<size_t>(i)].EnableWindow(!collapsed_ && !isDem_ && sheet_.canIncrease[static_cast<size_t>(i)] ? 1 : 0);
        decrease_[static_cast<size_t>(i)].EnableWindow(!collapsed_ && !isDem_ && sheet_.canDecrease[static_cast<size_t>(i)] ? 1 : 0);
    }
}

std::array<StatusUpNumber, 3> CStatusUpWin::StatRow(int32_t stat) const {
    const size_t i = static_cast<size_t>(stat);
    const StatusUpInput& in = snapshot_.points;
    const bool high = ((in.highCapFlags >> stat) & 1) != 0;
    // The value shown includes the pending points. Their kind wins over the one for a raised cap:
    // a base of 50 with 3 pending gives 53 in kind 2, and once nothing is pending the same stat
    // uses 5 or 4, depending on its flag.
    StatusUpNumber value{in.base[i] + pending_[i], pending_[i] > 0 ? 2 : high ? 5 : 4};
    StatusUpNumber bonus{snapshot_.bonus[i], 4};
    StatusUpNumber cost{sheet_.cost[i], 4};
    return {value, bonus, cost};
}

StatusUpNumber CStatusUpWin::DerivedValue(int32_t row) const {
    const size_t i = static_cast<size_t>(row);
    const int64_t current = snapshot_.derived[i];
    if (!previewShown_) return StatusUpNumber{current, 4};
    const int64_t previewed = preview_[i];
    // A previewed value gets kind 2 when it is above the current one, kind 1 when below and kind 4
    // when equal. With 120 now, a preview of 131 is drawn as 131 in kind 2.
    return StatusUpNumber{previewed, previewed > current ? 2 : previewed < current ? 1 : 4};
}

void CStatusUpWin::SetPreviewResult(const StatusPreview& preview) {
    preview_ = StatusPreviewDerived(preview);
    int32_t sum = 0;
    for (int32_t p : pending_) sum += p;
    // An answer can arrive after the plan was cancelled or sent. With a pending sum of zero it is
    // stored but not shown, and the next snapshot overwrites it.
    previewShown_ = sum != 0;
}

void CStatusUpWin::SendPreviewIfDirty() {
    // Works only while a preview is on display: it asks for new values and shows the current ones
    // until SetPreviewResult raises the flag again. With no preview shown there is nothing to
    // renew.
    if (!IsCreated() || !previewShown_) return;
    const StatusStats values = StatusPreviewValues(snapshot_.points, pending_);
    std::array<uint16_t, kStatusStatCount> wire{};
    for (size_t i = 0; i < wire.size(); ++i) wire[i] = static_cast<uint16_t>(values[i]);
    SendStatusPointPreview(wire.data(), kStatusStatCount);
    // Cleared before Refresh, so that TakeSnapshot copies the current derived values into the
    // preview array.
    previewShown_ = false;
    Refresh();
}

void CStatusUpWin::ReadStatLimitFlags() {
    snapshot_.points.highCapFlags = static_cast<uint8_t>(GetOwnPlayerValues().statusFlags & 0x3F);
    Refresh();
}

void CStatusUpWin::SetEquipDock(int32_t state) {
    // State 0 means undocked, 1 to the left of the sheet and 2 to the right.
    equipDock_ = state;
    CEquipWindow::Instance().SetStatusDocked(state != 0);
    // Forgets the last placement. PlaceDockedEquipWindow would otherwise return early for a sheet
    // that has not moved, and the new side would not take effect.
    lastRect_ = Rect{};
}

void CStatusUpWin::PlaceDockedEquipWindow() {
    if (!IsCreated() || !IsEquipWindowOpen()) return;
    const Rect s = GetAbsRect();
    // Update comes here each time while docked, so an unchanged sheet rectangle ends the work
    // early.
    if (s.left == lastRect_.left && s.top == lastRect_.top && s.right == lastRect_.right && s.bottom == lastRect_.bottom)
        return;
    const vanta::CCtrlDesktop* desktop = StatusUpDesktop();
    // Changing sides makes sense only if the sheet is narrower than the desktop; a sheet of full
    // width would touch both edges.
    if (desktop != nullptr && s.Width() < desktop->GetAbsRect().Width()) {
        const Rect d = desktop->GetAbsRect();
        // With the desktop ending at 1024 and the sheet at 1018, the gap of 6 is below 10 and the
        // equipment window goes to the left. The else keeps the second test from turning it back
        // in the same call.
        if (equipDock_ == 2 && d.right - s.right < kStatusUpDockSnap) equipDock_ = 1;
        else if (equipDock_ == 1 && s.left - d.left < kStatusUpDockSnap) equipDock_ = 2;
    }
    CEquipWindow& equip = CEquipWindow::Instance();
    if (equipDock_ == 2) equip.SetWindowPos(0, s.right, s.top, 0, 0, vanta::kMoveOnly);
    // On the left, the equipment window's own width is subtracted so that its right edge meets the
    // sheet's left edge.
    if (equipDock_ == 1) equip.SetWindowPos(0, s.left - equip.Width(), s.top, 0, 0, vanta::kMoveOnly);
    lastRect_ = s;
}

int32_t CStatusUpWin::Update() {
    // A hidden sheet sends no preview requests and does not move the equipment window.
    if (IsVisible()) {
        const uint32_t now = platform::GetClock().Milliseconds();
        const StatusStats values = StatusPreviewValues(snapshot_.points, pending_);
        // The clock decides whether the planned stats are sent now. The raise, lower and automatic
        // paths report their edits to it through Changed instead of sending requests themselves.
        if (clock_.Due(values, now)) {
            std::array<uint16_t, kStatusStatCount> wire{};
            for (size_t i = 0; i < wire.size(); ++i) wire[i] = static_cast<uint16_t>(values[i]);
            SendStatusPointPreview(wire.data(), kStatusStatCount);
        }
        if (equipDock_ != 0) PlaceDockedEquipWindow();
    }
    return CCtrlDialog::Update();
}

int32_t CStatusUpWin::OnNcMouse(uint32_t message, int32_t x, int32_t y, int32_t hit) {
    const int32_t result = CCtrlDialog::OnNcMouse(message, x, y, hit);
    // While undocked, the equipment window checks during mouse moves whether it should dock. Once
    // docked, Update takes over the placing.
    if (message == platform::WM_MOUSEMOVE && equipDock_ == 0 && IsEquipWindowOpen())
        CEquipWindow::Instance().UpdateStatusDock();
    return result;
}

void CStatusUpWin::OnMoveEnd() {
    CCtrlDialog::OnMoveEnd();
    if (equipDock_ == 0 && IsEquipWindowOpen()) CEquipWindow::Instance().UpdateStatusDock();
}

int32_t CStatusUpWin::OnCommand(int32_t id) {
    const uint32_t now = platform::GetClock().Milliseconds();
    if (id >= kStatusUpFirstIncrease && id < kStatusUpFirstIncrease + kStatusStatCount) {
        if (OwnPlayerChara() == nullptr) return 1;
        const StatusRaise raised = RaiseStatusStat(snapshot_.points, pending_, id - kStatusUpFirstIncrease);
        // A stat at its cap is reported in the log. Any result other than kAtCap and kRaised
        // changes nothing and gives no message.
        if (raised == StatusRaise::kAtCap) AddLogMessage(0, StatusUpText("GAME_STATUS_CANT_UP").c_str());
        if (raised == StatusRaise::kRaised) {
            Refresh();
            // Called only after a real change, here and for lowering, so clicks without effect do
            // not restart the clock.
            clock_.Changed(now);
        }
        return 1;
    }
    if (id >= kStatusUpFirstDecrease && id < kStatusUpFirstDecrease + kStatusStatCount) {
        if (LowerStatusStat(snapshot_.points, pending_, id - kStatusUpFirstDecrease)) {
            Refresh();
            clock_.Changed(now);
        }
        return 1;
    }
    switch (id) {
        case kStatusUpExpandId:
            collapsed_ = !collapsed_;
            ApplyExpandState();
            // The tooltip regions depend on collapsed_, so they are registered again after each
            // toggle.
            RegisterToolTips();
            return 1;
        case kStatusUpDualJobId:
            if (IsStatusDualJobWinOpen()) {
                CloseStatusDualJobWin();
            } else {
                OpenStatusDualJobWin();
            }
            return 1;
        case kStatusUpAutoId:
            // Asks first. The answer comes back through the relay with kStatusUpAutoId, and
            // OnMessage then starts AutoAssign.
            box_ = ShowMsgBox2(new CAutoParamMsgBox, nullptr, StatusUpText("GAME_STR_STATUS_ASSIGN").c_str(), true,
                               kMsgBoxOkCancel, 0, 0, 0, &relay_, kStatusUpAutoId);
            return 1;
        default:
            return 0;
    }
}

int32_t CStatusUpWin::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // An answer counts only while box_ is set. The pointer serves as a mark that a question is
    // open and is not followed here.
    if (IsCreated() && message == platform::WM_COMMAND && lParam == kStatusUpBoxId && box_ != nullptr) {
        // Must be cleared before AutoAssign, which may store its own confirmation box in box_.
        // Clearing it afterwards would lose that mark, and the answer to the second question would
        // be ignored.
        box_ = nullptr;
        if (wParam == static_cast<uint64_t>(kStatusUpAutoId)) AutoAssign();
        if (wParam == static_cast<uint64_t>(kStatusUpAutoConfirm)) OnOK();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CStatusUpWin::OnOK() {
    std::array<uint16_t, kStatusStatCount> wire{};
    // Sends the points added per stat, not the resulting totals. The preview request, in contrast,
    // carries the stat values themselves. The copy has to be made before ResetPending zeroes the
    // array.
    for (size_t i = 0; i < wire.size(); ++i) wire[i] = static_cast<uint16_t>(pending_[i]);
    SendStatusPointAssign(wire.data(), kStatusStatCount);
    ResetPending();
    // ResetPending ran with the flag possibly still set and then left the preview array alone.
    // Clearing it now and refreshing brings the current values back.
    previewShown_ = false;
    Refresh();
}

void CStatusUpWin::OnCancel() {
    ResetPending();
    previewShown_ = false;
    Refresh();
}

void CStatusUpWin::AutoAssign() {
    Activate();
    // Points placed by hand are dropped first, so the automatic assignment starts from the base
    // stats with all points free.
    ResetPending();
    Refresh();
    clock_.Reset(snapshot_.points.base, platform::GetClock().Milliseconds());
    const CMyPlayerChara* own = OwnPlayerChara();
    if (own == nullptr) return;
    const int32_t job = own->GetBaseInfo().jobId;
    const std::vector<int32_t>* order = CStatusAssignContainer::Instance().FindPriority(StatusAssignGroup(job));
    if (order == nullptr || order->empty()) return;  // no order for the job: nothing to say
    const StatusAutoAssignResult r =
        AutoAssignStatus(snapshot_.points, pending_, job, own->GetBaseInfo().level, CStatusAssignContainer::Instance(),
                         [](int32_t) { AddLogMessage(0, StatusUpText("GAME_STATUS_CANT_UP").c_str()); });
    Refresh();
    clock_.Changed(platform::GetClock().Milliseconds());
    // The points are merely pending here. An answer with kStatusUpAutoConfirm makes OnMessage call
    // OnOK, which sends them; if nothing could be spent, a plain notice appears and box_ stays
    // empty.
    if (r.spent > 0) {
        box_ = ShowMsgBox2(nullptr, nullptr, StatusUpText("GAME_STR_STATUS_ASSIGN_CONFIRM").c_str(), true,
                           kMsgBoxOkCancel, 0, 0, 0, &relay_, kStatusUpAutoConfirm);
    } else {
        ShowMsgBox(nullptr, StatusUpText("GAME_STR_STATUS_ASSIGN_FAIL").c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 0);
    }
}

void CStatusUpWin::RegisterToolTips() {
    vanta::CCtrlDesktop* desktop = StatusUpDesktop();
    if (desktop == nullptr || desktop->ToolTip() == nullptr) return;
    vanta::CToolTip& tip = *desktop->ToolTip();
    // Removes the window's own regions before adding them again, so repeated calls do not pile up.
    // Tips of the child buttons belong to the buttons and stay.
    tip.DelAllTools(this);
    const int32_t off = Offset();
    const auto add = [&](int32_t key, const Rect& r) {
        if (StatusUpTipKey(key) == nullptr) return;
        // No text is passed. It is fetched through GetToolTip when needed, by the base number plus
        // the key.
        tip.AddTool(this, nullptr, &r, kStatusUpTipBase + key);
    };
    for (int32_t i = 0; i < kStatusStatCount; ++i) {
        const Rect row = StatusUpMoved(StatRowRect(i), off);
        add(2 + i, Rect{60, row.top, 86, row.bottom});
        add(8 + i, Rect{86, row.top, 122, row.bottom});
        if (!isDem_) add(14 + i, Rect{140, row.top, 175, row.bottom});
    }
    if (!isDem_) {
        for (int32_t k = 0; k < 3; ++k) add(66 + k, Rect{9, 200 + 14 * k + off, 175, 214 + 14 * k + off});
    }
    // The derived column is not drawn in the collapsed sheet, so its regions are left out too.
    if (collapsed_) return;
    for (int32_t row = 0; row < kStatusUpDerivedRowCount; ++row) {
        const Rect r = DerivedRowRect(row);
        const Rect label{r.left, r.top, r.left + 70, r.bottom};
        const Rect value{r.left + 70, r.top, r.left + 130, r.bottom};
        if (row < 3) {
            // HP, MP and SP alternate label and value: row 1 gets keys 22 and 23.
            add(20 + 2 * row, label);
            add(21 + 2 * row, value);
        } else if (row < 13) {
            // Row 3 gets key 26 for the label, 36 for the value and 46 for the rate. Rows 7 to 12
            // have no rate and stop after the second.
            add(26 + row - 3, label);
            add(36 + row - 3, value);
            if (row < 7) add(46 + row - 3, Rect{r.left + 130, r.top, r.right, r.bottom});
        } else {
            add(56 + row - 13, label);
            add(59 + row - 13, value);
        }
    }
}

int32_t CStatusUpWin::GetToolTip(int32_t key, void* request, int32_t) {
    const int32_t k = key - kStatusUpTipBase;
    // Also refuses derived keys while collapsed, in case a request still names one.
    if (collapsed_ && k >= 20 && k <= 65) return 0;
    const char* textKey = StatusUpTipKey(k);
    if (textKey == nullptr || request == nullptr || k < 0 || k >= static_cast<int32_t>(tips_.size())) return 0;
    // The request receives a bare pointer, so the text is kept in a member slot per key. It stays
    // valid until the same key is asked for again.
    tips_[static_cast<size_t>(k)] = StatusUpText(textKey);
    static_cast<vanta::ToolTipRequest*>(request)->text = tips_[static_cast<size_t>(k)].c_str();
    return 1;
}

StatusUpNumber CStatusUpWin::BaseLevel() const {
    // A level sync can lower the shown level, and a capped level is drawn in kind 6. The snapshot
    // itself keeps the real level.
    const SyncedLevel shown = CSyncContainer::Instance().CapLevel(GetOwnPlayerInfo().levelSyncId, snapshot_.level);
    return StatusUpNumber{shown.level, shown.capped ? 6 : 4};
}

void CStatusUpWin::Draw() {
    // The base is drawn first, so texts and numbers lie on top of it.
    CCtrlDialog::Draw();
    if (OwnPlayerChara() == nullptr) return;
    const Rect abs = GetAbsRect();
    const int32_t off = Offset();
    CdxTexFont* font = vanta::GetTexFont(kStatusUpFont);
    // Takes client coordinates and adds the window's position. The number functions below do not,
    // so their calls add it themselves.
    const auto text = [&](int32_t x, int32_t y, const std::u16string& t, uint32_t colour) {
        if (font != nullptr && !t.empty())
            font->DrawText(static_cast<float>(abs.left + x), static_cast<float>(abs.top + y), 1.0f, colour, t.c_str(), 0);
    };
    const StatusUpNumber level = BaseLevel();
    UINumberImage::DrawNumberEx(abs.left + 50, abs.top + 25, level.value, 3, level.kind, UINumberImage::kLeftAligned,
                                false);
    UINumberImage::DrawNumberEx(abs.left + 152, abs.top + 25, snapshot_.jobLevel, 3, 4, UINumberImage::kLeftAligned,
                                false);
    const uint32_t plain = GetTextColor(0);
    text(62, 42, raceText_, plain);
    if (!isDem_) text(62, 57, jobText_, plain);
    if (hasDualJob_) text(62, 72, dualJobText_, plain);
    for (int32_t i = 0; i < kStatusStatCount; ++i) {
        const Rect row = StatusUpMoved(StatRowRect(i), off);
        const std::array<StatusUpNumber, 3> n = StatRow(i);
        UINumberImage::DrawNumberEx(abs.left + 62, abs.top + row.top + 3, n[0].value, 3, n[0].kind, 0, false);
        // The sign is a glyph of its own, 1 for negative and 0 otherwise, and the number beside it
        // is drawn without sign: -5 becomes glyph 1 followed by 5.
        UINumberImage::DrawGlyph(abs.left + 88, abs.top + row.top + 3, n[1].value < 0 ? 1 : 0, 0);
        UINumberImage::DrawNumberEx(abs.left + 94, abs.top + row.top + 3, n[1].value < 0 ? -n[1].value : n[1].value, 3,
                                    n[1].kind, 0, false);
        if (!isDem_) UINumberImage::DrawNumberEx(abs.left + 146, abs.top + row.top + 3, n[2].value, 3, n[2].kind, 0, false);
    }
    if (!isDem_) {
        const uint32_t label = GetTextColor(83);
        text(9, 200 + off, StatusUpText("GAME_STATUS_LVBONUS"), label);
        UINumberImage::DrawNumberEx(abs.left + 120, abs.top + 203 + off, levelBonus_, 4, 4, 0, false);
        text(9, 214 + off, StatusUpText("GAME_STATUS_EX_POINT"), label);
        UINumberImage::DrawNumberEx(abs.left + 96, abs.top + 217 + off, snapshot_.extraValue, 3, 4, 0, false);
        UINumberImage::DrawGlyph(abs.left + 118, abs.top + 217 + off, 2, 0);
        UINumberImage::DrawNumberEx(abs.left + 124, abs.top + 217 + off, kStatusUpExMaximum, 3, 4, 0, false);
        text(9, 228 + off, StatusUpText("GAME_STATUS_BONUS"), label);
        UINumberImage::DrawNumberEx(abs.left + 120, abs.top + 231 + off, sheet_.availablePoints, 4,
                                    sheet_.availablePoints > 0 ? 5 : 4, 0, false);
    }
    if (collapsed_) return;
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(2)) {
        // The frame reaches to 24 + 15 * 16 + 2 = 266, just below the last row, which ends at 263.
        vanta::DrawFrameImages(this, abs.left + kStatusUpDerivedLeft - 4, abs.top + 20, abs.left + kStatusUpDerivedLeft + 192,
                               abs.top + kStatusUpDerivedTop + kStatusUpRowStep * kStatusUpDerivedRowCount + 2, *frames,
                               0xFFFFFFFF, false, 0);
    }
    for (int32_t row = 0; row < kStatusUpDerivedRowCount; ++row) {
        const StatusUpDerivedRow& d = kStatusUpDerivedRows[row];
        const Rect r = DerivedRowRect(row);
        text(r.left, r.top, StatusUpText(d.label), GetTextColor(83));
        StatusUpNumber n = DerivedValue(d.value);
        // The kind was chosen from the undivided values. A preview going from 1234 to 1238 still
        // shows 123, but in the kind for a higher value.
        if (d.tenths) n.value /= 10;
        UINumberImage::DrawNumberEx(abs.left + r.left + 80, abs.top + r.top + 3, n.value, 6, n.kind, 0, false);
        if (d.rate >= 0) {
            const StatusUpNumber rate = DerivedValue(d.rate);
            UINumberImage::DrawNumberEx(abs.left + r.left + 134, abs.top + r.top + 3, rate.value, 3, rate.kind, 0, false);
            text(r.left + 158, r.top, StatusUpText("GAME_STATUS_PERCENT"), GetTextColor(83));
        }
    }
}

void CStatusUpWin::OnClose() {
    Rect r;
    GetRect(&r);
    // The position has to be read while the window still exists, so this comes before the base
    // call.
    place.Remember(r.left, r.top);
    vanta::CCtrlDesktop* desktop = StatusUpDesktop();
    if (desktop != nullptr && desktop->ToolTip() != nullptr) desktop->ToolTip()->DelAllTools(this);
    // The static object survives the closing, so planned points and the open question are dropped
    // here.
    pending_ = {};
    previewShown_ = false;
    box_ = nullptr;
    // Tells the equipment window that it is free, as the sheet it followed is going away.
    if (equipDock_ != 0 && IsEquipWindowOpen()) CEquipWindow::Instance().SetStatusDocked(false);
    equipDock_ = 0;
    CCtrlDialog::OnClose();
}

// ---- free operations ----

void OpenStatusUpWin() {
    CStatusUpWin& window = CStatusUpWin::Instance();
    const CMyPlayerChara* own = OwnPlayerChara();
    const bool dem = own != nullptr && own->GetBaseInfo().race == kRaceDem;
    const LayoutBox base = GetLayoutBox(StatusUpLayout(), dem ? u"BASEDEM" : u"BASE");
    // The layout's position is passed as the default, and the layout itself depends on the race.
    window.place.Read(base.px, base.py);
    if (window.IsCreated()) {
        window.Activate();
    } else {
        vanta::CCtrlDesktop* desktop = StatusUpDesktop();
        if (desktop == nullptr) return;
        const std::u16string title = StatusUpText("GAME_STATUS_TITLE");
        if (window.Create(title.c_str(), kStatusUpStyle, window.place.OpenRect(base.px, base.py, base.cx, base.cy), desktop,
                          kStatusUpWinId) != 0) {
            // Tracking starts only after a successful creation. The callback goes through Instance
            // and so needs no captured pointer.
            window.place.Track(&window, [] {
                Rect r;
                CStatusUpWin::Instance().GetRect(&r);
                CStatusUpWin::Instance().place.Remember(r.left, r.top);
            });
        }
    }
    ShortcutToolNotice::Set(0, 0);
}

void CloseStatusUpWin() {
    if (CStatusUpWin::Instance().IsCreated()) CStatusUpWin::Instance().Destroy();
}

bool IsStatusUpWinOpen() { return CStatusUpWin::Instance().IsCreated(); }

void ToggleStatusUpWin() {
    CStatusUpWin& window = CStatusUpWin::Instance();
    if (!window.IsCreated()) {
        OpenStatusUpWin();
        return;
    }
    // Must come first, because OnClose resets the dock state. A docked equipment window closes
    // with the sheet, while an undocked one stays open.
    if (window.EquipDock() != 0 && IsEquipWindowOpen()) CloseEquipWindow();
    CloseStatusUpWin();
}

void SetStatusUpWinPos(int32_t x, int32_t y) {
    CStatusUpWin& window = CStatusUpWin::Instance();
    // A negative number leaves that remembered coordinate as it is.
    if (x >= 0) window.place.x = x;
    if (y >= 0) window.place.y = y;
    if (x >= 0 && window.IsCreated()) window.SetWindowPos(0, x, y, 0, 0, vanta::kMoveOnly);
}

void ResetStatusUpWinPos() {
    CStatusUpWin& window = CStatusUpWin::Instance();
    // The new place is kept even while the sheet is closed, so it holds for the next opening; an
    // open sheet is moved at once.
    window.place.Keep(5, 154);
    if (window.IsCreated()) window.SetWindowPos(0, 5, 154, 0, 0, vanta::kMoveOnly);
}

void SaveStatusUpWinVisible() { WriteSettingInt(kStatusUpSection, "visible", IsStatusUpWinOpen() ? 1 : 0); }

// ---- the status dual-job window ----

CStatusDualJobWin& CStatusDualJobWin::Instance() {
    static CStatusDualJobWin window;
    return window;
}

int32_t CStatusDualJobWin::OnCreate() {
    platform::Rect type{}, level{};
    GetLayoutRect(&type, StatusDualLayout(), u"STR_TYPE");
    GetLayoutRect(&level, StatusDualLayout(), u"STR_LV");
    // Row distance to start with, before the layout is asked for its own value.
    addy_ = 16;
    GetWindowParamInt(&addy_, StatusDualLayout(), u"STR_TYPE/CODE[@KEY='addy']");
    for (int32_t i = 0; i < kStatusDualJobRows; ++i) {
        const int32_t dy = i * addy_;
        types_[static_cast<size_t>(i)].Create(vanta::kStyleVisible, u"", Rect{type.left, type.top + dy, type.right, type.bottom + dy},
                                              this, kStatusUpPlainId);
        levels_[static_cast<size_t>(i)].Create(vanta::kStyleVisible, u"",
                                               Rect{level.left, level.top + dy, level.right, level.bottom + dy}, this,
                                               kStatusUpPlainId);
        types_[static_cast<size_t>(i)].SetFont(vanta::GetTexFont(kStatusUpFont));
        levels_[static_cast<size_t>(i)].SetFont(vanta::GetTexFont(kStatusUpFont));
    }
    // The result is kept because the Refresh that follows can destroy the window again when no
    // dual job is set. Refresh needs the row controls created above.
    const int32_t created = CCtrlDialog::OnCreate();
    Refresh();
    return created;
}

void CStatusDualJobWin::Refresh() {
    if (!IsCreated()) return;
    const CMyPlayerChara* own = OwnPlayerChara();
    if (own == nullptr) return;
    const int32_t dualJob = StatusDualJobId();
    // Without a dual job there is nothing to list, so the window closes itself.
    if (dualJob < 1 || StatusDualJobLevel() < 1) {
        Destroy();
        return;
    }
    const auto jobNameOf = [](int32_t dualJob) {
        const DualJobRecord r = CDualJobInfoContainer::Instance().Find(dualJob);
        const char16_t* name = r.jobId >= 0 ? GetJobName(r.jobId) : nullptr;
        return std::u16string(name != nullptr ? name : u"");
    };
    const auto row = [this](int32_t i, const std::u16string& type, const std::u16string& level) {
        types_[static_cast<size_t>(i)].SetText(type.c_str());
        levels_[static_cast<size_t>(i)].SetText(level.c_str());
    };
    // All rows are emptied first, since the new list may be shorter than the old one.
    for (int32_t i = 0; i < kStatusDualJobRows; ++i) row(i, u"", u"");
    const auto formatted = [](const char* key, const std::u16string& value) {
        std::u16string text = StatusUpText(key);
        // Replaces the first %s by hand. A text without it is used unchanged.
        const size_t at = text.find(u"%s");
        if (at != std::u16string::npos) text.replace(at, 2, value);
        return text;
    };
    const auto number = [](int32_t v) {
        const std::string s = std::to_string(v);
        // Digits and a minus sign are plain ASCII, so widening character by character is enough.
        return std::u16string(s.begin(), s.end());
    };
    row(0, formatted("GAME_STATUS_DUAL_TYPE", jobNameOf(dualJob)),
        formatted("GAME_STATUS_DUAL_LV", number(StatusDualJobLevel())));
    int32_t rows = 1;
    const OwnPlayerValues& values = GetOwnPlayerValues();
    // The current dual job holds row 0, the others follow by id if their level is above zero. With
    // job 3 active and levels 12 for id 1 and 0 for id 2, the list is job 3, then job 1. Jobs
    // beyond the last row are left out.
    for (size_t id = 1; id < values.dualJobValues.size() && rows < kStatusDualJobRows; ++id) {
        const int32_t level = values.dualJobValues[id];
        if (static_cast<int32_t>(id) == dualJob || level <= 0) continue;
        row(rows, formatted("GAME_STATUS_DUAL_TYPE", jobNameOf(static_cast<int32_t>(id))),
            formatted("GAME_STATUS_DUAL_LV", number(level)));
        ++rows;
    }
    rowsShown_ = rows;
    // Height follows the rows in use: two rows at a distance of 16 give 72.
    SetWindowPos(0, 0, 0, Width(), rows * addy_ + 40, vanta::kSizeOnly);
}

void OpenStatusDualJobWin() {
    CStatusDualJobWin& window = CStatusDualJobWin::Instance();
    if (window.IsCreated()) {
        window.Activate();
    } else {
        vanta::CCtrlDesktop* desktop = StatusUpDesktop();
        if (desktop == nullptr) return;
        const LayoutBox base = GetLayoutBox(StatusDualLayout(), u"BASE");
        const std::u16string title = StatusUpText("GAME_STATUS_DUAL_WND");
        if (window.Create(title.c_str(), kStatusDualStyle, Rect{0, 0, base.cx, base.cy}, desktop, kStatusDualJobWinId) == 0)
            return;
    }
    // Checked again because OnCreate's Refresh may already have closed the window.
    if (window.IsCreated()) window.CenterWindow();
}

void CloseStatusDualJobWin() {
    if (CStatusDualJobWin::Instance().IsCreated()) CStatusDualJobWin::Instance().Destroy();
}

void RefreshStatusDualJobWin() { CStatusDualJobWin::Instance().Refresh(); }

bool IsStatusDualJobWinOpen() { return CStatusDualJobWin::Instance().IsCreated(); }

void RegisterStatusUpWin() {
    GameWindowEntry entry;
    entry.name = "StatusUpWin";
    entry.close = CloseStatusUpWin;
    entry.isOpen = IsStatusUpWinOpen;
    // An open sheet does not block the player's actions, and the same holds for the dual-job
    // window.
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 100;
    RegisterGameWindow(std::move(entry));
    GameWindowEntry dual;
    dual.name = "StatusDualJobWin";
    dual.close = CloseStatusDualJobWin;
    dual.isOpen = IsStatusDualJobWinOpen;
    dual.blocksActions = [] { return false; };
    dual.closeOrder = 100;
    RegisterGameWindow(std::move(dual));
    RegisterWindowAction("OpenStatusUpWin", OpenStatusUpWin);
    RegisterWindowAction("ToggleStatusUpWin", ToggleStatusUpWin);
    RegisterSlashCommand(u"/ui_status", ToggleStatusUpWin);
    RegisterWindowAction("CloseStatusUpWin", CloseStatusUpWin);
    // Calling this while the sheet is closed does no harm, as Refresh returns at once when the
    // window is not created.
    RegisterWindowAction("RefreshStatusUpWin", [] { CStatusUpWin::Instance().Refresh(); });
    // An equip answer shows the values the new equipment gives.
    GetItemWindowHooks().refreshStatusUp = [] { CStatusUpWin::Instance().Refresh(); };
    RegisterWindowAction("RefreshStatusDualJobWin", RefreshStatusDualJobWin);
    RegisterWindowAction("ResetStatusUpWinPosition", ResetStatusUpWinPos);
    RegisterWindowAction("SaveStatusUpWinVisible", SaveStatusUpWinVisible);
}
