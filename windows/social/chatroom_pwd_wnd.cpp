/*
 * Asks for a chat room's password and sends the request to enter. OpenChatroomPwdInput stores the
 * room id in the one shared window and creates it, and OnOK passes that id and the typed text to
 * the EnterRoom callback. The same window object serves each opening, so whatever must start
 * afresh is reset in OnCreate.
 */
#include "windows/social/chatroom_pwd_wnd.h"

#include <algorithm>

#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "session/lobby_room_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr WindowParamId kPwdLayout = 48;
constexpr uint32_t kPwdStyle = vanta::kStyleVisible | vanta::kStyleCaption;
constexpr int32_t kPwdControlId = 3631;
constexpr int32_t kPwdDefaultWidth = 284;
constexpr int32_t kPwdDefaultHeight = 50;

// Constructed on first use and kept afterwards; closing destroys the window on screen, not this
// object.
CChatroomPwdInputWnd& PwdWindow() {
    static CChatroomPwdInputWnd window;
    return window;
}

void PwdButton(vanta::CButton& b, CChatroomPwdInputWnd* parent, const vanta::Rect& r, int32_t id, int32_t normal,
               int32_t focus) {
    b.Create(vanta::kStyleVisible | vanta::kStyleTabStop, r, parent, id);
    // The pictures lie in a row: 857 gives 857, 859 and 858 here, and the disabled state shows 857
    // again.
    b.SetImages(normal, normal + 2, normal + 1);
    b.SetFocusAndDisabledImages(focus, normal);
}

}  // namespace

int32_t CChatroomPwdEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    // The edit holds the focus and so gets the key first; it hands Escape to the parent under the
    // cancel button's id. Without a parent the key goes to the base edit.
    if (key == platform::VK_ESCAPE && parent != nullptr) {
        int64_t result = 0;
        parent->OnMessage(0, kIdCancel, 0, &result);
        return 1;
    }
    return vanta::CEditLine::OnKeyDown(key, repeat, flags);
}

// Returns a reference to the stored function, so assigning to it replaces the sender for later
// requests. A replacement must return 0 when the request went out, as OnOK closes the prompt only
// then.
std::function<int32_t(uint32_t, const std::u16string&)>& CChatroomPwdInputWnd::EnterRoom() {
    static std::function<int32_t(uint32_t, const std::u16string&)> enter =
        [](uint32_t room, const std::u16string& password) { return SendChatroomEnter(room, 1, password.c_str()); };
    return enter;
}

int32_t CChatroomPwdInputWnd::OnCreate() {
    passwordEdit.Create(vanta::kStyleVisible | vanta::kStyleTabStop | vanta::kEditPassword, vanta::kInputAny,
                        vanta::Rect{10, 26, 143, 40}, this, kEditId);
    passwordEdit.SetLimitText(kPasswordLimit);
    passwordEdit.SetFont(vanta::GetTexFont(1));
    passwordEdit.textColour = 0xFF000000;
    passwordEdit.backMode = social::kLightEditBack;  // black text on a light field
    PwdButton(okButton, this, vanta::Rect{156, 25, 212, 41}, kIdOk, 857, 860);
    PwdButton(cancelButton, this, vanta::Rect{220, 25, 276, 41}, kIdCancel, 862, 865);
    passwordEdit.SetFocus();
    // Cleared at each opening, or a reopened prompt would skip the activation in its first Update.
    focusGiven_ = false;
    return CCtrlDialog::OnCreate();
}

// The board's button that opened the prompt may activate the board again: the
// first frame brings the prompt forward with its edit focused.
int32_t CChatroomPwdInputWnd::Update() {
    if (!focusGiven_) {
        focusGiven_ = true;
        Activate();
        passwordEdit.SetFocus();
    }
    return CCtrlDialog::Update();
}

void CChatroomPwdInputWnd::OnOK() {
    const char16_t* typed = passwordEdit.GetText();
    // A null text becomes an empty password, which is sent like any other, and the length limit is
    // applied again to what is sent.
    const std::u16string password = std::u16string(typed ? typed : u"").substr(0, kPasswordLimit);
    // A request that did not go out leaves the prompt open for another try.
    if (!EnterRoom() || EnterRoom()(static_cast<uint32_t>(roomId_), password) != 0) return;
    CCtrlDialog::OnOK();
}

void OpenChatroomPwdInput(int32_t roomId) {
    CChatroomPwdInputWnd& window = PwdWindow();
    // An open prompt keeps its room: a call for another room changes nothing until it is closed.
    if (window.IsCreated()) return;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return;
    LayoutBox base = GetLayoutBox(kPwdLayout, u"BASE");
    // A layout without a usable size falls back to 284 by 50 at the origin; CenterWindow then
    // places the window.
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, kPwdDefaultWidth, kPwdDefaultHeight};
    window.SetRoomId(roomId);
    if (window.Create(social::Text("GAME_CHATROOM_INPUT_PWD").c_str(), kPwdStyle,
                      vanta::Rect{base.px, base.py, base.px + base.cx, base.py + base.cy}, desktop, kPwdControlId) == 0) {
        return;
    }
    window.CenterWindow();
}

void CloseChatroomPwdInput() {
    if (PwdWindow().IsCreated()) PwdWindow().Destroy();
}

bool IsChatroomPwdInputOpen() { return PwdWindow().IsCreated(); }

// Null while the prompt is closed, although the object itself still exists.
CChatroomPwdInputWnd* GetChatroomPwdInput() { return IsChatroomPwdInputOpen() ? &PwdWindow() : nullptr; }

void RegisterChatroomPwdInput() {
    GameWindowEntry entry;
    entry.name = "ChatroomPwdInput";
    entry.close = CloseChatroomPwdInput;
    entry.isOpen = IsChatroomPwdInputOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = social::kCloseOrderWhisper + 5;
    RegisterGameWindow(std::move(entry));
}
