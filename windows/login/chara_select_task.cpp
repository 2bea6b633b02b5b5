// The selection task: its creation, the per-frame states, the task messages
// and the way back to the login screen.
#include <iterator>
#include <new>

#include "services/desktop_view.h"
#include "services/task_roots.h"
#include "services/shell_requests.h"
#include "services/input_snapshot.h"
#include "services/logout_request.h"
#include "services/server_change_view.h"
#include "services/settings/client_settings.h"
#include "core/text/text_table.h"
#include "effect/effect_manager.h"
#include "core/thread/frame_timer.h"
#include "session/game_session.h"
#include "protocol/lobby_chara.h"
#include "session/server_link.h"
#include "session/sessions.h"
#include "windows/login/chara_create.h"
#include "windows/login/chara_delete_window.h"
#include "windows/login/chara_select.h"
#include "windows/login/chara_select_view.h"
#include "windows/login/login_dlg.h"
#include "windows/login/startup_task.h"

namespace {

constexpr int32_t kCharaSelectTaskMouseLeft = 1;
constexpr int32_t kLampGameLogin = 2;
constexpr int32_t kCharaSelectTaskMessageBoxId = 9;
constexpr int32_t kCharaSelectTaskOutlineArchive = 113;
constexpr const char* kCharaSelectTaskOutlineName = "CS_OUTLINE.TGA";

// One static copy serves the whole program and outlives the task: the manager lives from
// CharaSelectTaskInit to CharaSelectTaskKill, while the notices stay until the next task is
// created.
struct SceneModule {
    std::unique_ptr<CCharaSelectManager> manager;
    std::vector<std::pair<int32_t, intptr_t>> notices;
};

SceneModule& CharaSelectTaskModule() {
    static SceneModule module;
    return module;
}

// The reference is good only until CharaSelectTaskKill, which destroys the work in place.
CharaSelectWork& CharaSelectTaskWork(TaskNode* task) { return *static_cast<CharaSelectWork*>(task->work); }

// The deletion key is not kept once it has been sent.
void WipeDeleteKey(CharaSelectWork& work) {
    // Writing through a volatile pointer keeps the compiler from dropping the stores as dead,
    // which it could do when the work is destroyed right after.
    volatile char16_t* key = work.deleteKey;
    for (size_t i = 0; i < std::size(work.deleteKey); ++i) key[i] = u'\0';
}

// Polled once a frame by the fade states, so a state entered without starting a fade moves on as
// soon as no fade is running.
bool CharaSelectTaskFadeOver() { return GetScreenFadeMode() == 0; }
void FadeIn() { StartScreenFade(1, 1.0f, 0, 0); }
void CharaSelectTaskFadeOut() { StartScreenFade(2, 1.0f, 0, 0); }

// Logs out of the game server and closes the lobby when any session is
// logged in.
void CloseSessions() {
    SessionStateBlock& s = GetSessionStateBlock();
    // One logged-in session of the three is enough to go on and close. With none logged in,
    // nothing is sent and the states stay as they are.
    if (s.accountState != kSessionLoggedIn && s.lobbyState != kSessionLoggedIn && s.gameState != kSessionLoggedIn) {
        return;
    }
    LogoutGameServer();
    CloseLobbySession();
    s.lobbyState = kSessionIdle;
    s.gameState = kSessionIdle;
}

// The way back to the login screen after the task was killed.
void ReturnToLogin(CharaSelectWork& work) {
    CloseSessions();
    // The task dies in state kSelToLogin, for which CharaSelectTaskKill would close the sessions
    // itself; the flag stops it from doing so a second time.
    work.sessionsClosed = true;
    SetServerReselectPending(true);
    SendAccountMessage47();
    CreateStartupTask();
}

// Holds until the enter action has finished or the left button is down, so a click cuts the
// animation short. The lobby request itself waits for kSelFadeToSelect.
void StepEntering(CharaSelectWork& work, CCharaSelectManager& m) {
    if (!m.IsEnterActionOver() && IsKeyDown(kCharaSelectTaskMouseLeft) == 0) return;
    m.PlayEnterIdleAction();
    if (!IsLeavingGameServerNow()) CharaSelectTaskFadeOut();
    m.HideDialogForAction();
    work.state = kSelFadeToSelect;
}

// Decides where the scene goes once the list is in: with characters it shows the dialog and idles,
// with none it goes straight to creating one in slot 0.
void StepWaitList(CharaSelectWork& work, CCharaSelectManager& m) {
    if (!m.IsListReceived()) return;
    if (m.HasCharacters()) {
        // While the client is leaving a game server the dialog stays hidden and no fade starts,
        // but the state still becomes idle.
        if (!IsLeavingGameServerNow()) {
            m.ShowDialog(false);
            FadeIn();
        }
        work.state = kSelIdle;
        return;
    }
    work.state = kSelStartCreate;
    work.slot = 0;
    // The stored slot setting follows the work's slot, so both name slot 0 for the first
    // character.
    GetClientSettings().block.Slot = 0;
}

// Runs once a frame after the connecting notice. Once the version is sent the state is idle, and
// the logged-in notice carries the task further.
void StepConnecting(CharaSelectWork& work) {
    if (IsGameServerWritable()) {
        SetConnectionLamp(kLampGameLogin, 2);
        SendGameServerVersion();
        work.state = kSelIdle;
        return;
    }
    // Reached only on frames where the connection is not writable. With a limit of 10, a second
    // check at second 100 starts the count; a check at 111 still returns false but is remembered,
    // and the next one returns true.
    if (work.connectWait.RunOut(kCharaSelectConnectTimeoutSeconds)) {
        ShowSessionBox(LookupTextF("GAME_SMSG_CONNECTERROR_SAVER"));
        work.state = kSelToLogin;
        CharaSelectTaskFadeOut();
    }
}

// Advances the state machine by one step and returns 1 only on the frame that creates the
// character creation task, otherwise 0.
int32_t StepState(TaskNode* task, CharaSelectWork& work, CCharaSelectManager& m) {
    switch (work.state) {
        case kSelEntering:
            StepEntering(work, m);
            break;
        case kSelFadeToSelect:
            if (CharaSelectTaskFadeOver()) {
                // The message takes the low byte of the slot: 3 stays 3, and the initial -1 would
                // go out as 255.
                SendLobbyCharaSelect(work.slot & 0xFF);
                // Idle keeps the request from being sent again next frame; the connecting notice
                // moves the state on.
                work.state = kSelIdle;
            }
            break;
        case kSelToLogin:
            if (CharaSelectTaskFadeOver()) {
                // ReturnToLogin still writes to the work after this call, so it relies on the kill
                // callback not having destroyed it yet.
                Task_Kill(task);
                ReturnToLogin(work);
            }
            break;
        case kSelFadeToCreate:
            if (CharaSelectTaskFadeOver()) work.state = kSelStartCreate;
            break;
        case kSelStartCreate:
            // Set before the creation task is made, so the next frame does not create a second
            // one.
            work.state = kSelIdle;
            CreateCharaCreateTask(work.slot);
            FadeIn();
            return 1;
        case kSelWaitList:
            StepWaitList(work, m);
            break;
        case kSelConnecting:
            StepConnecting(work);
            break;
        case kSelFadeToDelete:
            if (CharaSelectTaskFadeOver()) {
                const int32_t slot = m.SelectedSlot();
                // A request that cannot go out (no connection, or a key the
                // message cannot hold) gets no answer: the list stays.
                const bool sent = m.GetSlotPlayer(slot) == nullptr ||
                                  SendLobbyCharaDelete(slot & 0xFF, work.deleteKey) >= 0;
                // Must follow the send, which reads the key, and runs whether or not the send
                // succeeded.
                WipeDeleteKey(work);
                work.state = sent ? kSelWaitDelete : kSelWaitList;
            }
            break;
        case kSelGameLoggedIn:
            if (CharaSelectTaskFadeOver()) {
                // The state is kSelGameLoggedIn here, so CharaSelectTaskKill leaves the sessions
                // open for the game that starts next.
                Task_Kill(task);
                RequestInGameStart();
            }
            break;
        default:
            break;
    }
    return 0;
}

// Expects the work to be constructed already by CreateCharaSelectTask. The task starts idle with
// no slot chosen (-1) and the dialog hidden; kCharaSelectMsgShow later starts the wait for the
// list.
int32_t CharaSelectTaskInit(TaskNode* task) {
    CharaSelectWork& work = CharaSelectTaskWork(task);
    work.state = kSelIdle;
    work.slot = -1;
    work.mode = 0;
    work.outlineTexture = std::make_unique<CTextureFile>();
    // A missing picture is not fatal: the pointer becomes null and DrawSceneOutline then draws
    // nothing.
    if (!work.outlineTexture->OpenFromPack(kCharaSelectTaskOutlineArchive, kCharaSelectTaskOutlineName)) work.outlineTexture.reset();
    std::fill(std::begin(work.deleteKey), std::end(work.deleteKey), u'\0');
    ClearSceneCharacters();
    RemoveAllEffects();
    SceneModule& module = CharaSelectTaskModule();
    module.manager = std::make_unique<CCharaSelectManager>();
    // The manager is stored in the module before Init runs, so code reached from Init can already
    // find it through GetCharaSelectManager.
    module.manager->Init();
    module.manager->HideDialogForAction();
    return 0;
}

// Each frame handles the click first, then animates the characters, then steps the state, so a
// selection made now is seen by this frame's step.
int32_t CharaSelectTaskExec(TaskNode* task) {
    CCharaSelectManager* m = GetCharaSelectManager();
    if (m == nullptr) return 0;
    platform::Point mouse{};
    // A press counts only when the game has the mouse, its position is known and the manager is
    // not busy; a press that hits no slot gives a negative number and keeps the selection.
    if (IsMouseFreeForGame() && GetMousePos(&mouse) != 0 && IsKeyPressed(kCharaSelectTaskMouseLeft) != 0 && !m->IsBusy()) {
        const int32_t slot = m->PickSlot(mouse.x, mouse.y);
        if (slot >= 0) m->SelectSlot(slot);
    }
    m->UpdateSlotCharacters(GetFrameDeltaTime());
    return StepState(task, CharaSelectTaskWork(task), *m);
}

int32_t CharaSelectTaskDraw(TaskNode* task, int32_t pass, int32_t) {
    CCharaSelectManager* m = GetCharaSelectManager();
    if (m == nullptr) return 0;
    switch (pass) {
        case kScenePassRoom:
            m->DrawRoom();
            break;
        case kScenePassFigures:
            m->DrawFigures();
            break;
        case kScenePassEffects:
            m->DrawEffects();
            break;
        case kScenePassInterface:
            DrawSceneOutline(CharaSelectTaskWork(task).outlineTexture.get());
            break;
        default:
            break;
    }
    return 0;
}

// OK counts only for the message box and starts the fade that leads to deletion. Cancel from any
// control calls ShowDialog(false), and from the message box it first brings the hidden dialog
// back.
void OnDialogAnswer(CharaSelectWork& work, CCharaSelectManager& m, intptr_t answer, intptr_t control) {
    if (answer == kIdOk && control == kCharaSelectTaskMessageBoxId) {
        CharaSelectTaskFadeOut();
        work.state = kSelFadeToDelete;
        m.ShowDialog(true);
        m.HideDialogForAction();
    } else if (answer == kIdCancel) {
        if (control == kCharaSelectTaskMessageBoxId) {
            m.Dialog().forceHidden = 0;
            m.Dialog().ShowWindow(1);
        }
        m.ShowDialog(false);
    }
}

// Turns a notice into a state change; StepState does the work on later frames. For the enter,
// create and created notices the value is a slot number.
void OnNotice(CharaSelectWork& work, CCharaSelectManager& m, int32_t code, intptr_t value) {
    switch (code) {
        case kCharaSelectMsgEquipment:
            // Equipment may also arrive when no deletion is pending, and then the state must not
            // change.
            if (work.state == kSelWaitDelete) work.state = kSelWaitList;
            break;
        case kCharaSelectMsgEnter:
            if (m.GetSlotPlayer(static_cast<int32_t>(value)) != nullptr &&
                m.Look(static_cast<int32_t>(value) & 3).HasName()) {
                m.PlayEnterAction();
                work.state = kSelEntering;
                m.HideDialogForAction();
                work.slot = static_cast<int32_t>(value);
                break;
            }
            [[fallthrough]];
        case kCharaSelectMsgCreate:
            work.state = kSelFadeToCreate;
            work.slot = static_cast<int32_t>(value);
            m.HideDialogForAction();
            break;
        case kCharaSelectMsgConnectionLost:
            // No fade is started here, so the return to login waits only for a fade already under
            // way.
            work.state = kSelToLogin;
            break;
        case kCharaSelectMsgGameConnecting:
            work.state = kSelConnecting;
            // Restarts the count of checks, so time spent on an earlier connection does not
            // shorten this one.
            work.connectWait.Start();
            break;
        case kCharaSelectMsgGameLoggedIn:
            work.state = kSelGameLoggedIn;
            break;
        case kCharaSelectMsgCreated:
            SendLobbyCharaSelect(static_cast<int32_t>(value) & 0xFF);
            work.mode = 2;
            break;
        case kCharaSelectMsgCreateLeft:
            // Leaving creation returns to the dialog when there are characters to choose from;
            // with none there is nothing to select, so it fades out to login.
            if (m.HasCharacters()) {
                m.ShowDialog(true);
                FadeIn();
            } else {
                work.state = kSelToLogin;
                CharaSelectTaskFadeOut();
            }
            break;
        case kCharaSelectMsgShow:
            work.state = kSelWaitList;
            break;
        default:
            break;
    }
}

int32_t CharaSelectTaskMessage(TaskNode* task, int32_t message, intptr_t a, intptr_t b) {
    CCharaSelectManager* m = GetCharaSelectManager();
    if (m == nullptr) return 0;
    if (message == kTaskMsgNotification) {
        // The notice is recorded before it is acted on, known code or not, but nothing is recorded
        // while no manager exists.
        CharaSelectTaskModule().notices.emplace_back(static_cast<int32_t>(a), b);
        OnNotice(CharaSelectTaskWork(task), *m, static_cast<int32_t>(a), b);
    } else if (message == kTaskMsgDialogResult) {
        OnDialogAnswer(CharaSelectTaskWork(task), *m, a, b);
    }
    return 0;
}

void CharaSelectTaskKill(TaskNode* task) {
    CharaSelectWork& work = CharaSelectTaskWork(task);
    // Sessions are closed here when the task ends idle or on its way to login, unless
    // ReturnToLogin has done it. Ending in another state leaves them open.
    if ((work.state == kSelIdle || work.state == kSelToLogin) && !work.sessionsClosed) CloseSessions();
    CloseCharaDeleteInput();
    WipeDeleteKey(work);
    work.outlineTexture.reset();
    SceneModule& module = CharaSelectTaskModule();
    // The characters are released while the manager still exists. After the reset
    // GetCharaSelectManager returns null, and the exec, draw and message callbacks return at once.
    if (module.manager) module.manager->ReleaseSlotCharacters();
    module.manager.reset();
    // The work was built by placement new in memory from TaskAllocWork, so its destructor has to
    // be called by hand, after the last use of work.
    work.~CharaSelectWork();
}

TaskNode* FindLive(int32_t id) {
    TaskNode* root = GetRootTask();
    TaskNode* task = root != nullptr ? Task_Find(root, kTagSirk, id) : nullptr;
    // A node already marked kTaskDead counts as absent, so callers never get a task that is only
    // waiting to be removed.
    return task != nullptr && (task->flags & kTaskDead) == 0 ? task : nullptr;
}

}  // namespace

