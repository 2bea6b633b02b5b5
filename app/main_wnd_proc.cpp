/*
 * Receives the main window's messages and spreads them over input state, desktop, screen mode and
 * chat. MainWndProc records raw keys and mouse first, then offers the message to the desktop,
 * which may end the handling, and after that acts on the message itself; what remains goes to
 * DefaultProcessing. Typed characters and input method text both pass through RouteCharInput,
 * which picks the edit that gets them. The raw input block is shared with code that polls it, so
 * recording has to precede every early return.
 */
#include "app/main_wnd_proc.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/alarm_text.h"
#include "app/client_entry.h"
#include "app/desktop/desktop.h"
#include "app/device3d.h"
#include "app/game_init.h"
#include "services/input_snapshot.h"
#include "app/loading_task.h"
#include "app/post_screenshot_task.h"
#include "services/settings/client_settings.h"
#include "services/shell_state.h"
#include "core/task/task.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "field/camera.h"
#include "game/player_actions.h"
#include "game/screenshot.h"
#include "media/theater_screen.h"
#include "platform/window/window_system.h"
#include "session/sessions.h"
#include "ui/framework/quit_window.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/imm_wnd.h"
#include "windows/golem/golem_shop.h"
#include "windows/item/quantity_dialog.h"
#include "windows/login/login_windows.h"
#include "windows/login/opening.h"
#include "game/partner_protect.h"
#include "windows/social/chat_input.h"

using platform::LParam;
using platform::LResult;
using platform::WParam;
using platform::WindowHandle;

namespace {

constexpr int32_t kOptionSns = 43;
constexpr uint32_t kGameStateCursorHidden = 0x4;
constexpr uint32_t kPowerQuerySuspend = 0;
constexpr uint32_t kPowerResumeSuspend = 7;
constexpr uint32_t kCameraModeNumberEntry = 18;
constexpr LParam kCompReadString = 0x0001;  // GCS_COMPREADSTR
constexpr LParam kCompString = 0x0008;      // GCS_COMPSTR

bool DesktopExists() { return GetDesktop().IsCreated(); }

// The handler's window procedure first, then the system's.
LResult DefaultProcessing(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    int64_t result = 0;
    if (vanta::CIMMWnd::WindowProc(window.id, message, wParam, lParam, &result)) return result;
    return platform::GetWindowSystem().DefWindowProc(window, message, wParam, lParam);
}

void HandlePrintScreen() {
    const SettingsBlock& s = GetClientSettings().block;
    // The posting task needs all of these at once: option value 0, no post window open, Shift
    // held, a logged-in game session and the state bit clear. If one fails, the key takes an
    // ordinary screenshot.
    if (s.OptionValues[kOptionSns] == 0 && !IsPostWinOpen() && IsKeyDown(platform::VK_SHIFT) &&
        GetSessionStateBlock().gameState == kSessionLoggedIn && !(GameStateFlags & kGameStateCursorHidden)) {
        StartPostScreenshotTask();
    } else {
        RunScreenshotCommand(u"/scrshot");
    }
}

void HandleKeyMessage(uint32_t message, WParam wParam) {
    const bool down = message == platform::WM_KEYDOWN || message == platform::WM_SYSKEYDOWN;
    // The mask keeps the index between 0 and 255.
    const uint32_t key = static_cast<uint32_t>(wParam & 0xFF);
    GetRawInput().rawKeys[key] = down ? 1 : 0;
    NoteKeyEdge(static_cast<int32_t>(key), down);
    // Not limited to presses, because Windows normally reports Print Screen by its release alone.
    if (key == platform::VK_SNAPSHOT) HandlePrintScreen();
}

bool IsKeyMessage(uint32_t message) {
    return message == platform::WM_KEYDOWN || message == platform::WM_KEYUP || message == platform::WM_SYSKEYDOWN ||
           message == platform::WM_SYSKEYUP;
}

void HandleMouseMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    RawInput& raw = GetRawInput();
    if (message == platform::WM_LBUTTONDBLCLK) raw.leftDoubleClick = 1;
    if (message == platform::WM_RBUTTONDBLCLK) raw.rightDoubleClick = 1;
    // The halves are signed, since a position left of or above the client area is negative: an
    // lParam of 0x0010FFFF gives x = -1, y = 16.
    platform::Point point{platform::SignedLowWord(static_cast<uint64_t>(lParam)),
                          platform::SignedHighWord(static_cast<uint64_t>(lParam))};
    int32_t wheel = 0;
    if (message == platform::WM_MOUSEWHEEL) {
        // A wheel message carries screen coordinates while the other mouse messages carry client
        // ones, so it is converted before the shared code below uses the point.
        platform::GetWindowSystem().ScreenToClient(window, point);
        if (DesktopExists()) {
            // The high word is a signed distance: 0xFF88 is -120, one notch towards the user.
            raw.wheelDelta = platform::SignedHighWord(wParam);
            wheel = raw.wheelDelta;
        }
    }
    const auto flag = [&](uint32_t mask) { return (wParam & mask) ? 1 : 0; };
    raw.mouseButtons[0] = flag(platform::MK_LBUTTON);
    raw.mouseButtons[1] = flag(platform::MK_MBUTTON);
    raw.mouseButtons[2] = flag(platform::MK_RBUTTON);
    raw.mouseButtons[3] = flag(platform::MK_XBUTTON1);
    raw.mouseButtons[4] = flag(platform::MK_XBUTTON2);
    int32_t button = 0;
    bool down = false;
    if (MouseMessageEdge(message, wParam, &button, &down)) {
        NoteKeyEdge(button, down);
        // The message's own button follows the message, whatever state the
        // flags were read in.
        if (button == platform::VK_LBUTTON) raw.mouseButtons[0] = down ? 1 : 0;
        if (button == platform::VK_MBUTTON) raw.mouseButtons[1] = down ? 1 : 0;
        if (button == platform::VK_RBUTTON) raw.mouseButtons[2] = down ? 1 : 0;
    }
    if (DesktopExists()) {
        // The argument order differs from the array: the array holds left, middle, right, but this
        // call takes left, right, middle.
        GetDesktop().SetMousePosition(raw.mouseButtons[0], raw.mouseButtons[2], raw.mouseButtons[1],
                                      raw.mouseButtons[3], raw.mouseButtons[4], wheel, point.x, point.y);
    }
}

