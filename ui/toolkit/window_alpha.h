#pragma once
// The background alpha values that the interface windows draw with: the
// settings set them whenever they set the matching options.
#include <cstdint>

struct WindowAlphaValues {
    int32_t inactiveWindow = 150;
    int32_t activeWindow = 255;
    int32_t miniMap = 255;
};

WindowAlphaValues& GetWindowAlphaValues();
