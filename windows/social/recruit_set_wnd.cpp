/*
 * Runs the posting window in which a player writes a recruitment entry of types 1 to 4 or sets up
 * a chat room of type 5. One window object serves every opening, so its type and lock outlast a
 * close. Opening stores the type first, creation builds the controls and applies it, and an answer
 * from the type menu applies another. OK hands the edits to the submit function, which picks a
 * request from a replaceable service table and reports what went out.
 */
#include "windows/social/recruit_set_wnd.h"

#include <algorithm>

#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "game/member_manager.h"
#include "platform/os/unicode.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "session/lobby_room_send.h"
#include "ui/framework/menu_texts.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"
#include "windows/social/recruit_board.h"
#include "windows/social/recruit_menu.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr WindowParamId kSetLayout = 20;  // UI_RECRUIT_COMMENT_SET
constexpr const char* kSetSection = "RecruitSetWin";
constexpr uint32_t kSetStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr int32_t kSetControlId = 3620;
// Serves twice: as the tag by which the menu's answer is recognised in lParam, and as the base
// from which the chosen command is counted.
constexpr int32_t kSetTypeAnswer = kRecruitTypeFirstCommand;
constexpr int32_t kSetTitleLimit = 30;
constexpr int32_t kSetTextLimit = 90;
constexpr int32_t kSetPasswordLimit = 8;
constexpr size_t kSetTitleBytes = 64;
constexpr size_t kSetTextBytes = 240;
constexpr int32_t kSetSmallFont = 1;
constexpr uint32_t kSetLabelColour = 0xFFFFFFFF;

WindowPlacement& RecruitSetPlace() {
    static WindowPlacement place{kSetSection};
    return place;
}

CRecruitSetWnd& SetWindow() {
    static CRecruitSetWnd window;
    return window;
}

vanta::Rect SetPart(const char16_t* part) {
    const platform::Rect r = LayoutBoxRect(GetLayoutBox(kSetLayout, part));
    return vanta::Rect{r.left, r.top, r.right, r.bottom};
}

// Measures encoded bytes, not characters: 22 characters of three bytes each make 66, above the
// title's 64.
size_t Utf8Bytes(const std::u16string& text) { return platform::Utf16ToUtf8(text).text.size(); }

// A null text from the edit becomes an empty string, so callers can test and pass it freely.
std::u16string RecruitEditText(const vanta::CEditLine& edit) {
    const char16_t* text = edit.GetText();
    return text ? text : u"";
}

void MakeButton(vanta::CButton& b, CRecruitSetWnd* parent, const char16_t* part, int32_t id, int32_t normal,
                int32_t pressed, int32_t hover, int32_t focus, int32_t disabled) {
    b.Create(vanta::kStyleVisible | vanta::kStyleTabStop, SetPart(part), parent, id);
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, disabled);
}

// Created without the visible style: a picture stays hidden until ApplyType shows those of the
// current type.
void MakePicture(vanta::CPicBox& p, CRecruitSetWnd* parent, const char16_t* part, int32_t image) {
    p.Create(0, SetPart(part), parent, 0);
    p.SetImage(image);
}

void MakeEdit(vanta::CEditLine& e, CRecruitSetWnd* parent, const char16_t* part, uint32_t extraStyle, int32_t limit) {
    e.Create(vanta::kStyleVisible | vanta::kStyleTabStop | extraStyle, vanta::kInputAny, SetPart(part), parent, 0);
    e.SetLimitText(limit);
    e.SetFont(vanta::GetTexFont(kSetSmallFont));
    e.textColour = 0xFF000000;
    e.backMode = social::kLightEditBack;  // black text on a light field
}

}  // namespace

// Gives one of three views: the plain posting, the change of a room the player administers, or the
// creation of a room. Only creation offers a password, and only the change view takes its edits
// from the room.
RecruitSetView RecruitSetViewOf(uint8_t type, bool roomAdministrator) {
    RecruitSetView view;
    if (type != kRecruitChatroomType) {
        view.titleImage = true;
    } else if (roomAdministrator) {
        view.changeImages = true;
        view.editsFromRoom = true;
    } else {
        view.roomImages = true;
        view.passwordBox = true;
    }
    return view;
}