void RunAlarm() {
    RawInput& raw = GetRawInput();
    // The same minutes as the timer's period (none for a negative text, capped
    // for a huge one); the count stops at its largest value.
    const int32_t minutes = TextToInt(LookupTextF("LOCAL_SYSTEM_ALARM_TIMER_MINUTE"));
    const int32_t step = AlarmIntervalFromMinutes(minutes) / kAlarmMsPerMinute;
    // Compared by subtraction, because adding first could overflow. The count is raised before the
    // returns below, so time spent in the login window or the opening is included in the next
    // balloon.
    raw.alarmMinutes = raw.alarmMinutes > INT32_MAX - step ? INT32_MAX : raw.alarmMinutes + step;
    if (IsLoginDlgOpen()) return;
    if (TaskNode* game = GetGameTask(); game && Task_Find(game, kTagTorv, kOpeningTaskId)) return;
    const std::u16string& format = LookupTextF("LOCAL_SYSTEM_ALARM_TIMER_MSG");
    // The text table supplies the format, so it is checked before hours and minutes are put into
    // it. 135 minutes, for example, are passed as 2 and 15.
    if (!IsAlarmFormat(format)) return;
    ShowChatBalloon(-9, FormatAlarmText(format.c_str(), raw.alarmMinutes / 60, raw.alarmMinutes % 60), 1, 0, 0);
    OpenPlayTimeGradeWindow(5000);
}

