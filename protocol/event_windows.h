#pragma once
// The windows that deferred events of the game messages open a frame after
// their message: the trade window (22), the reinforcement list (26), the
// charge shop (27), the point shop (28), the chip shop (34), the re-fortify,
// potential force and fusion release lists (36, 37, 38), the card lottery
// (50) and the daily dungeon window (57). The event world hands their data
// words here.
#include <cstdint>
#include <vector>

// Opens the window of the event code with its words; false for a code that
// opens none here.
bool OpenEventWindow(int32_t code, const std::vector<int64_t>& values);
