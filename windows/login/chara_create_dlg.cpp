// The creation scene's three windows: the creation dialog (name, look
// choices, samples, OK and Cancel), the race description and the turn buttons.
#include <algorithm>

#include "services/util/name_tables.h"
#include "core/fs/code_page.h"
#include "core/text/banned_word_list.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "session/server_link.h"
#include "ui/toolkit/frame.h"
#include "windows/login/chara_create.h"
#include "windows/login/chara_look_names.h"
#include "windows/login/chara_select.h"

using vanta::Rect;

namespace {

// A creation flag set, passed unchanged to the edit and to most buttons; the read-only texts take
// kStaticStyle instead.
constexpr uint32_t kControlStyle = 0x30000000;
constexpr uint32_t kStaticStyle = 0x10000000;
constexpr int32_t kPlainId = 16;
constexpr int32_t kValueStaticId = 71;
constexpr int32_t kRaceValueId = 72;
constexpr int32_t kNameLimit = 16;
constexpr size_t kMinNameChars = 2;
// Compared with the weight OnOK computes, not with a character count, so it is a separate limit
// from kNameLimit, which is set on the edit itself.
constexpr uint32_t kMaxWeightedNameLength = 18;
constexpr int32_t kNameUtf8Bytes = 128;
constexpr uint32_t kWarningColour = 0xFFFF0033;
constexpr uint32_t kSampleLabelColour = 0xFF5A280F;
constexpr int32_t kDemShift = 50;
constexpr float kTurnSpeed = 2.0f;

struct ArrowLayout {
    Rect left, right;
};
// Rows run race, sex, face, hair, hair colour from the top. Row i must match row i of kValueRects,
// because OnCreate places both in one loop.
constexpr ArrowLayout kArrows[5] = {
    {{56, 55, 72, 71}, {236, 55, 252, 71}},     {{56, 77, 72, 93}, {236, 77, 252, 93}},
    {{56, 105, 72, 121}, {236, 105, 252, 121}}, {{56, 127, 72, 143}, {236, 127, 252, 143}},
    {{56, 149, 72, 165}, {236, 149, 252, 165}},
};
constexpr Rect kValueRects[5] = {
    {78, 54, 230, 72}, {78, 76, 230, 94}, {78, 104, 230, 122}, {78, 126, 230, 144}, {78, 148, 230, 166}};

// The pictures are not passed in numeric order: in 937, 940, 938, 939 the pressed picture is 940
// and the hover picture 938.
void Images(vanta::CButton& b, int32_t normal, int32_t pressed, int32_t hover, int32_t focus, int32_t disabled) {
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, disabled);
}

// A value past either end lands on the opposite end, so callers may pass the old value plus or
// minus one unchecked. With nine hair styles top is 8: 9 becomes 0 and -1 becomes 8.
int32_t Wrap(int32_t v, int32_t top) {
    if (v < 0) return top;
    if (v > top) return 0;
    return v;
}

void Show(vanta::CCtrlBase& c, bool on) {
    c.ShowWindow(on ? 1 : 0);
}

// The offset is added to the control's present position, so repeated calls add up. kNoSize makes
// the two zero sizes ignored.
void MoveBy(vanta::CCtrlBase& c, int32_t dx, int32_t dy) {
    c.SetWindowPos(0, c.rect.left + dx, c.rect.top + dy, 0, 0, vanta::kNoSize);
}

// The key goes in as an argument of "%s", so it is never itself read as a format.
void Box(const char* key) {
    ShowSessionBox(LookupTextF("%s", key));
}

// Without a creation task the code is dropped and nothing is reported to the caller.
void SendToCreateTask(int32_t code) {
    if (TaskNode* task = FindCharaCreateTask()) Task_SendMessage(task, 0, kTaskMsgNotification, code, 0);
}

CCharaCreateManager* Manager() { return GetCharaCreateManager(); }

}  // namespace

