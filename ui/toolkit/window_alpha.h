#pragma once
// The background alpha values that the interface windows draw with: the
// settings set them whenever they set the matching options, and every
// window's draw turns them into its frame colours (the minimap, the one
// special window, takes the third). They live in the toolkit's state.
#include <cstdint>

struct WindowAlphaValues {
    int32_t inactiveWindow = 150;
    int32_t activeWindow = 255;
    int32_t miniMap = 255;  // the special window's
};

WindowAlphaValues& GetWindowAlphaValues();
