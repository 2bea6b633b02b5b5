#include "app/desktop/desktop_tasks.h"

#include "app/desktop/desktop.h"
#include "app/desktop/desktop_input.h"
#include "services/input_snapshot.h"
#include "services/shell_state.h"
#include "app/shop_buttons.h"
#include "core/thread/frame_timer.h"
#include "core/ui/ui_sprite.h"
#include "engine3d/primitives.h"
#include "field/mouse_cursor.h"
#include "game/chat_balloons.h"
#include "media/wmv_recorder.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/quit_window.h"
#include "ui/framework/window_actions.h"
#include "ui/toolkit/imm_wnd.h"
#include "ui/toolkit/ui_command_list.h"
#include "windows/golem/golem_shop.h"
#include "windows/guide/speech_balloons.h"
#include "windows/guide/talk_window.h"
#include "windows/login/loading_screen.h"

namespace {

constexpr int32_t kMessageCommand = 273;
constexpr uint32_t kMainCommandQuit = 105;
constexpr int32_t kPassInterface = 10;

constexpr uint32_t kGameStateStartScene = 0x2;

int32_t DesktopTaskExec(TaskNode*) {
    RunDesktopFrame();
    return 0;
}

int32_t DesktopTaskDraw(TaskNode*, int32_t pass, int32_t) {
    if (pass != kPassInterface || !(GameStateFlags & kGameStateStartScene)) return 0;
    CDrawPrim* prim = desktop_parts::GetDrawPrim();
    if (!prim) return 0;
    const platform::Rect area = GetDesktop().GetRect();
    prim->FillRect(PrimRect{static_cast<float>(area.left), static_cast<float>(area.top),
                            static_cast<float>(area.right), static_cast<float>(area.bottom)},
                   0.0f, 0xffffffff, 0);
    return 0;
}

int32_t DesktopTaskMessage(TaskNode*, int32_t message, intptr_t a, intptr_t) {
    if (message != kMessageCommand) return 0;
    switch (a) {
        case kDesktopCmdSystemWindow:
            // The system options family activates its window when open, else opens it.
            RunWindowAction("OpenSystemWnd");
            break;
        case kDesktopCmdQuitConfirm:
            ShowQuitWin(IsGolemShopOpen());
            break;
        case kDesktopCmdQuit:
            platform::GetWindowSystem().PostMessage(GetShellState().mainWindow, platform::WM_COMMAND,
                                                    kMainCommandQuit, 0);
            break;
        default:
            break;
    }
    return 0;
}

int32_t WindowRenderExec(TaskNode*) {
    // The video recorder takes its start and stop requests once a frame.
    if (CWMVRecorder* recorder = GetWMVRecorder()) recorder->Update(GetFrameDeltaTime());
    GetDesktop().AdvanceFade(GetFrameDeltaTime());
    return 0;
}

// Toolkit drawing between Begin and End goes into the 2D draw list at End,
// so the fade (drawn straight into that list) lies between the two layers.
template <typename Draw>
void DrawToolkitPhase(Draw draw) {
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    list.Begin();
    draw();
    list.End();
}

constexpr uint32_t kGameStateHideCursor = 0x4;

int32_t WindowRenderDraw(TaskNode*, int32_t pass, int32_t) {
    if (pass != kPassInterface) return 0;
    CDesktop& desktop = GetDesktop();
    desktop.DrawOverlayColour(GetFrameDeltaTime());
    if (!desktop.IsCreated()) return 0;
    // The characters' balloons and the NPC talk's portrait lie under every
    // window.
    if (!IsLoadingScreenCreated()) DrawToolkitPhase([&desktop] {
        DrawSpeechBalloons();
        DrawNpcTalkPortraits();
        desktop.DrawWindows(0);
    });
    desktop.DrawFade();
    DrawToolkitPhase([&desktop] {
        desktop.DrawWindows(1);
        // Announcements and notices over every window.
        DrawAnnouncements();
        DrawNotices();
        desktop.DrawOverlay();
        // What is being typed through the input method, over every window.
        vanta::CIMMWnd::DrawTargetComposition();
    });
    // The drawn cursor (no hardware cursor) lies over every window.
    CMouseCursor* cursor = GetMouseCursor();
    if (cursor != nullptr && (GameStateFlags & kGameStateHideCursor) == 0) cursor->DrawSoftware();
    return 0;
}

void WindowRenderKill(TaskNode*) {
    // The windows all close with this task: a recording in progress is
    // finished and the recorder goes while the device still exists.
    CWMVRecorder::DeleteInstance();
    GetDesktop().SetCreated(false);
    desktop_parts::DestroyCandidateList();
    FreeUiSprites();
}

}  // namespace

void RunDesktopFrame() {
    UpdateKeyStates();
    UpdateMouseState();
    CDesktop& desktop = GetDesktop();
    if (desktop.IsCreated()) {
        desktop_parts::BeginGripHoverFrame();
        desktop.UpdateAll();
        desktop_parts::EndGripHoverFrame();
    }
    // The balloons follow their characters and expire once a frame.
    UpdateChatBalloons();
}

TaskNode* CreateDesktopTask(TaskNode* parent) {
    const TaskDesc desc{.parent = parent, .tag = kTagVyr, .id = kDesktopTaskId, .exec = DesktopTaskExec,
                        .draw = DesktopTaskDraw, .message = DesktopTaskMessage};
    return Task_CreateStarted(desc);
}

TaskNode* CreateWindowRenderTask(TaskNode* parent) {
    const TaskDesc desc{.parent = parent, .tag = kTagVyr, .id = kWindowRenderTaskId, .exec = WindowRenderExec,
                        .kill = WindowRenderKill, .draw = WindowRenderDraw};
    return Task_CreateStarted(desc);
}

void SetDesktopOverlayColour(uint32_t argb, float seconds) { GetDesktop().SetOverlayColour(argb, seconds); }
uint32_t GetDesktopOverlayColour() { return GetDesktop().GetOverlayColour(); }
void HideAllWindowsKeepingLotteryButton() {
    CLotOfVYROpenBtnWnd& lottery = GetLotteryButton();
    const bool pin = lottery.IsCreated();
    if (pin) lottery.SetPinned(1);
    GetDesktop().ShowAllWindows(false);
    if (pin) lottery.SetPinned(0);
}

void CloseDesktopMsgBoxes() { GetDesktop().CloseMsgBoxes(kMsgBoxKindsButBlockList); }