// Creates the controls of all three pages whatever the page is; SetPageControls decides which of
// them show. The saved page numbers only decide whether the sex choice starts afresh.
int32_t CCharaCreateDlg::OnCreate() {
    CCharaCreateManager* m = Manager();
    const bool dem = m != nullptr && m->Slot() == kCharaCreateDemSlot;
    const int32_t page = m != nullptr ? m->page : 0;
    const int32_t prevPage = m != nullptr ? m->prevPage : 0;
    // A fresh start selects sex 1, which is also the text sexComment is created with. When either
    // page number is 2 the player is entering or leaving the sample view, and the sex already
    // chosen must survive.
    if (!dem && page != 2 && prevPage != 2) sex = 1;
    vanta::SuspendAutoFocus();
    nameEdit.Create(kControlStyle, vanta::kInputAny, Rect{56, 26, 252, 44}, this, kCreateNameEditId);
    nameEdit.SetLimitText(kNameLimit);
    for (int32_t i = 0; i < 5; ++i) {
        values[static_cast<size_t>(i)].Create(kStaticStyle, u"", kValueRects[i], this, i == 0 ? kRaceValueId : kValueStaticId);
        // Each row owns two neighbouring entries, the right arrow at the even index and the left
        // at the odd one. Row 2 (face) has its right arrow at 4 and its left at 5, and the ids
        // carry the same offsets.
        vanta::CButton& left = arrows[static_cast<size_t>(2 * i + 1)];
        vanta::CButton& right = arrows[static_cast<size_t>(2 * i)];
        left.Create(kControlStyle, kArrows[i].left, this, kCreateRaceNextId + 2 * i + 1);
        Images(left, 937, 940, 938, 939, -1);
        right.Create(kControlStyle, kArrows[i].right, this, kCreateRaceNextId + 2 * i);
        Images(right, 942, 945, 943, 944, -1);
    }
    // The special slot has no page button, so its two buttons are spread across the row; otherwise
    // three buttons have to fit.
    ok.Create(kControlStyle, dem ? Rect{59, 230, 115, 246} : Rect{39, 230, 95, 246}, this, kIdOk);
    Images(ok, 907, 910, 908, 909, 911);
    cancel.Create(kControlStyle, dem ? Rect{150, 230, 206, 246} : Rect{100, 230, 156, 246}, this, kIdCancel);
    Images(cancel, 862, 864, 863, 865, 866);
    pageButton.Create(kControlStyle, Rect{160, 230, 216, 246}, this, kCreatePageButtonId);
    maleText.Create(kStaticStyle, LookupTextF("GAME_CHRMAKE_SEX_MALE2").c_str(), Rect{60, 60, 112, 78}, this, kPlainId);
    male.Create(kControlStyle, Rect{60, 80, 112, 132}, this, kCreateMaleId);
    Images(male, 3138, 3140, 3139, 3138, 3138);
    femaleText.Create(kStaticStyle, LookupTextF("GAME_CHRMAKE_SEX_FEMALE2").c_str(), Rect{145, 60, 197, 78}, this, kPlainId);
    female.Create(kControlStyle, Rect{145, 80, 197, 132}, this, kCreateFemaleId);
    Images(female, 3141, 3143, 3142, 3141, 3141);
    sexComment.Create(kStaticStyle, LookupTextF("GAME_CHRMAKE_COMMENT_FEMALE").c_str(), Rect{38, 148, 230, 166}, this,
                      kPlainId);
    for (int32_t n = 0; n < kCreateSamples; ++n) {
        vanta::CButton& b = sampleButtons[static_cast<size_t>(n)];
        b.Create(kControlStyle, Rect{60 + 50 * n, 185, 100 + 50 * n, 225}, this, kCreateSampleId + n);
        // Each sample button owns four consecutive pictures. For n = 1 the base is 3409, giving
        // normal 3409, hover 3410, focus 3411 and pressed 3412; disabled reuses the normal one.
        const int32_t base = 3405 + 4 * n;
        Images(b, base, base + 3, base + 1, base + 2, base);
    }
    sampleLabel.Create(0, LookupTextF("GAME_CHRMAKE_SAMPLE_TAG").c_str(), Rect{18, 165, 230, 180}, this, kPlainId);
    sampleLabel.textColour = kSampleLabelColour;
    sampleText.Create(0, LookupTextF("GAME_CHRMAKE_SAMPLE").c_str(), Rect{12, 20, 250, 166}, this, kPlainId);
    vanta::ResumeAutoFocus();
    if (dem) Show(pageButton, false);
    // Has to come after the controls are created, since for the special slot it recolours the race
    // text and hides the race arrows.
    RefreshPreview();
    SetActiveLook(1);
    const int32_t result = CCtrlDialog::OnCreate();
    // The name can be typed at once.
    if (nameEdit.IsVisible()) nameEdit.SetFocus();
    return result;
}