// Built once on first use and returned by reference, so a replaced function stays in force for
// later calls. Callers test an entry before calling it, as it may be empty.
RecruitPostServices& GetRecruitPostServices() {
    static RecruitPostServices services = [] {
        RecruitPostServices s;
        s.post = [](uint8_t type, const std::u16string& title, const std::u16string& text) {
            return SendRecruitPost(type, title.c_str(), text.c_str());
        };
        s.withdraw = [] { return SendRecruitDelete(); };
        s.createRoom = [](const std::u16string& title, const std::u16string& text, const std::u16string& password) {
            return SendChatroomCreate(1, title.c_str(), text.c_str(), password.c_str());
        };
        s.changeRoom = [](const std::u16string& title, const std::u16string& text) {
            return SendChatroomUpdate(1, title.c_str(), text.c_str());
        };
        // Reads the room info at each call, so the answer follows the player as he enters or
        // leaves a room.
        s.roomAdministrator = [] { return GetChatRoomInfo().roomId > 0 && GetChatRoomInfo().ownerFlag != 0; };
        return s;
    }();
    return services;
}

// Types 1 to 4 post or withdraw, type 5 changes or creates a room. The result names the request
// that went out.
RecruitPostSent SubmitRecruitPosting(uint8_t type, const std::u16string& title, const std::u16string& text,
                                     bool passwordTicked, const std::u16string& password) {
    if (Utf8Bytes(title) > kSetTitleBytes || Utf8Bytes(text) > kSetTextBytes) {
        social::SystemLineKey("GAME_RECRUIT_ADD_ERR");
    }
    RecruitPostServices& s = GetRecruitPostServices();
    // A request counts as sent only when its function is set and returns 0.
    const auto sent = [](const auto& send, auto... args) { return send && send(args...) == 0; };
    if (type == kRecruitChatroomType) {
        // Asked before creating, so an administrator changes the title and text of his room; the
        // password plays no part here.
        if (s.roomAdministrator && s.roomAdministrator()) {
            return sent(s.changeRoom, title, text) ? RecruitPostSent::RoomChanged : RecruitPostSent::NotSent;
        }
        // A password left in the edit counts only while the box is ticked, and is cut to 8
        // characters: of ten typed, the last two are dropped.
        const std::u16string kept = passwordTicked ? password.substr(0, kSetPasswordLimit) : std::u16string();
        return sent(s.createRoom, title, text, kept) ? RecruitPostSent::RoomCreated : RecruitPostSent::NotSent;
    }
    // Both fields must be empty to withdraw; a title without text, or text without a title, is
    // still posted.
    if (title.empty() && text.empty()) {
        return sent(s.withdraw) ? RecruitPostSent::Withdrawn : RecruitPostSent::NotSent;
    }
    return sent(s.post, type, title, text) ? RecruitPostSent::Posted : RecruitPostSent::NotSent;
}

// ---- the window ----

int32_t CRecruitSetWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    MakeButton(okButton, this, u"OKBTN", kIdOk, 857, 859, 858, 860, 861);
    MakeButton(cancelButton, this, u"CANCELBTN", kIdCancel, 862, 864, 863, 865, 866);
    MakeButton(typeButton, this, u"TYPEBTN", kTypeButtonId, 956, 959, 957, 958, 960);
    MakePicture(titleImage, this, u"TITLEIMG", 629);
    MakePicture(mainImage, this, u"MAINIMG", 632);
    MakePicture(roomNameImage, this, u"CHATROOMNAMEIMG", 657);
    MakePicture(passwordImage, this, u"PSWIMG", 658);
    MakePicture(explanationImage, this, u"EXPLANATIONIMG", 661);
    MakePicture(changeNameImage, this, u"CHGCHATROOMNAMEIMG", 662);
    MakePicture(changeExplanationImage, this, u"CHGEXPLANATIONIMG", 663);
    MakeEdit(titleEdit, this, u"TITLEEDT", 0, kSetTitleLimit);
    MakeEdit(textEdit, this, u"MAINEDT", 0, kSetTextLimit);
    passwordBox.Create(vanta::kStyleVisible | vanta::kStyleTabStop, SetPart(u"PSWCHK"), this, kPasswordBoxId);
    passwordBox.buttonType = vanta::kButtonToggle;
    passwordBox.SetImages(971, 972, 971);
    passwordBox.SetFocusAndDisabledImages(973, 971);
    MakeEdit(passwordEdit, this, u"PSWEDT", vanta::kEditPassword, kSetPasswordLimit);
    vanta::ResumeAutoFocus();
    // The type was stored before the controls existed, so their visibility and texts are set now.
    ApplyType(type_);
    // The lock may have been set while the window was closed, so each creation has to read it
    // again.
    typeButton.EnableWindow(typeLocked_ ? 0 : 1);
    titleEdit.SetFocus();
    // The window object is reused, so the flag is reset to give every opening its own first frame.
    focusGiven_ = false;
    return CCtrlDialog::OnCreate();
}

