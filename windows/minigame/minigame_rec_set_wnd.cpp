/*
 * Runs two lobby dialogs: one sets up a new room, the other shows a chosen room's rules before
 * joining. In the set-up window a button opens a popup menu, the choice comes back through
 * OnMessage to ChooseMenuItem, and the label texts it sets are what OnOK later reads to build the
 * request. The rule window is read-only and is filled by Refresh from the current room settings.
 * Each window is a single static instance whose place is loaded before opening and saved in
 * OnClose. The end of the code ties the lobby windows to the window registry and the menu.
 */
#include "windows/minigame/minigame_rec_set_wnd.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/text/text_table.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/menu_texts.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/minigame/millionaire_wnd.h"
#include "windows/minigame/minigame_info.h"
#include "windows/minigame/minigame_rec_wnd.h"
#include "windows/minigame/minigame_rooms.h"
#include "windows/minigame/minigame_type_menu.h"
#include "windows/minigame/minigame_vyrin_wnd.h"
#include "windows/minigame/minigame_window_place.h"
#include "windows/social/room_windows.h"

namespace minigame_rec_set_wnd {
namespace {

constexpr WindowParamId kSetLayout = 22;   // UI_MINIGAMEREC_COMMENT_SET
constexpr WindowParamId kRuleLayout = 24;  // UI_MINIGAMEREC_RULECHECK
constexpr uint32_t kDialogStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr int32_t kNameLimit = 30, kCommentLimit = 90, kPasswordLimit = 8;
constexpr int32_t kSetFont = 1;
// Used for a row spacing when the layout has no readable "y_offset".
constexpr int32_t kDefaultRuleStep = 20;
constexpr int32_t kFifthRule = 4;
constexpr uint32_t kLightEdit = 0xFFE8E2D0;
// The rule window's own control ids; box i gets kRuleFirstBoxId + i, so five boxes take 5003 to
// 5007, just below the label and picture ids.
constexpr int32_t kRuleLabelId = 5008, kRulePictureId = 5009, kRuleFirstBoxId = 5003;
constexpr int32_t kLobbyCloseOrder = 89990;

// Opening and closing must use the same place object: Load fills it before the dialog is created
// and Save stores the window's rect in OnClose.
MinigameWindowPlace& SetPlace() {
    static MinigameWindowPlace place{"MiniGameRecSetWin"};
    return place;
}

MinigameWindowPlace& RulePlace() {
    static MinigameWindowPlace place{"MiniGameChkWin"};
    return place;
}

vanta::Rect SetupPart(WindowParamId layout, const char16_t* part) {
    const platform::Rect r = LayoutBoxRect(GetLayoutBox(layout, part));
    return vanta::Rect{r.left, r.top, r.right, r.bottom};
}

// Top and bottom move together, so a repeated row keeps the size of the base part.
vanta::Rect SetupLowered(vanta::Rect r, int32_t dy) { return vanta::Rect{r.left, r.top + dy, r.right, r.bottom + dy}; }

// A rule row's spacing: the set-up layout's "y_offset" of the part.
int32_t SetupRuleStep(const char16_t* path) {
    int32_t value = 0;
    // This reads the set-up layout for the rule window too, so changing a "y_offset" there moves
    // the rows of both windows.
    return GetWindowParamInt(&value, kSetLayout, path) ? value : kDefaultRuleStep;
}

// The key is passed as an argument and not as the format, so a percent sign in it would not be
// taken as a conversion.
std::u16string SetupKey(const char* key) { return LookupTextF("%s", key); }

std::u16string SetupDecimal(int32_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// A control without text gives an empty string, so callers can build strings and numbers from it
// without a null test.
std::u16string SetupTextOf(const vanta::CCtrlBase& c) {
    const char16_t* t = c.GetText();
    return t ? t : u"";
}

// The images are in the order SetImages takes its three, followed by the focus picture and the
// disabled picture.
void SetupButton(vanta::CButton& b, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id,
            const std::array<int32_t, 5>& images) {
    b.Create(vanta::kStyleVisible | vanta::kStyleTabStop, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

// A toggle button: 972 is the ticked picture, while the unticked and disabled states both use 971.
// The rule window replaces the disabled picture to show a tick on a disabled box.
void SetupCheckBox(vanta::CButton& b, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id) {
    b.Create(vanta::kStyleVisible | vanta::kStyleTabStop, r, parent, id);
    b.buttonType = vanta::kButtonToggle;
    b.SetImages(971, 972, 971);
    b.SetFocusAndDisabledImages(973, 971);
}

void SetupLabel(vanta::CStatic& s, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id, const std::u16string& text) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, parent, id);
    s.SetFont(vanta::GetTexFont(kSetFont));
}

void SetupPicture(vanta::CPicBox& p, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id, int32_t image) {
    p.Create(vanta::kStyleVisible, r, parent, id);
    p.SetImage(image);
}

void SetupEdit(vanta::CEditLine& e, vanta::CCtrlBase* parent, const vanta::Rect& r, uint32_t extraStyle, int32_t limit) {
    e.Create(vanta::kStyleVisible | vanta::kStyleTabStop | extraStyle, vanta::kInputAny, r, parent, 0);
    e.SetLimitText(limit);
    e.SetFont(vanta::GetTexFont(kSetFont));
    e.textColour = 0xFF000000;
    e.backMode = kLightEdit;  // black text on a light field
}

// The state is written straight into the button, so its picture has to be refreshed by hand
// afterwards.
void SetupSetCheck(vanta::CButton& b, bool on) {
    b.state = on ? 1 : 0;
    b.RefreshImage();
}

}  // namespace
}  // namespace minigame_rec_set_wnd

using namespace minigame_rec_set_wnd;

// Turns the window's raw texts and ticks into a request without touching any control. Sizes and
// game counts are read as numbers from their labels, so a text that starts with no number is sent
// as 0.
MinigameRoomCreateRequest BuildMinigameRoomCreate(uint8_t type, const std::u16string& name,
                                                  const std::u16string& comment, bool passwordTicked,
                                                  const std::u16string& password, const std::u16string& sizeText,
                                                  const std::u16string& gamesText, const std::array<bool, 5>& rules) {
    MinigameRoomCreateRequest r;
    r.type = type;
    r.name = name;
    r.comment = comment;
    // A password typed before the box was unticked is still in the edit field; it is dropped here
    // so that the room is created without one.
    r.password = passwordTicked ? password : std::u16string();
    r.size = static_cast<uint16_t>(MinigameNumberOf(sizeText));
    r.games = static_cast<uint16_t>(MinigameNumberOf(gamesText));
    for (size_t i = 0; i < rules.size(); ++i) {
        // Bit i stands for rule i: ticking the first and the fifth rule gives 1 + 16 = 17.
        // CMiniGameRuleChkWnd::Refresh reads the flags in the same order.
        if (rules[i]) r.rules |= 1u << i;
    }
    return r;
}

// Type 0 needs at least three games for the fifth rule: 2 refuses it, 3 allows it. Other types
// allow it at any count.
bool MinigameFifthRuleAllowed(uint8_t type, int32_t games) { return type != 0 || games > 2; }

// ---- the set-up window ----

CMiniGameRecSetWnd& CMiniGameRecSetWnd::Instance() {
    static CMiniGameRecSetWnd window;
    return window;
}

// Creates the controls first and fills them afterwards: ApplyType writes into labels, boxes and
// pictures, so it must come after they exist.
int32_t CMiniGameRecSetWnd::OnCreate() {
    type_ = GetMinigameRoomList().listType;
    // Automatic focus is held off while the controls are made, and nameEdit takes the focus
    // explicitly at the end. Each suspend needs its resume, so an early return must not be put
    // between them.
    vanta::SuspendAutoFocus();
    SetupButton(okButton, this, SetupPart(kSetLayout, u"OKBTN"), kIdOk, {857, 859, 858, 860, 861});
    SetupButton(cancelButton, this, SetupPart(kSetLayout, u"CANCELBTN"), kIdCancel, {862, 864, 863, 865, 866});
    SetupButton(typeButton, this, SetupPart(kSetLayout, u"TYPEBTN"), kTypeButtonId, {956, 959, 957, 958, 960});
    // The type is taken from the room list's listType, and its button is shown disabled.
    typeButton.EnableWindow(0);
    SetupButton(sizeButton, this, SetupPart(kSetLayout, u"JOINNUMBTN"), kSizeButtonId, {956, 959, 957, 958, 960});
    SetupButton(gamesButton, this, SetupPart(kSetLayout, u"GAMENUMBTN"), kGamesButtonId, {956, 959, 957, 958, 960});
    SetupLabel(typeText, this, SetupPart(kSetLayout, u"TYPESTC"), kCommand, u"");
    SetupLabel(sizeText, this, SetupPart(kSetLayout, u"JOINNUMSTC"), kCommand, u"");
    SetupLabel(gamesText, this, SetupPart(kSetLayout, u"GAMENUMSTC"), kCommand, u"");
    SetupLabel(stakeText, this, SetupPart(kSetLayout, u"VYRINNUMSTC"), kCommand, u"");
    SetupLabel(recruitText, this, SetupPart(kSetLayout, u"RECRUITSTC"), 0, SetupKey("GAME_MINIGAMEREC_TYPETEXT"));
    // The order is tied to the text keys: entry i gets "GAME_MINIGAMERECSET_TYPE_i". The rule
    // window uses the last three of these with keys 4 to 6, so reordering affects both windows.
    const char16_t* labelParts[7] = {u"STR_ROOMNAME", u"STR_COMMENT", u"STR_PASSWORD", u"STR_JOINNUM",
                                     u"STR_GAMENUM",  u"STR_RULE",    u"STR_VYRIN"};
    for (int32_t i = 0; i < 7; ++i) {
        SetupLabel(labels[static_cast<size_t>(i)], this, SetupPart(kSetLayout, labelParts[i]), 0,
              LookupTextF("GAME_MINIGAMERECSET_TYPE_%d", i));
    }
    SetupEdit(nameEdit, this, SetupPart(kSetLayout, u"ROOMNAMEEDT"), 0, kNameLimit);
    SetupEdit(commentEdit, this, SetupPart(kSetLayout, u"COMMENTEDT"), 0, kCommentLimit);
    SetupCheckBox(passwordBox, this, SetupPart(kSetLayout, u"PSWCHK"), kPasswordBoxId);
    SetupEdit(passwordEdit, this, SetupPart(kSetLayout, u"PSWEDT"), vanta::kEditPassword, kPasswordLimit);
    // Starts disabled to match the unticked password box; OnCommand enables it when the box is
    // ticked.
    passwordEdit.EnableWindow(0);
    const int32_t labelStep = SetupRuleStep(u"RULE_BASE/CODE[@KEY='y_offset']");
    const int32_t boxStep = SetupRuleStep(u"RULECHK_BASE/CODE[@KEY='y_offset']");
    const int32_t pictureStep = SetupRuleStep(u"RULEPIC_BASE/CODE[@KEY='y_offset']");
    // Row i is the base part lowered by i steps: with a step of 20 the fifth row is 80 pixels
    // below the first. Labels, boxes and pictures each have their own step. Texts start empty and
    // pictures at -1 until ApplyType sets them.
    for (int32_t i = 0; i < kRules; ++i) {
        const auto k = static_cast<size_t>(i);
        SetupLabel(ruleLabels[k], this, SetupLowered(SetupPart(kSetLayout, u"RULE_BASE"), i * labelStep), 0, u"");
        SetupCheckBox(ruleBoxes[k], this, SetupLowered(SetupPart(kSetLayout, u"RULECHK_BASE"), i * boxStep), kFirstRuleBoxId + i);
        SetupPicture(rulePictures[k], this, SetupLowered(SetupPart(kSetLayout, u"RULEPIC_BASE"), i * pictureStep), 0, -1);
    }
    vanta::ResumeAutoFocus();
    ApplyType(type_);
    // The menus follow the type, so they are rebuilt whenever ApplyType is given a new one;
    // ChooseMenuItem does the same pair of calls.
    BuildMinigameOptionMenus(type_);
    nameEdit.SetFocus();
    return CCtrlDialog::OnCreate();
}

// Goes back to the first slot for room size, game count and stake, discarding earlier choices. The
// stake comes from the same slot as the game count, so the two labels agree.
void CMiniGameRecSetWnd::ApplyType(uint8_t type) {
    type_ = type;
    const MinigameInfo& info = GetMinigameInfo(type);
    typeText.SetText(SetupKey(info.nameKey).c_str());
    sizeText.SetText(info.playerCounts[0].c_str());
    gamesText.SetText(info.gameCounts[0].c_str());
    stakeText.SetText(info.stakes[0].c_str());
    for (int32_t i = 0; i < kRules; ++i) {
        const auto k = static_cast<size_t>(i);
        ruleLabels[k].SetText(SetupKey(info.ruleKeys[k]).c_str());
        rulePictures[k].SetImage(info.ruleImages[k]);
    }
    // Must follow the change of gamesText, because the fifth rule is decided from that label. With
    // type 0's built-in first count of 1 the rule is disabled.
    ApplyFifthRule();
}

// A refused rule is also unticked, so OnOK cannot send it. Going back to a count that allows it
// enables the box but does not bring the tick back.
void CMiniGameRecSetWnd::ApplyFifthRule() {
    vanta::CButton& fifth = ruleBoxes[kFifthRule];
    if (MinigameFifthRuleAllowed(type_, MinigameNumberOf(SetupTextOf(gamesText)))) {
        fifth.EnableWindow(1);
        return;
    }
    SetupSetCheck(fifth, false);
    fifth.EnableWindow(0);
}

// Takes the command number of the chosen entry and finds its menu by range. The upper bounds use
// the current type's counts, so numbers past the listed entries do nothing. For type 0 with
// built-in values, 4662 is slot 2, which sets the game count to 5.
void CMiniGameRecSetWnd::ChooseMenuItem(int32_t item) {
    const MinigameInfo& info = GetMinigameInfo(type_);
    if (item >= kMinigameTypeFirstCommand && item < kMinigameTypeFirstCommand + kMinigameTypes) {
        ApplyType(static_cast<uint8_t>(item - kMinigameTypeFirstCommand));
        BuildMinigameOptionMenus(type_);
    } else if (item >= kMinigamePlayerCountFirstCommand && item < kMinigamePlayerCountFirstCommand + info.playerCountCount) {
        sizeText.SetText(info.playerCounts[static_cast<size_t>(item - kMinigamePlayerCountFirstCommand)].c_str());
    } else if (item >= kMinigameGameCountFirstCommand && item < kMinigameGameCountFirstCommand + info.gameCountCount) {
        const auto k = static_cast<size_t>(item - kMinigameGameCountFirstCommand);
        // The label is set before ApplyFifthRule runs, since that method reads the new count from
        // it.
        gamesText.SetText(info.gameCounts[k].c_str());
        if (type_ == 0) {
            ApplyFifthRule();
            stakeText.SetText(info.stakes[k].c_str());
        }
    }
}

int32_t CMiniGameRecSetWnd::OnCommand(int32_t command) {
    // Opens a menu at the button's top left corner. The answer value returns as lParam in
    // OnMessage and tells which menu replied, so it must be one of the three values tested there.
    const auto menuAt = [this](const vanta::CButton& b, const PopupMenuItem* items, int32_t answer) {
        const vanta::Rect r = b.GetAbsRect();
        ShowPopupMenu(r.left, r.top, items, this, answer, 2);
    };
    switch (command) {
        case kTypeButtonId: menuAt(typeButton, GetMinigameTypeMenu().Items(), kMinigameTypeFirstCommand); return 1;
        case kSizeButtonId: menuAt(sizeButton, MinigamePlayerCountMenu(), kMinigamePlayerCountFirstCommand); return 1;
        case kGamesButtonId: menuAt(gamesButton, MinigameGameCountMenu(), kMinigameGameCountFirstCommand); return 1;
        case kPasswordBoxId:
            // Unticking disables the field but leaves its text, so ticking again brings back what
            // was typed.
            passwordEdit.EnableWindow(passwordBox.GetCheck() != 0 ? 1 : 0);
            if (passwordBox.GetCheck() != 0) passwordEdit.SetFocus();
            return 1;
        default: return CCtrlDialog::OnCommand(command);
    }
}

// Menu answers are told apart from other WM_COMMAND messages by lParam, which carries the answer
// value given to ShowPopupMenu; wParam is the chosen entry's command. The rest goes to the base
// class, which leads ordinary button commands on.
int32_t CMiniGameRecSetWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND &&
        (lParam == kMinigameTypeFirstCommand || lParam == kMinigamePlayerCountFirstCommand ||
         lParam == kMinigameGameCountFirstCommand)) {
        ChooseMenuItem(static_cast<int32_t>(wParam));
        // Brings the window to the front again after the popup had its turn.
        Activate();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// Collects the choices from the controls themselves, so what is sent is what the window shows. A
// missing create service or a non-zero result keeps the window and its input.
void CMiniGameRecSetWnd::OnOK() {
    std::array<bool, kRules> rules{};
    for (size_t i = 0; i < rules.size(); ++i) rules[i] = ruleBoxes[i].GetCheck() != 0;
    const MinigameRoomCreateRequest r =
        BuildMinigameRoomCreate(type_, SetupTextOf(nameEdit), SetupTextOf(commentEdit), passwordBox.GetCheck() != 0,
                                SetupTextOf(passwordEdit), SetupTextOf(sizeText), SetupTextOf(gamesText), rules);
    const MinigameLobbyServices& s = GetMinigameLobbyServices();
    // Nothing went out: the window stays for another try.
    if (!s.create || s.create(r.type, r.name, r.comment, r.password, r.size, r.games, r.rules) != 0) return;
    CCtrlDialog::OnOK();
}

void CMiniGameRecSetWnd::OnClose() {
    // The menus belong to this window's lifetime: OnCreate builds them and closing frees them, so
    // the next opening builds them for the type current then.
    FreeMinigameOptionMenus();
    SetPlace().Save(rect);
    CCtrlDialog::OnClose();
}

void CMiniGameRecSetWnd::Draw() {
    CCtrlDialog::Draw();
    const vanta::Rect screen = GetAbsRect();
    const auto frameBehind = [&](const vanta::CCtrlBase& c, int32_t set) {
        vanta::FrameImageSet* frame = vanta::GetFrameImageSet(set);
        // Without the frame images the control is left unframed and the rest of the window still
        // draws.
        if (frame == nullptr) return;
        const vanta::Rect r = c.GetAbsRect();
        (void)screen;
        // The frame reaches 2 pixels past the control on each side: a label from 10 to 90 gets a
        // frame from 8 to 92.
        vanta::DrawFrameImages(this, r.left - 2, r.top - 2, r.right + 2, r.bottom + 2, *frame, 0xFFFFFFFF, false, 0);
    };
    for (const vanta::CStatic* s : {&typeText, &sizeText, &gamesText, &stakeText}) frameBehind(*s, 1);
    for (const vanta::CEditLine* e : {&nameEdit, &commentEdit}) frameBehind(*e, 2);
}

// ---- the rule window ----

CMiniGameRuleChkWnd& CMiniGameRuleChkWnd::Instance() {
    static CMiniGameRuleChkWnd window;
    return window;
}

int32_t CMiniGameRuleChkWnd::OnCreate() {
    SetupButton(okButton, this, SetupPart(kRuleLayout, u"OKBTN"), kIdOk, {857, 859, 858, 860, 861});
    const char16_t* labelParts[3] = {u"STR_GAMENUM", u"STR_RULE", u"STR_VYRIN"};
    for (int32_t i = 0; i < 3; ++i) {
        // Keys 4 to 6 are the texts for game count, rules and stake, the same ones the set-up
        // window uses for its last three labels.
        SetupLabel(labels[static_cast<size_t>(i)], this, SetupPart(kRuleLayout, labelParts[i]), 5001,
              LookupTextF("GAME_MINIGAMERECSET_TYPE_%d", i + 4));
    }
    SetupLabel(gamesText, this, SetupPart(kRuleLayout, u"TYPESTC"), 5002, u"");
    SetupLabel(stakeText, this, SetupPart(kRuleLayout, u"VYRINSTC"), 5002, u"");
    const int32_t labelStep = SetupRuleStep(u"RULE_BASE/CODE[@KEY='y_offset']");
    const int32_t boxStep = SetupRuleStep(u"RULECHK_BASE/CODE[@KEY='y_offset']");
    const int32_t pictureStep = SetupRuleStep(u"RULEPIC_BASE/CODE[@KEY='y_offset']");
    for (int32_t i = 0; i < kRules; ++i) {
        const auto k = static_cast<size_t>(i);
        SetupCheckBox(ruleBoxes[k], this, SetupLowered(SetupPart(kRuleLayout, u"RULECHK_BASE"), i * boxStep), kRuleFirstBoxId + i);
        ruleBoxes[k].SetFocusAndDisabledImages(971, 971);
        // The boxes only display the room's rules, so they are disabled for good; a player cannot
        // change them here.
        ruleBoxes[k].EnableWindow(0);
        SetupLabel(ruleLabels[k], this, SetupLowered(SetupPart(kRuleLayout, u"RULE_BASE"), i * labelStep), kRuleLabelId, u"");
        SetupPicture(rulePictures[k], this, SetupLowered(SetupPart(kRuleLayout, u"RULEPIC_BASE"), i * pictureStep), kRulePictureId, -1);
    }
    // Fills the empty labels and the -1 pictures made above; later changes of the selected room go
    // through the same method.
    Refresh();
    return CCtrlDialog::OnCreate();
}

void CMiniGameRuleChkWnd::Refresh() {
    // Lets RefreshMiniGameRuleChkWnd be called at any time: with the window closed there are no
    // controls to fill and nothing happens.
    if (!IsCreated()) return;
    const MinigameRoomSettings& room = GetMinigameRoomSettings();
    const uint8_t type = GetMinigameRoomList().listType;
    // Limits the label to three characters: 1500 shows as 999 and -500 as -99. The stake lookup
    // below uses the unlimited number.
    gamesText.SetText(SetupDecimal(std::clamp(room.gameCount, -99, 999)).c_str());
    const std::u16string stake = MinigameStakeTextFor(type, room.gameCount);
    // A count without a stake text leaves the label as it is.
    if (!stake.empty()) stakeText.SetText(stake.c_str());
    const MinigameInfo& info = GetMinigameInfo(type);
    for (int32_t i = 0; i < kRules; ++i) {
        const auto k = static_cast<size_t>(i);
        // Flags of 17 (binary 10001) tick the first and the fifth rule.
        const bool on = (room.ruleFlags & (1u << i)) != 0;
        // The boxes are disabled: their disabled picture shows whether the rule is on.
        ruleBoxes[k].SetFocusAndDisabledImages(971, on ? 972 : 971);
        // Comes after the disabled picture is chosen, because it refreshes the image and would
        // otherwise show the previous one.
        SetupSetCheck(ruleBoxes[k], on);
        ruleLabels[k].SetText(SetupKey(info.ruleKeys[k]).c_str());
        rulePictures[k].SetImage(info.ruleImages[k]);
    }
}

// The result of ConfirmMinigameRules decides whether the window goes. For a room with a password
// this window closes first and the password window then opens for the selected room.
void CMiniGameRuleChkWnd::OnOK() {
    switch (ConfirmMinigameRules()) {
        case MinigameRuleOk::Close:
        case MinigameRuleOk::Sent: CCtrlDialog::OnOK(); return;
        case MinigameRuleOk::AskPassword:
            CCtrlDialog::OnOK();
            OpenMiniGamePwdInputWnd(MinigameSelectedRoomId());
            return;
        case MinigameRuleOk::NotSent: return;  // stays for another try
    }
}

void CMiniGameRuleChkWnd::OnClose() {
    RulePlace().Save(rect);
    CCtrlDialog::OnClose();
}

// An open window is just brought forward, which keeps what the player has already entered;
// creating it again would reset the fields.
void OpenMiniGameRecSetWnd() {
    CMiniGameRecSetWnd& window = CMiniGameRecSetWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    // The saved place is loaded first because OpenMinigameDialog is given it to open the window
    // with.
    SetPlace().Load();
    if (OpenMinigameDialog(window, kSetLayout, SetPlace(), kDialogStyle, CMiniGameRecSetWnd::kCommand,
                           SetupKey("GAME_MINIGAMEREC_SET_TITLE"), 330, 372)) {
        window.Activate();
    }
}

void CloseMiniGameRecSetWnd() {
    // The static instance exists even when no window does, so Destroy is called only on a created
    // one and closing twice does no harm.
    if (CMiniGameRecSetWnd::Instance().IsCreated()) CMiniGameRecSetWnd::Instance().Destroy();
}

bool IsMiniGameRecSetWndOpen() { return CMiniGameRecSetWnd::Instance().IsCreated(); }

// The argument is ignored: the window reads the current room settings itself. When it is already
// open it is refreshed first, so it shows the room chosen last.
void OpenMiniGameRuleChkWnd(int32_t) {
    CMiniGameRuleChkWnd& window = CMiniGameRuleChkWnd::Instance();
    if (window.IsCreated()) {
        window.Refresh();
        window.Activate();
        return;
    }
    RulePlace().Load();
    if (OpenMinigameDialog(window, kRuleLayout, RulePlace(), kDialogStyle, CMiniGameRuleChkWnd::kCommand,
                           SetupKey("GAME_MINIGAMECHK_RULE"), 300, 220)) {
        window.Activate();
    }
}

void RefreshMiniGameRuleChkWnd() { CMiniGameRuleChkWnd::Instance().Refresh(); }

void CloseMiniGameRuleChkWnd() {
    if (CMiniGameRuleChkWnd::Instance().IsCreated()) CMiniGameRuleChkWnd::Instance().Destroy();
}

bool IsMiniGameRuleChkWndOpen() { return CMiniGameRuleChkWnd::Instance().IsCreated(); }

// Also closes the chat room, which the registry entry's close function below leaves alone.
void CloseMinigameLobbyWindows() {
    CloseMiniGameRecSetWnd();
    CloseMiniGameRecWnd();
    CMiniGameChatroomWnd::GetInstance().Close();
    CloseMiniGameRuleChkWnd();
    CloseMiniGameVyrinWnd();
    CloseMiniGamePwdInputWnd();
}

void RegisterMinigameLobbyWindows() {
    // Gives the lobby services a way to ask whether the card table is open.
    GetMinigameLobbyServices().tableOpen = IsMillionaireWndOpen;
    GameWindowEntry entry;
    entry.name = "MinigameLobby";
    // Closes the same five windows that isOpen asks about, so after a close the entry reports
    // closed. A window added to one list belongs in the other as well.
    entry.close = [] {
        CloseMiniGameRecSetWnd();
        CloseMiniGameRecWnd();
        CloseMiniGameRuleChkWnd();
        CloseMiniGameVyrinWnd();
        CloseMiniGamePwdInputWnd();
    };
    entry.isOpen = [] {
        return IsMiniGameRecWndOpen() || IsMiniGameRecSetWndOpen() || IsMiniGameRuleChkWndOpen() ||
               IsMiniGamePwdInputWndOpen() || IsMiniGameVyrinWndOpen();
    };
    // Open lobby windows do not hold back the player's other actions.
    entry.blocksActions = [] { return false; };
    entry.closeOrder = kLobbyCloseOrder;
    RegisterGameWindow(std::move(entry));
    RegisterMenuWindow(25, PlacedMenuWindow(SetMiniGameVyrinWndPos, OpenMiniGameVyrinWnd, CloseMiniGameVyrinWnd));
    // OpenMiniGameRecWnd takes an argument, so a lambda supplies 0 to give it the plain form used
    // for the other menu window.
    RegisterMenuWindow(24, PlacedMenuWindow(SetMiniGameRecWndPos, [] { OpenMiniGameRecWnd(0); }, CloseMiniGameRecWnd));
}
