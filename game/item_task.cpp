#include "game/item_task.h"

#include "services/frame_clock.h"
#include "core/task/task.h"
#include "services/task_roots.h"
#include "services/server_change_view.h"
#include "game/ground_items.h"

namespace {

int32_t ItemTaskExec(TaskNode*) {
    UpdateGroundItems();
    return 0;
}

// The ground items draw in the map-object pass and their label in the late
// 2D pass, except while a server change's flight runs.
int32_t ItemTaskDraw(TaskNode*, int32_t pass, int32_t) {
    if (!IsServerChangeFlightDone()) return 0;
    if (pass == kPassMapObj) DrawGroundItems();
    if (pass == kPass2DSecond) DrawHoveredGroundItemLabel();
    return 0;
}

}  // namespace

TaskNode* CreateItemTask(TaskNode* parent) {
    if (!parent) return nullptr;
    const TaskDesc desc{.parent = parent, .tag = kTagPeld, .id = kItemTaskId, .exec = ItemTaskExec,
                        .draw = ItemTaskDraw};
    return Task_CreateStarted(desc);
}
