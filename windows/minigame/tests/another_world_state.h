#pragma once
// The another-world state the minigame tests start and end with. Header
// only.
#include "protocol/group_rooms.h"
#include "windows/minigame/another_world.h"
#include "windows/war/ancient_arch_state.h"

namespace minigame_test {

// Nothing of the another world, no group and no capture chosen.
inline void ResetAnotherWorldState() {
    ResetAnotherWorld();
    GetGroupInfo() = GroupInfo{};
    GetAArchCaptureSelection() = AArchCaptureSelection{};
}

}  // namespace minigame_test
