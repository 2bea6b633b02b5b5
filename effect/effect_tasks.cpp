#include "effect/effect_tasks.h"

TaskNode* CreateEffectTask(TaskNode* parent) {
    TaskDesc desc;
    desc.parent = parent;
    desc.tag = kTagPeld;
    desc.id = kEffectTaskId;
    return Task_CreateStarted(desc);
}