LResult HandleCommand(WindowHandle window, WParam wParam, LParam lParam, bool* handled) {
    *handled = true;
    // Two settings bits decide whether copy and cut go to the edit control or run as chat
    // shortcuts with C and X. Paste goes to the edit control either way.
    const uint32_t flags2 = GetClientSettings().block.SettingsFlags2;
    int64_t ignored = 0;
    switch (platform::LowWord(wParam)) {
        case kCommandPaste:
            vanta::CIMMWnd::WindowProc(window.id, platform::WM_PASTE, 0, 0, &ignored);
            return 0;
        case kCommandCopy:
            if (flags2 & kSettings2EditCopy) {
                vanta::CIMMWnd::WindowProc(window.id, platform::WM_COPY, 0, 0, &ignored);
            } else {
                RunChatShortcut(u'C');
            }
            return 0;
        case kCommandCut:
            if (flags2 & kSettings2EditCut) {
                vanta::CIMMWnd::WindowProc(window.id, platform::WM_CUT, 0, 0, &ignored);
            } else {
                RunChatShortcut(u'X');
            }
            return 0;
        case kCommandQuit:
            ShutdownClient(0, nullptr);
            return 0;
        case kCommandToggleScreen: {
            ToggleScreenMode();
            uint32_t& settingsFlags = GetClientSettings().block.SettingsFlags;
            // The saved flag is taken from the mode after the toggle, not simply flipped, so it
            // matches the screen even if the switch did not take place.
            settingsFlags = IsFullScreen() ? (settingsFlags | kSettingsFullScreenOn)
                                           : (settingsFlags & ~kSettingsFullScreenOn);
            platform::GetWindowSystem().SynthesizeLeftButtonUp();
            return 0;
        }
        case kCommandQuitConfirm:
            ShowQuitWin(IsGolemShopOpen());
            return 0;
        default:
            break;
    }
    (void)lParam;
    *handled = false;
    return 0;
}

// True when the system command is refused (result 1).
bool RefuseSysCommand(WParam wParam) {
    const SessionStateBlock& sessions = GetSessionStateBlock();
    // Windows uses the low four bits of a system command internally, so they are masked off:
    // 0xF063 still compares as SC_CLOSE, 0xF060.
    switch (static_cast<uint32_t>(wParam & 0xFFF0)) {
        case platform::SC_CLOSE:
            // Refusing keeps the default procedure from turning this into WM_CLOSE, which would
            // shut the client down in the middle of a lobby or game session.
            return sessions.lobbyState == kSessionLoggedIn || sessions.gameState == kSessionLoggedIn;
        case platform::SC_SIZE:
        case platform::SC_MOVE:
        case platform::SC_MAXIMIZE:
        case platform::SC_MONITORPOWER:
            return IsFullScreen();
        case platform::SC_KEYMENU:
            return true;  // the window has no menu
        default:
            return false;
    }
}

void HandleMove(WindowHandle window, LParam lParam) {
    platform::WindowSystem& ws = platform::GetWindowSystem();
    if (IsFullScreen()) {
        // A full-screen window belongs at the origin. The move this causes reports position 0, 0,
        // so lParam is 0 and the handling does not go round again.
        if (lParam != 0) ws.SetWindowPos(window, platform::ZOrder::kTop, 0, 0, 0, 0,
                                         platform::SWP_NOSIZE | platform::SWP_NOZORDER);
        return;
    }
    ShellState& shell = GetShellState();
    ws.GetWindowRect(window, shell.windowRect);
    ws.GetClientRect(window, shell.clientRect);
    // Reached in windowed mode only, so the saved rectangles keep the last windowed place while
    // the screen is full.
    shell.savedWindowRect = shell.windowRect;
    shell.savedClientRect = shell.clientRect;
}

void HandleActivate(WParam wParam) {
    const bool inactive = platform::LowWord(wParam) == platform::WA_INACTIVE;
    const bool minimised = platform::HighWord(wParam) != 0;
    // Full screen is left only when the window is both inactive and minimised. A window that is
    // not minimised takes the second branch even when it loses activation, and one activated while
    // still minimised changes nothing.
    if (inactive && minimised) {
        LeaveFullscreenMinimised();
    } else if (!minimised) {
        ReenterFullscreen();
    }
}

}  // namespace

void PostExitCommand() {
    platform::GetWindowSystem().PostMessage(GetShellState().mainWindow, platform::WM_COMMAND, kCommandQuit, 0);
}

