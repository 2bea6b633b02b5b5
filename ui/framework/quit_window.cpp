/*
 * Runs the quit dialog, a timed progress gauge and three text entry windows. Quit and entry
 * windows are heap objects, at most one of a sort, found through the pointers in Current(); their
 * openers set the pointer before Create and clear it again on failure. The gauge is one static
 * object whose Update counts the time and then messages its owner. Confirming or cancelling an
 * entry window ends in CloseEntryWindow, which stores its place for the next opening.
 */
#include "ui/framework/quit_window.h"

#include <algorithm>
#include <new>

#include "services/local_switches.h"
#include "services/desktop_view.h"
#include "services/logout_request.h"
#include "chara/own_player_info.h"
#include "core/text/banned_word_list.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "field/map_object_text.h"
#include "session/account_session.h"
#include "session/sessions.h"
#include "ui/framework/answer_sender.h"
#include "ui/framework/help_page.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/text_color_table.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

namespace {

constexpr uint32_t kQuitWindowButtonStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
constexpr uint32_t kQuitWindowFramelessColour = 0xC0C0C0C0;
constexpr MsgBoxKind kCardLotteryBoxKind = 10;
constexpr int32_t kQuitWidth = 236;
constexpr int32_t kQuitHeight = 82;
constexpr int32_t kQuitRow = 27;
// Marks a place not yet remembered; only the x value is compared with it.
constexpr int32_t kPositionUnset = -1024;
constexpr uint16_t kMsgSignBoardText = 1050;
constexpr uint16_t kMsgMapObjectString = 3003;
constexpr uint16_t kMsgTranceString = 6010;

// The pointers follow the open windows, while the places outlast them.
struct CurrentWindows {
    CQuitWin* quit = nullptr;
    CTranceStringWin* trance = nullptr;
    CSignBoardStringWin* signBoard = nullptr;
    CMapObjectStringWin* mapObject = nullptr;
    vanta::Point trancePos{kPositionUnset, kPositionUnset};
    vanta::Point signBoardPos{kPositionUnset, kPositionUnset};
    vanta::Point mapObjectPos{kPositionUnset, kPositionUnset};
};
CurrentWindows& Current() {
    static CurrentWindows current;
    return current;
}

bool AnyServerLoggedIn() {
    const SessionStateBlock& s = GetSessionStateBlock();
    return s.accountState == kSessionLoggedIn || s.lobbyState == kSessionLoggedIn || s.gameState == kSessionLoggedIn;
}

// Every open draw confirmation of the card lottery.
void CloseCardLotteryBox() {
    constexpr MsgBoxKind kinds[] = {kCardLotteryBoxKind};
    CloseMsgBoxes(kinds);
}

struct ButtonImages {
    int32_t normal, pressed, hover, focus;
};

void MakeQuitButton(vanta::CButton& button, vanta::CCtrlBase* parent, int32_t y, int32_t id, ButtonImages images) {
    // 200 wide in a window of 236, which leaves 18 on both sides.
    button.Create(kQuitWindowButtonStyle, Rect{18, y, 218, y + 19}, parent, id);
    button.SetImages(images.normal, images.pressed, images.hover);
    button.SetFocusAndDisabledImages(images.focus, -1);
}

void MakeOkCancel(vanta::CButton& ok, vanta::CButton& cancel, vanta::CCtrlBase* parent, Rect okRect,
                  Rect cancelRect) {
    ok.Create(kQuitWindowButtonStyle, okRect, parent, kIdOk);
    ok.SetImages(857, 859, 858);
    ok.SetFocusAndDisabledImages(860, -1);
    cancel.Create(kQuitWindowButtonStyle, cancelRect, parent, kIdCancel);
    cancel.SetImages(862, 864, 863);
    cancel.SetFocusAndDisabledImages(865, -1);
}

void MakeEntryEdit(vanta::CEditLine& edit, vanta::CCtrlBase* parent, Rect rect, int32_t limit) {
    vanta::CCtrlBase::InflateBy4(&rect);
    edit.Create(kQuitWindowButtonStyle, vanta::kInputAny, rect, parent, 16);
    edit.SetLimitText(limit);
    edit.backColour = 0xFF000000;
}

std::u16string TextOf(const vanta::CEdit& edit) {
    const char16_t* text = edit.GetText();
    return text != nullptr ? text : u"";
}

// Opens (or activates) a single-instance text window at its remembered place.
template <class Window>
Window* OpenEntryWindow(Window*& current, const vanta::Point& remembered, const char16_t* title, Rect rect,
                        int32_t ctrlId) {
    // Null is returned for an open window as well as for a failure, so callers fill in their ids
    // for a new window and leave the data of an open one alone.
    if (current != nullptr) {
        current->Activate();
        return nullptr;
    }
    auto* window = new (std::nothrow) Window;
    if (window == nullptr) return nullptr;
    current = window;
    // Moves without resizing: {0, 0, 264, 75} with a remembered place of (300, 200) becomes {300,
    // 200, 564, 275}.
    if (remembered.x != kPositionUnset) rect.Offset(remembered.x - rect.left, remembered.y - rect.top);
    if (!window->Create(title, 0x10C00000, rect, vanta::CCtrlBase::GetDesktop(), ctrlId)) {
        current = nullptr;
        CCtrWinPtr::Discard(window);
        return nullptr;
    }
    if (remembered.x == kPositionUnset) window->CenterWindow();
    return window;
}

// Keeps the place of a closing text window and forgets it as current.
template <class Window>
void CloseEntryWindow(Window* window, Window*& current, vanta::Point& remembered) {
    // Read while the window still exists. Callers make this function their last step, since the
    // window must not be touched after Destroy.
    remembered = vanta::Point{window->rect.left, window->rect.top};
    if (current == window) current = nullptr;
    window->Destroy();
}

}  // namespace

