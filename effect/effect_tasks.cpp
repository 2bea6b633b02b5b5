#include "effect/effect_tasks.h"

TaskNode* CreateEffectTask(TaskNode* parent) { return Task_CreateStarted(parent, kTagPeld, kEffectTaskId); }
