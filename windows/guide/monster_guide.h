#pragma once
// The monster guide window as the camera uses it: the monster it shows.
#include <cstdint>

class CMonsterGuideWnd {
public:
    // The id of the monster the guide shows (0 while it shows none).
    static int32_t GetShownMonsterId();
    static void SetShownMonsterId(int32_t id);
};
