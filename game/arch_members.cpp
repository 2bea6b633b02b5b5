/*
 * Holds one process-wide record of arch stages, which the setters overwrite and the getters read.
 */
#include "game/arch_members.h"

namespace {

struct ArchStages {
    int32_t own = -1;
    std::map<uint32_t, int32_t> members;
};

ArchStages& Stages() {
    static ArchStages stages;
    return stages;
}

}  // namespace

void SetOwnArchStage(int32_t stageIndex) { Stages().own = stageIndex; }
int32_t GetOwnArchStage() { return Stages().own; }
void SetMemberArchStage(uint32_t characterId, int32_t stageIndex) { Stages().members[characterId] = stageIndex; }

int32_t GetMemberArchStage(uint32_t characterId) {
    // Looked up with find because operator[] would insert an unknown id with stage 0 instead of
    // answering -1.
    auto it = Stages().members.find(characterId);
    return it == Stages().members.end() ? -1 : it->second;
}

// Own stage returns to -1 too.
void ResetArchStages() { Stages() = ArchStages{}; }