TaskNode* CreateCharaSelectTask() {
    TaskNode* game = GetGameTask();
    if (game == nullptr) return nullptr;
    void* memory = TaskAllocWork(sizeof(CharaSelectWork));
    if (memory == nullptr) return nullptr;
    new (memory) CharaSelectWork();
    // Cleared on creation and not on kill, so the notices of a finished task can still be read
    // until the next one starts.
    CharaSelectTaskModule().notices.clear();
    TaskDesc desc;
    desc.parent = game;
    desc.tag = kTagSirk;
    desc.id = kCharaSelectTaskId;
    desc.init = CharaSelectTaskInit;
    desc.exec = CharaSelectTaskExec;
    desc.kill = CharaSelectTaskKill;
    desc.draw = CharaSelectTaskDraw;
    desc.message = CharaSelectTaskMessage;
    desc.work = memory;
    return Task_CreateStarted(desc);
}

TaskNode* FindCharaSelectTask() { return FindLive(kCharaSelectTaskId); }
TaskNode* FindCharaCreateTask() { return FindLive(kCharaCreateTaskId); }

// Returns null without a live task. Fetch the pointer anew for each use, since the kill callback
// destroys the work.
CharaSelectWork* GetCharaSelectWork() {
    TaskNode* task = FindCharaSelectTask();
    return task != nullptr ? &CharaSelectTaskWork(task) : nullptr;
}

// Gives -1 when there is no live selection task.
int32_t GetCharaSelectState() {
    const CharaSelectWork* work = GetCharaSelectWork();
    return work != nullptr ? work->state : -1;
}

// Goes back to waiting for the list, which shows the dialog and fades in again; a refusal that
// comes in any other state is ignored.
void OnCharaDeleteRefused() {
    CharaSelectWork* work = GetCharaSelectWork();
    if (work != nullptr && work->state == kSelWaitDelete) work->state = kSelWaitList;
}

// The reference is to the live list: a new notice may move its elements, so do not hold iterators
// across messages.
const std::vector<std::pair<int32_t, intptr_t>>& GetCharaSelectNotices() { return CharaSelectTaskModule().notices; }

CCharaSelectManager* GetCharaSelectManager() { return CharaSelectTaskModule().manager.get(); }
