#pragma once
// A drawing test's frame written as a PNG file, when the environment
// variable named asks for it (its value is the file's path).
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "tools/texture_samples.h"

namespace field_test {

// pixel(x, y) gives the frame's colour at (x, y) of the size x size frame.
template <typename PixelAt>
void WriteScreenshotIfAsked(const char* variable, int size, PixelAt&& pixel) {
    const char* path = std::getenv(variable);
    if (path == nullptr) return;
    std::vector<uint32_t> screen;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) screen.push_back(0xFF000000 | pixel(x, y));
    }
    const std::vector<uint8_t> png = tools::EncodePng(size, size, screen);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

}  // namespace field_test