// Counts nested pauses, so the timer resumes only at the last leave: enter, enter, leave gives 1
// and stays paused, and another leave gives 0. A leave without an enter is ignored, which keeps
// the count from going negative.
void PauseCounters(int32_t enter) {
    RawInput& raw = GetRawInput();
    if (enter) {
        ++raw.pauseCount;
    } else if (raw.pauseCount > 0) {
        --raw.pauseCount;
    }
    if (raw.pauseCount > 0) {
        GetFrameTimer().Pause();
    } else {
        GetFrameTimer().Resume();
    }
}

namespace {

// A Cancel button (id 2) with the focus takes Escape's press and clicks on
// its release. The Escape character comes between the two: moving the focus
// to the desktop then would hand the release to the desktop, and the
// dialog's Cancel would never run.
bool FocusHoldsEscape() {
    const auto* button = dynamic_cast<const vanta::CButton*>(vanta::CCtrlBase::GetFocus());
    return button != nullptr && button->held != 0 && button->id == 2;
}

}  // namespace

// The result matters to the composition message alone, which closes the input method on 0; WM_CHAR
// ignores it. Composition passes VK_PROCESSKEY, which is neither Enter, Tab nor Escape, so it gets
// 0 only when Ctrl or Alt is down and no edit is the target.
int32_t RouteCharInput(uint32_t character, LParam lParam) {
    if (IsKeyDown(platform::VK_CONTROL) || IsKeyDown(platform::VK_MENU)) return vanta::IMMTargetEdit() ? 1 : 0;
    CDesktop& desktop = GetDesktop();
    if (character == platform::VK_ESCAPE) {
        if (IsLoadingComplete()) {
            // One layer per press: first the action mode ends; otherwise the quit window opens if
            // the desktop has the focus, or the popup closes and the focus returns to the desktop,
            // so that the next Escape can reach the quit window.
            if (IsPlayerInActionMode()) {
                ResetPlayerActionState();
            } else if (desktop.HasFocus()) {
                ShowQuitWin(IsGolemShopOpen());
            } else {
                ClosePopupWindow();
                if (!FocusHoldsEscape()) desktop.TakeFocus();
            }
        }
    } else if (character == platform::VK_RETURN || (character == platform::VK_TAB && !desktop.HasFocus())) {
        return 0;
    }
    // An edit that already receives the typing keeps it; the choice below is for keys pressed
    // while no edit is the target.
    if (vanta::IMMTargetEdit()) return 1;

    // An open chat room comes first, then a whisper window, then the chat line. While the partner
    // protect stage runs the first two are passed over, leaving the chat line.
    vanta::CCtrlEdit* edit = nullptr;
    const bool protectStage = IsPartnerProtectStageRunning();
    if (vanta::CCtrlEdit* room = GetActiveChatRoomEdit(); room && !protectStage) {
        edit = room;
    } else if (vanta::CCtrlEdit* whisper = GetActiveWhisperEdit(); whisper && !protectStage) {
        // An edit of another window (not the chat line's) that holds the
        // focus keeps the typing: the open whisper window is not brought over it.
        const vanta::CCtrlBase* focused = vanta::CIMMWnd::GetTargetCtrl();
        const vanta::CCtrlEdit* line = GetChatLineEdit();
        if (focused != nullptr && focused != whisper->Control() && (line == nullptr || focused != line->Control())) {
            return 1;
        }
        BringWhisperForward();
        edit = whisper;
    } else {
        const bool digit = character >= u'0' && character <= u'9';
        // In the number entry camera mode digits are kept out of the chat, so 5 stops here while a
        // letter still reaches the chat line.
        if (!IsChatLineShown() || IsItemQuantityDialogOpen() ||
            (GetMainCamera().GetMode() == static_cast<int32_t>(kCameraModeNumberEntry) && digit)) {
            return 1;
        }
        edit = GetChatLineEdit();
    }
    vanta::CIMMWnd::FocusOnChar(edit, static_cast<char16_t>(character), lParam);
    return 1;
}