// Quit window.
CQuitWin::~CQuitWin() {
    if (Current().quit == this) Current().quit = nullptr;
}

int32_t CQuitWin::OnCreate() {
    const bool sso = GetLocalSystemSwitches().singleSignOn;
    // Buttons stack 27 apart. With both optional ones they stand at 18, 45, 72 and 99, and the
    // last ends at 118, 18 above the bottom of a window 136 high. ShowQuitWin's height sum has to
    // match.
    int32_t y = 18;
    if (showChannel) {
        MakeQuitButton(channelButton, this, y, kChannelLeave, {284, 286, 285, 287});
        y += kQuitRow;
    }
    MakeQuitButton(cancelButton, this, y, kCancel, {268, 270, 269, 271});
    y += kQuitRow;
    // Single sign-on swaps the pictures of the leave and keep buttons; the command ids stay the
    // same.
    MakeQuitButton(leaveButton, this, y, kLeave, sso ? ButtonImages{276, 278, 277, 279} : ButtonImages{264, 266, 265, 267});
    y += kQuitRow;
    if (offerKeep) {
        MakeQuitButton(keepButton, this, y, kLeaveKeeping,
                   sso ? ButtonImages{280, 282, 281, 283} : ButtonImages{272, 274, 273, 275});
    }
    cancelButton.SetFocus();
    decorationFlags = 0;
    return CCtrlDialog::OnCreate();
}

int32_t CQuitWin::OnCommand(int32_t command) {
    if (command != kCancel && command != kLeave && command != kLeaveKeeping && command != kChannelLeave) return 0;
    CloseQuitWin();  // deletes this window
    // command is a parameter and so outlives the window. Both ways of leaving make the same
    // request, keeping differs in the first argument, and cancel has nothing left to do.
    if (command == kLeave || command == kChannelLeave) RequestLogout(0, 1);
    if (command == kLeaveKeeping) RequestLogout(1, 1);
    return 1;
}

bool ShowQuitWin(bool offerKeep) {
    if (Current().quit != nullptr || GetScreenFadeMode() != 0 || !AnyServerLoggedIn()) return false;
    auto* window = new (std::nothrow) CQuitWin;
    if (window == nullptr) return false;
    Current().quit = window;
    ClosePageWindow();
    CloseCardLotteryBox();
    const OwnPlayerInfo& own = GetOwnPlayerInfo();
    // Both flags have to be set before Create, because OnCreate builds the buttons from them.
    // Keeping is withdrawn when the own player exists and is possessing; without a player the
    // caller's wish stands.
    window->offerKeep = offerKeep && !(OwnPlayerExists() && own.possessing);
    window->showChannel = GetAccountChannelType() == 2 && own.base.channelFlag != 0;
    const int32_t height = kQuitHeight + (window->showChannel ? kQuitRow : 0) + (window->offerKeep ? kQuitRow : 0);
    vanta::WindowCreateParams params{0, 0, -1, 1};
    if (!window->Create(nullptr, vanta::kStyleVisible | vanta::kStyleCentred, Rect{0, 0, kQuitWidth, height},
                        vanta::CCtrlBase::GetDesktop(), 16, &params)) {
        Current().quit = nullptr;
        CCtrWinPtr::Discard(window);
        return false;
    }
    window->frameColour = kQuitWindowFramelessColour;
    window->layer = 1;
    return true;
}

void CloseQuitWin() {
    if (CQuitWin* window = Current().quit) {
        // Cleared first, so IsQuitWinOpen is already false during the teardown and the destructor
        // has nothing left to clear.
        Current().quit = nullptr;
        window->Destroy();
    }
}

