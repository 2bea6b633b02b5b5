#include "app/desktop/desktop_tasks.h"

#include "app/desktop/desktop.h"
#include "app/input_snapshot.h"
#include "app/shell_state.h"
#include "core/thread/frame_timer.h"
#include "core/ui/ui_sprite.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/quit_window.h"
#include "windows/golem/golem_shop.h"

namespace {

constexpr int32_t kMessageCommand = 273;
constexpr uint32_t kMainCommandQuit = 105;
constexpr int32_t kPassInterface = 10;

int32_t DesktopTaskExec(TaskNode*) {
    UpdateKeyStates();
    UpdateMouseState();
    return 0;
}

int32_t DesktopTaskMessage(TaskNode*, int32_t message, intptr_t a, intptr_t) {
    if (message != kMessageCommand) return 0;
    switch (a) {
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
    GetDesktop().AdvanceFade(GetFrameDeltaTime());
    return 0;
}

int32_t WindowRenderDraw(TaskNode*, int32_t pass, int32_t) {
    if (pass == kPassInterface) GetDesktop().AdvanceOverlayColour(GetFrameDeltaTime());
    return 0;
}

void WindowRenderKill(TaskNode*) {
    GetDesktop().SetCreated(false);
    FreeUiSprites();
}

}  // namespace

TaskNode* CreateDesktopTask(TaskNode* parent) {
    const TaskDesc desc{.parent = parent, .tag = kTagVyr, .id = kDesktopTaskId, .exec = DesktopTaskExec,
                        .message = DesktopTaskMessage};
    return Task_CreateStarted(desc);
}

TaskNode* CreateWindowRenderTask(TaskNode* parent) {
    const TaskDesc desc{.parent = parent, .tag = kTagVyr, .id = kWindowRenderTaskId, .exec = WindowRenderExec,
                        .kill = WindowRenderKill, .draw = WindowRenderDraw};
    return Task_CreateStarted(desc);
}

void SetDesktopOverlayColour(uint32_t argb, float seconds) { GetDesktop().SetOverlayColour(argb, seconds); }
uint32_t GetDesktopOverlayColour() { return GetDesktop().GetOverlayColour(); }
void HideAllWindowsKeepingLotteryButton() { GetDesktop().ShowAllWindows(false); }
void CloseDesktopMsgBoxes() { CloseAllMsgBoxes(); }
