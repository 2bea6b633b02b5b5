/*
 * Builds the selection panel from two layout tables and fills it from the manager's looks and
 * records. Enter, create and cancel become messages to the selection task, while the arrows and
 * delete call the manager directly. The manager writes selectedSlot and then calls RefreshInfo,
 * which reads that slot back through GetCharaSelectManager. Lines and buttons have to be created
 * before the texts are set, because a line's default colour is taken from the control at creation.
 */
#include "windows/login/chara_select_dlg.h"

#include <cstdio>
#include <string>

#include "services/server_change_view.h"
#include "services/util/name_tables.h"
#include "core/task/task.h"
#include "core/text/text_table.h"
#include "ui/toolkit/frame.h"
#include "windows/login/chara_look_names.h"
#include "windows/login/chara_select.h"
#include "windows/login/chara_delete_window.h"
#include "windows/login/scene_images.h"

using vanta::Rect;

namespace {

constexpr uint32_t kDialogStyle = 0x00C00000;
constexpr uint32_t kLineStyle = 0x10000000;
constexpr uint32_t kCharaSelectDlgButtonStyle = 0x30000000;
constexpr int32_t kLineId = 90;
constexpr int32_t kLineTruncateMode = 3;
constexpr int32_t kCharaSelectDlgClientWidth = 261;
constexpr int32_t kCharaSelectDlgClientHeight = 332;
constexpr int32_t kLeft = 20;
// Equals the client height of 332 plus 20, the same distance as kLeft.
constexpr int32_t kBottomGap = 352;
constexpr int32_t kLineFrameSet = 1;
constexpr int32_t kLineMarginX = 4;
constexpr int32_t kLineMarginY = 1;

struct LineLayout {
    Rect text;
    Rect label;
    int32_t image;
};
// Indexed by CharaInfoLine, so the entries must keep that enum's order. The first line is narrower
// than the others, 82 to 231, because the arrow buttons stand on either side of it at 60 to 76 and
// 236 to 252.
constexpr LineLayout kLines[kCharaSelectLines] = {
    {{82, 30, 231, 48}, {7, 33, 55, 45}, 538},     {{57, 54, 256, 72}, {7, 57, 55, 69}, 539},
    {{57, 78, 256, 96}, {7, 81, 55, 93}, 540},     {{57, 102, 256, 120}, {7, 105, 55, 117}, 541},
    {{57, 126, 256, 144}, {7, 129, 55, 141}, 543}, {{57, 150, 256, 168}, {7, 153, 55, 165}, 544},
    {{57, 174, 256, 192}, {7, 177, 55, 189}, 560}, {{57, 198, 256, 216}, {7, 201, 46, 213}, 655},
    {{57, 222, 256, 240}, {7, 225, 43, 237}, 555}, {{57, 244, 256, 264}, {7, 249, 55, 261}, 561},
    {{103, 268, 256, 288}, {7, 273, 103, 285}, 674},
};

struct ButtonLayout {
    int32_t id;
    Rect rect;
    int32_t normal, pressed, hover, focus, disabled;
};
// The pictures follow the field order normal, pressed, hover, focus, disabled, which is not the
// numeric order: the first button has 897, 899, 898. The two arrows have -1 in place of a disabled
// picture.
constexpr ButtonLayout kButtons[6] = {
    {kIdOk, {10, 306, 66, 322}, 897, 899, 898, 900, 901},
    {kIdCancel, {72, 306, 128, 322}, 862, 864, 863, 865, 866},
    {kCharaSelectCreateId, {134, 306, 190, 322}, 907, 910, 908, 909, 911},
    {kCharaSelectDeleteId, {196, 306, 252, 322}, 902, 904, 903, 905, 906},
    {kCharaSelectNextId, {60, 31, 76, 47}, 937, 940, 938, 939, -1},
    {kCharaSelectPrevId, {236, 31, 252, 47}, 942, 945, 943, 944, -1},
};

void SendToScene(int32_t code, intptr_t value) {
    // Without a live selection task the message is dropped.
    if (TaskNode* task = FindCharaSelectTask()) Task_SendMessage(task, 0, kTaskMsgNotification, code, value);
}

std::u16string Format(const char* format, int32_t a) {
    char text[64];
    std::snprintf(text, sizeof text, format, a);
    // Widening char by char is enough here because the formats used produce only ASCII.
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::u16string LevelPair(int32_t base, int32_t job) {
    char text[64];
    std::snprintf(text, sizeof text, "%d / %d", base, job);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// A std::u16string must not be built from a null pointer, so a missing table text becomes an empty
// string.
std::u16string OrEmpty(const char16_t* text) { return text != nullptr ? text : u""; }

std::u16string RaceText(const CharaSlotLook& look) {
    static constexpr const char* kHigher[3] = {"GAME_RACE_HIHUMAN", "GAME_RACE_ARCANGEL", "GAME_RACE_HIDEVIL"};
    // The bound on race keeps the index inside the three names. Race 3, or a rank of 0, takes the
    // ordinary race name instead.
    if (look.raceRank > 0 && look.race <= 2) return LookupTextF("%s", kHigher[look.race]).substr(0, 31);
    return OrEmpty(GetRaceName(look.race));
}

}  // namespace

bool CCharaSelectDlg::Open() {
    vanta::CCtrlDesktop* desktop = GetLoginDesktop();
    if (desktop == nullptr) return false;
    vanta::WindowCreateParams params;
    params.ownerTaskId = kCharaSelectTaskId;
    params.ownerTaskTag = kTagSirk;
    params.skinId = -1;
    params.modal = 0;
    const std::u16string title = LookupTextF("GAME_CHRSEL_TITLE");
    if (Create(title.c_str(), kDialogStyle, Rect{0, 0, kCharaSelectDlgClientWidth, kCharaSelectDlgClientHeight}, desktop, kCharaSelectDlgId,
               &params) == 0) {
        return false;
    }
    // Comes after the creation because PlaceAtLowerLeft does nothing while the window does not
    // exist.
    PlaceAtLowerLeft();
    return true;
}

// Also called when the device is restored, so the dialog follows a changed desktop height. With a
// desktop 768 high the top edge lands at 768 - 352 = 416.
void CCharaSelectDlg::PlaceAtLowerLeft() {
    const vanta::CCtrlDesktop* desktop = GetLoginDesktop();
    if (desktop == nullptr || !IsCreated()) return;
    SetWindowPos(0, kLeft, desktop->rect.Height() - kBottomGap, 0, 0, vanta::kNoSize);
}

int32_t CCharaSelectDlg::OnCreate() {
    // Automatic focus is suspended while the controls are created, and the enter button is made
    // current explicitly before it resumes.
    vanta::SuspendAutoFocus();
    for (int32_t i = 0; i < kCharaSelectLines; ++i) {
        vanta::SetStaticEllipsis(LookupTextF("FONT_3POINT_LEADER"));
        lines_[i].Create(kLineStyle, u"", kLines[i].text, this, kLineId);
        lines_[i].mode = kLineTruncateMode;
        lines_[i].SetMargins(kLineMarginX, kLineMarginY);  // an 18-pixel line keeps room for its text
        // Remembered before any text is set, since SetLine overwrites the control's colour and
        // needs this value to go back to the default.
        defaultColours_[i] = lines_[i].textColour;
        labels_[i].Create(kLineStyle, kLines[i].label, this, kLineId);
        labels_[i].SetImage(kLines[i].image);
    }
    for (const ButtonLayout& b : kButtons) {
        vanta::CButton& button = Button(b.id);
        button.Create(kCharaSelectDlgButtonStyle, b.rect, this, b.id);
        button.SetImages(b.normal, b.pressed, b.hover);
        button.SetFocusAndDisabledImages(b.focus, b.disabled);
    }
    SetCurrentCtrl(&ok_, 0);
    vanta::ResumeAutoFocus();
    SetActiveLook(1);
    return CCtrlDialog::OnCreate();
}

// An id that matches no case gives the previous-slot arrow, so pass only the six button ids.
vanta::CButton& CCharaSelectDlg::Button(int32_t id) {
    switch (id) {
        case kIdOk: return ok_;
        case kIdCancel: return cancel_;
        case kCharaSelectCreateId: return create_;
        case kCharaSelectDeleteId: return delete_;
        case kCharaSelectNextId: return next_;
        default: return prev_;
    }
}

void CCharaSelectDlg::Draw() {
    // The base class draws first, so the line frames go on top of its picture.
    CCtrlDialog::Draw();
    const vanta::FrameImageSet* set = vanta::GetFrameImageSet(kLineFrameSet);
    if (set == nullptr) return;
    for (vanta::CStatic& line : lines_) {
        if (!line.IsCreated()) continue;
        const Rect abs = line.GetAbsRect();
        vanta::DrawFrameImages(&line, abs.left, abs.top, abs.right, abs.bottom, *set, activeColour, false, 1);
    }
}

void CCharaSelectDlg::OnOK() { SendToScene(kCharaSelectMsgEnter, selectedSlot); }

// Cancelling uses the code of a lost connection, so the task's message handler ends the scene in
// the same way for both.
void CCharaSelectDlg::OnCancel() { SendToScene(kCharaSelectMsgConnectionLost, 0); }

int32_t CCharaSelectDlg::OnCommand(int32_t id) {
    CCharaSelectManager* manager = GetCharaSelectManager();
    switch (id) {
        case kCharaSelectCreateId:
            SendToScene(kCharaSelectMsgCreate, selectedSlot);
            break;
        case kCharaSelectDeleteId:
            // The shown name serves as the test for a character: ShowEmptySlot clears this line,
            // so delete does nothing on an empty slot.
            if (lines_[kInfoName].GetText() != nullptr && lines_[kInfoName].GetText()[0] != 0 && manager != nullptr) {
                const std::u16string prompt = LookupTextF("GAME_CHRSEL_INPUT_DEL_KEY").substr(0, 255);
                // Sets the manager busy, which stops the selected figure from walking while the
                // key is being entered.
                manager->HideDialogForAction();
                OpenCharaDeleteInput(prompt.c_str());
            }
            break;
        case kCharaSelectNextId:
            // The sum may leave 0..3, and SelectSlot wraps it: from slot 3 the value 4 becomes 0,
            // and on the other arrow -1 becomes 3. It also writes selectedSlot and refreshes the
            // lines, so nothing else is needed here.
            if (manager != nullptr) manager->SelectSlot(selectedSlot + 1);
            break;
        case kCharaSelectPrevId:
            if (manager != nullptr) manager->SelectSlot(selectedSlot - 1);
            break;
        default:
            break;
    }
    return 1;
}

void CCharaSelectDlg::SetLine(int32_t line, const std::u16string& text, uint32_t colour) {
    // Colour 0 stands for the line's own default. Passing it also removes a warning or grey colour
    // left by the slot shown before.
    lines_[line].textColour = colour != 0 ? colour : defaultColours_[line];
    lines_[line].SetText(text.c_str());
}

// Moves the current control away from a button that is about to be disabled. Call it before the
// EnableWindow(0) for that button, as both users do.
void CCharaSelectDlg::MakeCurrentIf(int32_t whenCurrent, int32_t next) {
    if (GetCurrentCtrl() == &Button(whenCurrent)) SetCurrentCtrl(&Button(next), 0);
}

// Accepts any slot number, since it is only compared with 3 and not used as an index. Create
// becomes available and delete does not, the reverse of a filled slot.
void CCharaSelectDlg::ShowEmptySlot(int32_t slot) {
    for (int32_t i = 0; i < kCharaSelectLines; ++i) SetLine(i, u"");
    if (slot == 3) SetLine(kInfoRace, LookupTextF("GAME_CHRSEL_FORDEM"), kInfoWarningColour);
    MakeCurrentIf(kCharaSelectDeleteId, kCharaSelectCreateId);
    delete_.EnableWindow(0);
    create_.EnableWindow(1);
}

void CCharaSelectDlg::RefreshInfo() {
    const CCharaSelectManager* manager = GetCharaSelectManager();
    const int32_t slot = selectedSlot;
    if (!IsCreated()) return;
    // The range test has to come before Look, which indexes an array of four without checking. A
    // slot whose figure is only a nameless placeholder counts as empty.
    if (manager == nullptr || slot < 0 || slot > 3 || manager->GetSlotPlayer(slot) == nullptr ||
        !manager->Look(slot).HasName()) {
        ShowEmptySlot(slot);
    } else {
        const CharaSlotLook& look = manager->Look(slot);
        const CharaSlotRecord& record = manager->Record(slot);
        SetLine(kInfoName, look.name);
        const std::u16string race = RaceText(look);
        // An empty race text passes 0 for the default colour. Otherwise slot 3 shows its race in
        // the warning colour and the other slots in the race colour.
        SetLine(kInfoRace, race, race.empty() ? 0 : slot == 3 ? kInfoWarningColour : kInfoRaceColour);
        SetLine(kInfoSex, GetSexName(look.sex));
        SetLine(kInfoJob, OrEmpty(GetJobName(look.job)));
        SetLine(kInfoFace, GetFaceName(look.face));
        SetLine(kInfoHairColor, GetHairColorName(look.sex, look.hairColor));
        // Cleared first because only two of the branches below fill these lines, and the texts of
        // the previous slot would otherwise stay.
        SetLine(kInfoPairJob, u"");
        SetLine(kInfoPairJobLevel, u"");
        // This race shows no job level, so base level 45 reads "45 / -".
        if (look.race == 3) {
            char text[64];
            std::snprintf(text, sizeof text, "%d / -", record.baseLevel);
            SetLine(kInfoLevels, std::u16string(text, text + std::char_traits<char>::length(text)));
        } else if (look.job % 10 == 3) {
            SetLine(kInfoLevels, LevelPair(record.baseLevel, record.jobLevelX3));
            SetLine(kInfoPairJob, OrEmpty(GetJobName(look.job + 2)), kInfoGreyColour);
            SetLine(kInfoPairJobLevel, Format("%d", record.jobLevelX5), kInfoGreyColour);
        } else if (look.job % 10 == 5) {
            SetLine(kInfoLevels, LevelPair(record.baseLevel, record.jobLevelX5));
            SetLine(kInfoPairJob, OrEmpty(GetJobName(look.job - 2)), kInfoGreyColour);
            SetLine(kInfoPairJobLevel, Format("%d", record.jobLevelX3), kInfoGreyColour);
        } else {
            // Job 17 or job 120 takes jobLevelX7, while job 11 takes the plain jobLevel.
            const bool tier = look.job % 10 == 7 || look.job == 120;
            SetLine(kInfoLevels, LevelPair(record.baseLevel, tier ? record.jobLevelX7 : record.jobLevel));
        }
        SetLine(kInfoMap, GetSlotMapName(record.mapId));
        SetLine(kInfoPanelValue, Format("%d", record.panelValue));
        delete_.EnableWindow(1);
        MakeCurrentIf(kCharaSelectCreateId, kIdOk);
        create_.EnableWindow(0);
    }
    // Runs last and for empty slots too, so a refresh while the game server is being left ends
    // with the dialog hidden.
    if (IsLeavingGameServerNow()) ShowWindow(0);
}
