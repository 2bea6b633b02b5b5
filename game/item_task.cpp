#include "game/item_task.h"

#include "app/game_init.h"
#include "game/ground_items.h"

namespace {

int32_t ItemTaskExec(TaskNode*) {
    UpdateGroundItems();
    return 0;
}

}  // namespace

TaskNode* CreateItemTask(TaskNode* parent) {
    if (!parent) return nullptr;
    const TaskDesc desc{.parent = parent, .tag = kTagPeld, .id = kItemTaskId, .exec = ItemTaskExec};
    return Task_CreateStarted(desc);
}
