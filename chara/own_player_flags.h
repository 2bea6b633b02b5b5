#pragma once
// Facts about the own player that the small system windows ask: whether it
// exists, whether it is possessing another character, and the channel flag
// of its base information. The character code keeps them current.
#include <cstdint>

struct OwnPlayerFlags {
    bool exists = false;
    bool possessing = false;
    uint8_t channelFlag = 0;
};

const OwnPlayerFlags& GetOwnPlayerFlags();
void SetOwnPlayerFlags(const OwnPlayerFlags& flags);