// The click that opened the window may activate the window it came from: the
// first frame brings this one forward with the title edit focused.
int32_t CRecruitSetWnd::Update() {
    if (!focusGiven_) {
        focusGiven_ = true;
        Activate();
        titleEdit.SetFocus();
    }
    return CCtrlDialog::Update();
}

// Stores the type within 1 to 5 (0 becomes 1, 9 becomes 5) even while the window is closed;
// creation applies it later. On an open window it also replaces both edits, so text typed before a
// change of type is lost.
void CRecruitSetWnd::ApplyType(uint8_t type) {
    type_ = static_cast<uint8_t>(std::clamp<int32_t>(type, 1, kRecruitChatroomType));
    if (!IsCreated()) return;
    RecruitPostServices& s = GetRecruitPostServices();
    const RecruitSetView view = RecruitSetViewOf(type_, s.roomAdministrator && s.roomAdministrator());
    titleImage.ShowWindow(view.titleImage ? 1 : 0);
    mainImage.ShowWindow(view.titleImage ? 1 : 0);
    roomNameImage.ShowWindow(view.roomImages ? 1 : 0);
    explanationImage.ShowWindow(view.roomImages ? 1 : 0);
    passwordImage.ShowWindow(view.roomImages ? 1 : 0);
    changeNameImage.ShowWindow(view.changeImages ? 1 : 0);
    changeExplanationImage.ShowWindow(view.changeImages ? 1 : 0);
    passwordBox.ShowWindow(view.passwordBox ? 1 : 0);
    passwordEdit.ShowWindow(view.passwordBox ? 1 : 0);
    // Typing a password needs both the creation view and the tick.
    passwordEdit.EnableWindow(view.passwordBox && passwordBox.GetCheck() != 0 ? 1 : 0);
    if (view.editsFromRoom) {
        titleEdit.SetText(GetChatRoomInfo().title.c_str());
        textEdit.SetText(GetChatRoomInfo().text.c_str());
    } else {
        titleEdit.SetText(u"");
        textEdit.SetText(u"");
    }
}

void CRecruitSetWnd::Draw() {
    CCtrlDialog::Draw();
    CdxTexFont* font = vanta::GetTexFont(kSetSmallFont);
    if (!font) return;
    const vanta::Rect screen = GetAbsRect();
    // Layout parts are relative to the window, so the window's screen position is added: a part at
    // left 10 in a window at 300 is drawn at 310.
    const auto label = [&](const char16_t* part, const std::u16string& text) {
        const vanta::Rect r = SetPart(part);
        platform::Rect at{screen.left + r.left, screen.top + r.top, screen.left + r.right, screen.top + r.bottom};
        font->DrawTextRect(&at, 1.0f, kSetLabelColour, text.c_str(), 0);
    };
    label(u"RECRUITSTC", social::Text("GAME_RECRUIT_TYPETEXT"));
    // The text keys count from 0, the types from 1: type 5 reads "GAME_RECRUIT_TYPE_4".
    label(u"TYPESTC", LookupTextF("GAME_RECRUIT_TYPE_%d", type_ - 1));
}

// The tick and password are passed whatever the type; the submit function ignores them unless it
// creates a room.
void CRecruitSetWnd::OnOK() {
    const RecruitPostSent sent = SubmitRecruitPosting(type_, RecruitEditText(titleEdit), RecruitEditText(textEdit),
                                                      passwordBox.GetCheck() != 0, RecruitEditText(passwordEdit));
    // Nothing went out: the window stays for another try.
    if (sent == RecruitPostSent::NotSent) return;
    CCtrlDialog::OnOK();
}