// Page 0 is the detailed choice by arrows, page 1 the choice of sex by picture, page 2 the sample
// view with only its text and Cancel. The move at the end is relative, so calling this twice on
// the same layout would shift the window and buttons twice.
void CCharaCreateDlg::SetPageControls(int32_t page) {
    CCharaCreateManager* m = Manager();
    const bool dem = m != nullptr && m->Slot() == kCharaCreateDemSlot;
    // Entries 0 and 1 are the race arrows, which stay hidden for the special slot because its race
    // is fixed.
    for (size_t i = 0; i < arrows.size(); ++i) Show(arrows[i], page == 0 && (i >= 2 || !dem));
    for (vanta::CStatic& v : values) Show(v, page == 0);
    for (vanta::CCtrlBase* c : {static_cast<vanta::CCtrlBase*>(&male), static_cast<vanta::CCtrlBase*>(&female),
                                static_cast<vanta::CCtrlBase*>(&maleText), static_cast<vanta::CCtrlBase*>(&femaleText),
                                static_cast<vanta::CCtrlBase*>(&sexComment)}) {
        Show(*c, page == 1);
    }
    Show(ok, page != 2);
    Show(nameEdit, page != 2);
    // The edit is disabled as well as hidden, so that it takes no typing on the sample page.
    nameEdit.EnableWindow(page != 2 ? 1 : 0);
    Show(cancel, true);
    const bool samples = page != 2 && !dem;
    Show(pageButton, samples);
    for (vanta::CButton& b : sampleButtons) Show(b, samples);
    Show(sampleLabel, samples);
    Show(sampleText, page == 2);
    if (page == 1) {
        Images(pageButton, 917, 919, 918, 920, 921);
    } else {
        Images(pageButton, 922, 924, 923, 925, 926);
    }
    if (page == 2 || dem) {
        // The top goes down by 50 and the height shrinks by 50, so the bottom edge stays in place.
        // The buttons are placed relative to the dialog and must go up by the same 50 to keep
        // their place on screen. On page 2 Cancel also moves 60 right, from 100 to 160, where the
        // page button otherwise stands.
        SetWindowPos(0, rect.left, rect.top + kDemShift, Width(), Height() - kDemShift, 0);
        for (vanta::CButton* b : {&ok, &cancel, &pageButton}) MoveBy(*b, 0, -kDemShift);
        if (page == 2) MoveBy(cancel, 60, 0);
    }
}

// A null text counts as an empty name, which OnOK then refuses as too short.
std::u16string CCharaCreateDlg::NameText() const {
    const char16_t* text = nameEdit.GetText();
    return text != nullptr ? std::u16string(text) : std::u16string();
}

// The arguments mix two kinds of number: face and hair colour arrive as look codes, but hair as
// the choice 0..8, because GetHairName numbers its texts by that choice.
void CCharaCreateDlg::ShowLookTexts(int32_t r, int32_t s, int32_t faceCode, int32_t hairChoice, int32_t colourCode) {
    if (!IsCreated()) return;
    values[3].SetText(GetHairName(s, hairChoice).c_str());
    values[4].SetText(GetHairColorName(static_cast<uint8_t>(s), static_cast<uint8_t>(colourCode)).c_str());
    const char16_t* raceName = GetRaceName(r);
    values[0].SetText(raceName != nullptr ? raceName : u"");
    values[1].SetText(GetSexName(s).c_str());
    values[2].SetText(GetFaceName(static_cast<uint16_t>(faceCode)).c_str());
}

// The setters all end here, so the figures follow each change. Page 1 refills the three figures
// for the current sex and selects the current one again; the other pages put the dialog's own
// choices on figure 0.
void CCharaCreateDlg::RefreshPreview() {
    CCharaCreateManager* m = Manager();
    if (m == nullptr) return;
    if (m->page == 1) {
        for (int32_t k : {1, 2, 0}) m->ShowSampleLook(k, sex);
        m->SelectRacePreview(m->currentPreview, false);
        return;
    }
    if (m->Slot() == kCharaCreateDemSlot) {
        // Set again on each refresh, so a race change made through SetRace cannot last in this
        // slot.
        race = 3;
        values[0].textColour = kWarningColour;
        Show(arrows[0], false);
        Show(arrows[1], false);
    }
    m->ApplyLook(0, race, form, sex, face, hair, hairColor);
}

