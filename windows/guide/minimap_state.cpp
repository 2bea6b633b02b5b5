/*
 * Keeps one stage-map flag for the whole program, false until set.
 */
#include "windows/guide/minimap_state.h"

namespace {

bool& StageMap() {
    static bool flag = false;
    return flag;
}

}  // namespace

void SetMiniMapStageMap(bool flag) { StageMap() = flag; }
bool IsMiniMapStageMap() { return StageMap(); }
