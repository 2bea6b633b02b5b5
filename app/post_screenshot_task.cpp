#include "app/post_screenshot_task.h"

#include <ctime>

#include "app/desktop/desktop.h"
#include "app/game_init.h"
#include "services/settings/client_settings.h"
#include "core/task/task.h"
#include "game/screenshot.h"
#include "media/sns_manager.h"
#include "windows/social/post_time_stamp.h"
#include "windows/social/post_windows.h"

namespace {

constexpr int32_t kOptionKeepInterface = 11;   // run-time value: leave the interface shown
constexpr int32_t kOptionShotInterface = 57;   // "SNSHideWindow": the interface's state in the shot
constexpr int32_t kStepWaiting = 0;
constexpr int32_t kStepShooting = 1;
constexpr int32_t kStepDone = 2;

struct PostScreenshotState {
    bool active = false;
    int32_t step = kStepWaiting;
};

PostScreenshotState& State() {
    static PostScreenshotState state;
    return state;
}

bool KeepsInterface() { return GetClientSettings().block.OptionValues[kOptionKeepInterface] != 0; }

std::tm LocalTimeForStamp() {
    const ScreenshotHooks& hooks = GetScreenshotHooks();
    if (hooks.localTime) return hooks.localTime();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

int32_t PostScreenshotMessage(TaskNode*, int32_t message, intptr_t, intptr_t) {
    if (message == kPostScreenshotMsgReady && State().step == kStepWaiting) {
        State().step = kStepShooting;
        CPostTimeStamp::Open(LocalTimeForStamp());
    }
    return 0;
}

int32_t PostScreenshotExec(TaskNode* task) {
    switch (State().step) {
        case kStepWaiting:
            // The interface was hidden when the task started; from this frame
            // on it is drawn so, and the shot can be taken.
            Task_SendMessage(task, 0, kPostScreenshotMsgReady, 0, 0);
            break;
        case kStepShooting:
            // Armed here, taken by the frame's end after the 2D interface is
            // drawn; the overhead displays of this frame draw for the post.
            SetPostingCapture(true);
            RunScreenshotCommand(u"/scrshot");
            State().step = kStepDone;
            break;
        default:
            Task_Kill(task);
            break;
    }
    return 0;
}

void PostScreenshotKill(TaskNode*) {
    if (!KeepsInterface()) GetDesktop().ShowWindow(1);
    State().active = false;
    SetPostingCapture(false);
    CPostTimeStamp::Close();
}

// The saved shot goes to the posting window while the task runs.
void InstallPostingHooks() {
    ScreenshotHooks& hooks = GetScreenshotHooks();
    hooks.socialWindowAsked = [] { return State().active; };
    hooks.postToSocialWindow = [](const std::string& path) {
        SetPostingScreenshotPath(path);
        CPostWin::SetPicturePath(path);
        OpenSnsPostFlow();
    };
}

}  // namespace

void StartPostScreenshotTask() {
    PostScreenshotState& state = State();
    if (state.active || !GetRootTask()) return;
    const TaskDesc desc{.parent = GetRootTask(),
                        .tag = kTagVyr,
                        .id = kPostScreenshotTaskId,
                        .exec = PostScreenshotExec,
                        .kill = PostScreenshotKill,
                        .message = PostScreenshotMessage};
    if (!Task_CreateStarted(desc)) return;
    state.active = true;
    InstallPostingHooks();
    if (!KeepsInterface()) GetDesktop().ShowWindow(GetClientSettings().block.OptionValues[kOptionShotInterface]);
    state.step = kStepWaiting;
}

bool IsPostScreenshotTaskActive() { return State().active; }
int32_t GetPostScreenshotStep() { return State().step; }