void CCharaCreateDlg::SetRace(int32_t v) {
    race = Wrap(v, kCreateRaces - 1);
    RefreshPreview();
}

void CCharaCreateDlg::SetSex(int32_t v) {
    sex = Wrap(v, 1);
    // The sex can be set while the label does not exist yet; then only the preview is refreshed.
    if (sexComment.IsCreated()) {
        sexComment.SetText(LookupTextF(sex == 0 ? "GAME_CHRMAKE_COMMENT_MALE" : "GAME_CHRMAKE_COMMENT_FEMALE").c_str());
    }
    RefreshPreview();
}

void CCharaCreateDlg::SetFace(int32_t v) {
    face = Wrap(v, kCreateFaces - 1);
    RefreshPreview();
}

void CCharaCreateDlg::SetHair(int32_t v) {
    hair = Wrap(v, kCreateHairs - 1);
    RefreshPreview();
}

void CCharaCreateDlg::SetHairColor(int32_t v) {
    hairColor = Wrap(v, kCreateHairColours - 1);
    RefreshPreview();
}

int32_t CCharaCreateDlg::OnCommand(int32_t controlId) {
    CCharaCreateManager* m = Manager();
    if (m == nullptr) return CCtrlDialog::OnCommand(controlId);
    switch (controlId) {
        // OnCreate numbers the arrows from kCreateRaceNextId, so these literals must stay in step
        // with that constant. Even ids step forward and odd ids back, and the setters wrap the
        // result.
        case 76: SetRace(race + 1); return 1;
        case 77: SetRace(race - 1); return 1;
        case 78: SetSex(sex + 1); return 1;
        case 79: SetSex(sex - 1); return 1;
        case 80: SetFace(face + 1); return 1;
        case 81: SetFace(face - 1); return 1;
        case 82: SetHair(hair + 1); return 1;
        case 83: SetHair(hair - 1); return 1;
        case 84: SetHairColor(hairColor + 1); return 1;
        case 85: SetHairColor(hairColor - 1); return 1;
        case kCreatePageButtonId: {
            const int32_t next = m->page == 0 ? 1 : 0;
            // The page being left is recorded before the switch, because OnCreate reads prevPage
            // when the dialog is built.
            m->prevPage = m->page;
            m->ClosePage();
            m->SetPage(next);
            return 1;
        }
        case kCreateMaleId:
            // Pressing the sex already chosen does nothing, which spares a rebuild of the preview.
            if (sex != 0) SetSex(0);
            return 1;
        case kCreateFemaleId:
            if (sex != 1) SetSex(1);
            return 1;
        case kCreateSampleId:
        case kCreateSampleId + 1:
        case kCreateSampleId + 2:
            // The race comes from the dialog's own choice on page 0, and from the selected figure
            // otherwise, where the race arrows are not shown.
            m->SelectSample(m->page == 0 ? race : m->currentPreview, sex, controlId - kCreateSampleId);
            if (m->page != 2) {
                m->prevPage = m->page;
                m->ClosePage();
                m->SetPage(2);
            }
            return 1;
        default:
            return CCtrlDialog::OnCommand(controlId);
    }
}

// Checks the name in steps, each ending the attempt on failure, and tells the creation task to
// send only when all pass. The figure's look is not checked here.
void CCharaCreateDlg::OnOK() {
    const std::u16string name = NameText();
    if (name.size() < kMinNameChars) {
        Box("GAME_CHRMAKE_NAME_MIN_ERR");
        return;
    }
    if (ContainsBannedWord(name, true)) {
        Box("GAME_NGWORD_FIND");
        nameEdit.SetText(u"");
        nameEdit.SetFocus();
        return;
    }
    char utf8[kNameUtf8Bytes] = {};
    // A failed conversion gives no message box; the focus just goes back to the name.
    if (WideToUtf8(name.c_str(), utf8, kNameUtf8Bytes) <= 0) {
        nameEdit.SetFocus();
        return;
    }
    const CountUtf8Result counts = CountUtf8Chars(utf8);
    // A single-byte character weighs 1 and any other 2. Nine wide characters weigh 18 and pass,
    // ten weigh 20 and are refused; four plain and seven wide ones give 4 + 14 = 18 and pass.
    const uint32_t weighted = counts.single_bytes + 2 * (counts.characters - counts.single_bytes);
    if (weighted > kMaxWeightedNameLength) {
        Box("GAME_NAME_TOO_LONG");
        return;
    }
    SendToCreateTask(kCharaCreateMsgSend);
}

