#include "game/game_input_task.h"

#include "app/game_init.h"
#include "app/map_change.h"
#include "app/window_registry.h"
#include "chara/chara_manager.h"
#include "platform/window/messages.h"
#include "session/game_send.h"

namespace {

constexpr intptr_t kAnswerReturnToSavePoint = 1;

int32_t GameInputInit(TaskNode*) {
    CloseReturnToSavePointBox();
    return 0;
}

void GameInputKill(TaskNode*) { CloseReturnToSavePointBox(); }

}  // namespace

int32_t GameInputMessage(TaskNode*, int32_t message, intptr_t answer, intptr_t channel) {
    if (message != static_cast<int32_t>(platform::WM_COMMAND)) return 0;
    if (channel != kMsgBoxChannel || answer != kAnswerReturnToSavePoint) return 0;
    CloseReturnToSavePointBox();
    const CCharacter* player = CCharaMngForCli::GetMyPlayer();
    if (player && player->IsDead()) SendContextMenu4003();
    CloseGameWindow("LoginStampWnd");
    return 1;
}

TaskNode* CreateInputTask() {
    TaskNode* game = GetGameTask();
    if (!game) return nullptr;
    const TaskDesc desc{.parent = game, .tag = kTagPeld, .id = kGameInputTaskId, .init = GameInputInit,
                        .kill = GameInputKill, .message = GameInputMessage};
    return Task_CreateStarted(desc);
}