bool IsQuitWinOpen() { return Current().quit != nullptr; }
CQuitWin* GetQuitWin() { return Current().quit; }

bool IsPopupWindowOpen() { return IsPopupMenuOpen(); }
void ClosePopupWindow() { ClosePopupMenus(); }

// Progress gauge.
int32_t CGaugeWnd::OnCreate() {
    vanta::GetImage(522, &fill);
    vanta::GetImage(535, &frameLeft);
    vanta::GetImage(536, &frameMiddle);
    vanta::GetImage(537, &frameRight);
    textStatic.Create(vanta::kStyleVisible, u"", Rect{12, 60, 280, 80}, this, 16);
    textStatic.textFormat = 32;
    textStatic.SetFont(vanta::GetTexFont(2));
    textStatic.textColour = GetTextColor(0);
    // Resets what the last use of this shared object left, so ShowGaugeWnd has to set time, owner
    // and answer after Create.
    duration = elapsed = 0;
    running = 0;
    ownerCtrl = nullptr;
    answer = 0;
    decorationFlags = 0;
    return CCtrlDialog::OnCreate();
}

int32_t CGaugeWnd::Update() {
    const int32_t result = CCtrlDialog::Update();
    if (!running) return result;
    elapsed += GetFrameDeltaTime();
    // Strictly greater, so a duration of 0 still needs a frame with some elapsed time to finish.
    if (elapsed <= duration) return result;
    elapsed = duration;
    // Stopped before the message goes out, so an update nested in the owner's handler cannot
    // answer a second time.
    running = 0;
    vanta::CCtrl* owner = ownerCtrl;
    const int32_t value = answer;
    if (owner != nullptr) owner->SendMessage(platform::WM_COMMAND, static_cast<uint32_t>(value), 0);
    Destroy();
    return 0;
}

void CGaugeWnd::Draw() {
    CCtrlDialog::Draw();
    const Rect abs = GetAbsRect();
    const int32_t x = abs.left + 28, y = abs.top + 28, right = abs.left + 268;
    vanta::DrawImageAt(frameLeft, x, y, 1.0f, 0xFFFFFFFF);
    vanta::DrawImageStretched(frameMiddle, x + frameLeft.width, y, right - frameRight.width, y + frameMiddle.height,
                              1.0f, 0xFFFFFFFF);
    vanta::DrawImageAt(frameRight, right - frameRight.width, y, 1.0f, 0xFFFFFFFF);
    // Capped at 1, and a duration of 0 or less counts as full, which avoids the division. 1.5 of 6
    // seconds gives 0.25 and a bar 60 wide.
    const float share = duration > 0 ? std::min(elapsed / duration, 1.0f) : 1.0f;
    const auto width = static_cast<int32_t>(share * 240.0f);
    vanta::DrawImageStretched(fill, abs.left + 30, abs.top + 30, abs.left + 30 + width, abs.top + 30 + fill.height,
                              1.0f, 0xFFFFFFFF);
}

CGaugeWnd& GetGaugeWnd() {
    static CGaugeWnd gauge;
    return gauge;
}

void ShowGaugeWnd(const char16_t* title, const char16_t* text, float seconds, vanta::CCtrl* owner, int32_t answer) {
    CGaugeWnd& gauge = GetGaugeWnd();
    // A gauge still on screen is started over: it keeps its title and place but takes the new
    // text, time, owner and answer, so the earlier owner gets no message.
    if (gauge.IsCreated()) {
        gauge.Activate();
    } else {
        vanta::WindowCreateParams params{0, 0, -1, 1};
        if (!gauge.Create(title, vanta::kStyleVisible, Rect{0, 0, 300, 120}, vanta::CCtrlBase::GetDesktop(), 16,
                          &params)) {
            return;
        }
        gauge.CenterWindow();
        // Works from the centred position, so it has to follow CenterWindow; the gauge ends up 150
        // below the centre.
        gauge.SetWindowPos(0, gauge.rect.left, gauge.rect.top + 150, 0, 0, vanta::kMoveOnly);
    }
    gauge.textStatic.SetText(text);
    gauge.duration = seconds;
    gauge.ownerCtrl = owner;
    gauge.answer = answer;
    gauge.elapsed = 0;
    gauge.running = 1;
}

void CloseGaugeWnd() {
    // Closing this way sends the owner no answer; that is left to Update when the time runs out.
    if (GetGaugeWnd().IsCreated()) GetGaugeWnd().Destroy();
}

// Text entry windows.
CTranceStringWin::~CTranceStringWin() {
    if (Current().trance == this) Current().trance = nullptr;
}