// On the sample page Cancel only steps back to the page it was opened from; elsewhere it asks the
// task to leave creation.
void CCharaCreateDlg::OnCancel() {
    CCharaCreateManager* m = Manager();
    if (m == nullptr) return;
    if (m->page == 2) {
        if (m->prevPage == 0 || m->prevPage == 1) {
            const int32_t back = m->prevPage;
            // The target is copied first because prevPage is overwritten. The 2 stored here makes
            // OnCreate keep the chosen sex.
            m->prevPage = 2;
            m->ClosePage();
            m->SetPage(back);
        }
        return;
    }
    SendToCreateTask(kCharaCreateMsgCancel);
}

void CCharaCreateDlg::Draw() {
    CCtrlDialog::Draw();
    CCharaCreateManager* m = Manager();
    if (m == nullptr || m->page == 2) return;
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(2)) {
        const Rect e = nameEdit.GetAbsRect();
        // The frame lies two pixels outside the edit on each side.
        vanta::DrawFrameImages(this, e.left - 2, e.top - 2, e.right + 2, e.bottom + 2, *set, frameColour, false, 0);
    }
    if (m->page != 0) return;
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(1)) {
        for (const vanta::CStatic& v : values) {
            const Rect r = v.GetAbsRect();
            vanta::DrawFrameImages(this, r.left, r.top, r.right, r.bottom, *set, frameColour, false, 0);
        }
    }
}

int32_t CCharaCommentDlg::OnCreate() {
    lines[0].Create(kStaticStyle, u"", Rect{8, 26, 255, 44}, this, 171);
    for (int32_t i = 1; i < 10; ++i) {
        const int32_t top = 54 + 15 * (i - 1);
        lines[static_cast<size_t>(i)].Create(kStaticStyle, u"", Rect{7, top, 255, top + 12}, this, 171 + i);
    }
    SetActiveLook(1);
    return CCtrlDialog::OnCreate();
}

void CCharaCommentDlg::SetRaceComment(int32_t race) {
    static constexpr const char* kKeys[4] = {"GAME_CHRMAKE_HUMAN_COMMENT_%d", "GAME_CHRMAKE_ANGEL_COMMENT_%d",
                                             "GAME_CHRMAKE_DEVIL_COMMENT_%d", "GAME_CHRMAKE_DEM_COMMENT_%d"};
    // The range check also guards the index into kKeys.
    if (!IsCreated() || race < 0 || race > 3) return;
    const char16_t* name = GetRaceName(race);
    lines[0].SetText(name != nullptr ? name : u"");
    for (int32_t i = 1; i < 10; ++i) lines[static_cast<size_t>(i)].SetText(LookupTextF(kKeys[race], i - 1).c_str());
}

int32_t CCharaCreateRotDlg::OnCreate() {
    turnLeft.Create(kStaticStyle, Rect{23, 30, 39, 46}, this, kCreateTurnLeftId);
    Images(turnLeft, 937, 940, 938, 939, -1);
    turnRight.Create(kStaticStyle, Rect{80, 30, 96, 46}, this, kCreateTurnRightId);
    Images(turnRight, 942, 945, 943, 944, -1);
    label.Create(kStaticStyle, LookupTextF("GAME_CHR_ROT").c_str(), Rect{8, 8, 112, 24}, this, kPlainId);
    return CCtrlDialog::OnCreate();
}

int32_t CCharaCreateRotDlg::Update() {
    if (CCharaCreateManager* m = Manager()) {
        const float dt = GetFrameDeltaTime();
        // The buttons are polled each update, so the figure turns as long as one is held. Scaling
        // by the frame time keeps the speed independent of the frame rate, and holding both
        // cancels out.
        if (turnLeft.held != 0) m->RotatePreview(kTurnSpeed * dt);
        if (turnRight.held != 0) m->RotatePreview(-kTurnSpeed * dt);
    }
    return CCtrlDialog::Update();
}