int32_t CRecruitSetWnd::OnCommand(int32_t id) {
    if (id == kTypeButtonId) {
        const vanta::Rect button = typeButton.GetAbsRect();
        // The board's type list, opened over the button as there.
        ShowPopupMenu(button.left, button.top, GetRecruitTypeMenu().Items(), this, kSetTypeAnswer, 2);
        return 1;
    }
    if (id == kPasswordBoxId) {
        // Unticking only disables the edit. Its text stays and is there again when the box is
        // ticked once more.
        passwordEdit.EnableWindow(passwordBox.GetCheck() != 0 ? 1 : 0);
        if (passwordBox.GetCheck() != 0) passwordEdit.SetFocus();
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

int32_t CRecruitSetWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kSetTypeAnswer) {
        const auto value = static_cast<int32_t>(wParam);
        // Command 1692 gives 1692 - 1690 + 1 = type 3. A value outside 1690 to 1694 changes
        // nothing, yet the message still counts as handled.
        if (value >= kSetTypeAnswer && value < kSetTypeAnswer + kRecruitTypeCount) {
            ApplyType(static_cast<uint8_t>(value - kSetTypeAnswer + 1));
            Activate();
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CRecruitSetWnd::OnClose() {
    // The position is taken before the base class closes the window, for the next opening to use.
    RecruitSetPlace().Remember(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

// A value above 0 locks the type button and opens the window on type 5; 0 or less only releases
// the lock.
void CRecruitSetWnd::SelectChatroomType(int32_t value) {
    CRecruitSetWnd& window = SetWindow();
    // Set before opening, because creation reads the lock to enable or disable the type button.
    window.typeLocked_ = value > 0;
    if (value > 0) OpenRecruitSetWin(kRecruitChatroomType);
    // Needed for a window that was already open, since opening it again does not run its creation.
    if (window.IsCreated()) window.typeButton.EnableWindow(window.typeLocked_ ? 0 : 1);
}

// Works on an open window only, and must follow the opening or a change of type, as both overwrite
// the edits.
void CRecruitSetWnd::Fill(const std::u16string& title, const std::u16string& text, const std::u16string& password) {
    CRecruitSetWnd& window = SetWindow();
    if (!window.IsCreated()) return;
    window.titleEdit.SetText(title.c_str());
    window.textEdit.SetText(text.c_str());
    const bool withPassword = !password.empty();
    // The state is set directly rather than by a click, so the picture and the password edit are
    // brought in line by hand below.
    window.passwordBox.state = withPassword ? 1 : 0;
    window.passwordBox.RefreshImage();
    window.passwordEdit.SetText(withPassword ? password.c_str() : u"");
    window.passwordEdit.EnableWindow(withPassword && window.passwordBox.IsVisible() ? 1 : 0);
}

void OpenRecruitSetWin(int32_t type) {
    CRecruitSetWnd& window = SetWindow();
    // Zero or less keeps the window's present type. The upper limit is applied before narrowing to
    // a byte; otherwise 257 would turn into type 1.
    const auto posting =
        type <= 0 ? window.Type() : static_cast<uint8_t>(std::min(type, static_cast<int32_t>(kRecruitChatroomType)));
    // An open window is reused: the type is applied afresh, which resets the edits, and the window
    // comes forward.
    if (window.IsCreated()) {
        window.ApplyType(posting);
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return;
    const LayoutBox base = GetLayoutBox(kSetLayout, u"BASE");
    WindowPlacement& place = RecruitSetPlace();
    // Must precede Create: it only stores the type here, and creation then builds the view from
    // it.
    window.ApplyType(posting);
    // The layout's size is raised to at least 200 by 120, and the placement tracks the window only
    // if creation succeeded.
    if (window.Create(social::Text("GAME_RECRUIT_SET_TITLE").c_str(), kSetStyle,
                      place.OpenRect(base.px, base.py, std::max(base.cx, 200), std::max(base.cy, 120)), desktop,
                      kSetControlId) != 0) {
        place.Track(&window);
    }
}

void ToggleRecruitSetWin() {
    if (IsRecruitSetWinOpen()) {
        CloseRecruitSetWin();
    } else {
        OpenRecruitSetWin(0);
    }
}

void CloseRecruitSetWin() {
    if (SetWindow().IsCreated()) SetWindow().Destroy();
}

bool IsRecruitSetWinOpen() { return SetWindow().IsCreated(); }

// Null while closed, although the object itself lives on, so callers should ask again rather than
// keep the pointer.
CRecruitSetWnd* GetRecruitSetWin() { return IsRecruitSetWinOpen() ? &SetWindow() : nullptr; }

void RegisterRecruitSetWin() {
    GameWindowEntry entry;
    entry.name = "RecruitSetWin";
    entry.close = CloseRecruitSetWin;
    entry.isOpen = IsRecruitSetWinOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = social::kCloseOrderWhisper + 4;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("ToggleRecruitSetWin", ToggleRecruitSetWin);
    // The own character's menu: the posting window and the board's first list.
    RegisterWindowAction("OpenRecruitSetupWnd", [] { OpenRecruitSetWin(0); });
    RegisterWindowAction("OpenRecruitCommentWnd", [] { OpenRecruitWin(1); });
}