int32_t CTranceStringWin::OnCreate() {
    MakeEntryEdit(edit, this, Rect{6, 22, 194, 68}, 90);
    edit.SetFont(vanta::GetTexFont(1));
    MakeOkCancel(okButton, cancelButton, this, Rect{202, 25, 258, 41}, Rect{202, 46, 258, 62});
    edit.SetFocus();
    return 1;  // no dialog decorations
}

void CTranceStringWin::OnOK() {
    const std::u16string text = TextOf(edit);
    // A banned word sends nothing and leaves the window open with an emptied field, so the player
    // can type again.
    if (ContainsBannedWord(text, true)) {
        ShowMsgBox(nullptr, LookupTextF("GAME_NGWORD_FIND").c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
        edit.Clear();
        edit.SetFocus();
        return;
    }
    SendGameTextAnswer(kMsgTranceString, {characterId, value}, text);
    // Comes last, because characterId and value are members and must be read before the window
    // goes.
    CloseEntryWindow<CTranceStringWin>(this, Current().trance, Current().trancePos);
}

void CTranceStringWin::OnCancel() { CloseEntryWindow<CTranceStringWin>(this, Current().trance, Current().trancePos); }

// The sign-board and map object windows share their controls.
static int32_t CreateBoardControls(CStringWin& window) {
    MakeEntryEdit(window.edit, &window, Rect{6, 22, 238, 44}, 32);
    MakeOkCancel(window.okButton, window.cancelButton, &window, Rect{117, 49, 173, 65}, Rect{183, 49, 239, 65});
    window.edit.SetFocus();
    // The base method is named explicitly: a virtual call would land in the derived OnCreate,
    // which calls this function again without end.
    return window.CCtrlDialog::OnCreate();
}

CSignBoardStringWin::~CSignBoardStringWin() {
    if (Current().signBoard == this) Current().signBoard = nullptr;
}

int32_t CSignBoardStringWin::OnCreate() { return CreateBoardControls(*this); }

void CSignBoardStringWin::OnOK() {
    // Without an own player the text is dropped, and the window closes all the same.
    if (OwnPlayerExists()) SendGameTextAnswer(kMsgSignBoardText, {}, EditText());
    CloseEntryWindow<CSignBoardStringWin>(this, Current().signBoard, Current().signBoardPos);
}

void CSignBoardStringWin::OnCancel() {
    CloseEntryWindow<CSignBoardStringWin>(this, Current().signBoard, Current().signBoardPos);
}

CMapObjectStringWin::~CMapObjectStringWin() {
    if (Current().mapObject == this) Current().mapObject = nullptr;
}

int32_t CMapObjectStringWin::OnCreate() { return CreateBoardControls(*this); }

void CMapObjectStringWin::OnOK() {
    const std::u16string text = EditText();
    // The local text changes only when the send returns 0; with another result the object keeps
    // the text it had.
    if (SendGameTextAnswer(kMsgMapObjectString, {mapObjectId}, text) == 0) SetMapObjectText(mapObjectId, text);
    CloseEntryWindow<CMapObjectStringWin>(this, Current().mapObject, Current().mapObjectPos);
}

void CMapObjectStringWin::OnCancel() {
    CloseEntryWindow<CMapObjectStringWin>(this, Current().mapObject, Current().mapObjectPos);
}

void OpenTranceStringWin(const char16_t* title, uint32_t characterId, uint8_t value) {
    CTranceStringWin* window =
        OpenEntryWindow(Current().trance, Current().trancePos, title, Rect{0, 0, 264, 75}, 52);
    if (window == nullptr) return;
    // These are filled in after creation, so OnCreate cannot rely on them.
    window->characterId = characterId;
    window->value = value;
}

void OpenSignBoardStringWin(const char16_t* title) {
    OpenEntryWindow(Current().signBoard, Current().signBoardPos, title, Rect{0, 0, 245, 72}, 165);
}

void OpenMapObjectStringWin(uint32_t mapObjectId, const char16_t* title) {
    CMapObjectStringWin* window =
        OpenEntryWindow(Current().mapObject, Current().mapObjectPos, title, Rect{0, 0, 245, 72}, 166);
    // A window that was already open stays bound to the object it was opened for.
    if (window != nullptr) window->mapObjectId = mapObjectId;
}

CTranceStringWin* GetTranceStringWin() { return Current().trance; }
CSignBoardStringWin* GetSignBoardStringWin() { return Current().signBoard; }
CMapObjectStringWin* GetMapObjectStringWin() { return Current().mapObject; }

void ResetStringWinPositions() {
    // The next openings centre again. A window open now is not moved, and it stores its place anew
    // when closed by OK or Cancel.
    Current().trancePos = Current().signBoardPos = Current().mapObjectPos = {kPositionUnset, kPositionUnset};
}
