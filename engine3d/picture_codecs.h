#pragma once
// PNG pictures through libpng and JPEG pictures through libjpeg-turbo, each
// with the library's own limits and an error handler that ends the decoding
// of a damaged file cleanly. A picture whose header names a side above
// kMaxImageSide is refused before any pixel is decoded.
#include <cstdint>
#include <span>

#include "engine3d/image_decode.h"

bool IsPngFile(std::span<const uint8_t> file);
bool IsJpegFile(std::span<const uint8_t> file);

// False (the image untouched) for a damaged, truncated or oversized file.
bool DecodePng(std::span<const uint8_t> file, DecodedImage* image);
bool DecodeJpeg(std::span<const uint8_t> file, DecodedImage* image);