LResult MainWndProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    platform::WindowSystem& ws = platform::GetWindowSystem();
    // Done before the desktop sees the message: if the desktop took a key release and this came
    // later, the raw table would go on showing the key as held.
    if (IsKeyMessage(message)) HandleKeyMessage(message, wParam);
    // The range also covers the wheel message, which lies between the move and the last
    // extra-button message.
    if (message >= platform::WM_MOUSEMOVE && message <= platform::WM_XBUTTONDBLCLK) {
        HandleMouseMessage(window, message, wParam, lParam);
    }
    if (DesktopExists()) {
        int64_t result = 0;
        if (GetDesktop().OnMessage(message, wParam, lParam, &result)) return result;
    }

    switch (message) {
        case platform::WM_DESTROY:
            ws.PostQuitMessage(0);
            return 0;
        case platform::WM_MOVE:
            HandleMove(window, lParam);
            break;
        case platform::WM_SIZE:
            SetDeviceActiveFlag();
            break;
        case platform::WM_ACTIVATE:
            HandleActivate(wParam);
            break;
        case platform::WM_PAINT:
            PresentWhileDevicePaused();
            break;
        case platform::WM_CLOSE:
            ShutdownClient(0, nullptr);
            // Returns without the default procedure, which would destroy the window on its own.
            return 0;
        case platform::WM_ACTIVATEAPP: {
            RawInput& raw = GetRawInput();
            raw.appActive = static_cast<int32_t>(wParam);
            // While another program is active, key releases go there. Clearing the tables on every
            // switch keeps a key such as Alt in Alt+Tab from staying down.
            std::fill(std::begin(raw.rawKeys), std::end(raw.rawKeys), 0);
            std::fill(std::begin(raw.wentDown), std::end(raw.wentDown), 0);
            break;
        }
        case platform::WM_SETCURSOR:
            // A result of 1 tells the system the cursor is set; otherwise the default handling
            // would put the window class's cursor back.
            if (ShowDeviceCursorForWindow()) return 1;
            break;
        case platform::WM_NCHITTEST:
            // Counting every point as client area leaves no border or caption to drag in full
            // screen.
            if (IsFullScreen()) return platform::HTCLIENT;
            break;
        case platform::WM_CHAR:
            RouteCharInput(static_cast<uint32_t>(wParam), lParam);
            break;
        case platform::WM_IME_COMPOSITION:
            if ((lParam & (kCompReadString | kCompString)) && !RouteCharInput(platform::VK_PROCESSKEY, lParam)) {
                ws.ImmSetOpenStatus(window, false);
            }
            break;
        case platform::WM_COMMAND: {
            bool handled = false;
            const LResult result = HandleCommand(window, wParam, lParam, &handled);
            // The flag is needed because a handled command also returns 0; unknown commands go on
            // to the default processing.
            if (handled) return result;
            break;
        }
        case platform::WM_SYSCOMMAND:
            if (RefuseSysCommand(wParam)) return 1;
            break;
        case platform::WM_TIMER:
            if (wParam == kAlarmTimerId) RunAlarm();
            break;
        case platform::WM_MOUSEMOVE:
            MoveDeviceCursorToMouse();
            break;
        case platform::WM_ENTERMENULOOP:
            PauseCounters(1);
            break;
        case platform::WM_EXITMENULOOP:
            PauseCounters(0);
            break;
        case platform::WM_POWERBROADCAST:
            // Answering 1 to the suspend query grants it.
            if (wParam == kPowerQuerySuspend || wParam == kPowerResumeSuspend) return 1;
            break;
        case platform::WM_ENTERSIZEMOVE:
            WindowMoving = 1;
            // Dragging the window runs a loop inside the system; pausing the frame timer keeps
            // that time from reaching the game as one long frame.
            PauseCounters(1);
            break;
        case platform::WM_EXITSIZEMOVE:
            WindowMoving = 0;
            PauseCounters(0);
            // The pause is lifted before this test, because the early return would otherwise leave
            // the timer stopped.
            if (HandlePossibleSizeChange()) return 0;
            break;
        case kMovieGraphEventMessage:
            OnTheaterGraphEvent(GetTheaterScreen());
            break;
        default:
            break;
    }
    return DefaultProcessing(window, message, wParam, lParam);
}
