#include "effect/effect_tasks.h"

#include "effect/model_effects.h"

namespace {

// The game models reach the effect manager while the effect task lives.
int32_t EffectTaskInit(TaskNode*) {
    InstallModelEffects(true);
    return 0;
}

void EffectTaskKill(TaskNode*) { InstallModelEffects(false); }

}  // namespace

TaskNode* CreateEffectTask(TaskNode* parent) {
    TaskDesc desc;
    desc.parent = parent;
    desc.tag = kTagPeld;
    desc.id = kEffectTaskId;
    desc.init = EffectTaskInit;
    desc.kill = EffectTaskKill;
    return Task_CreateStarted(desc);
}
