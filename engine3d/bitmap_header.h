#pragma once
// The size of a Windows bitmap file (the toon ramp and other small textures
// read from the archives), taken from its headers with every field checked.
#include <cstdint>

// False when the bytes are not a bitmap of 1..4096 texels a side (the core
// and the longer info header forms; rows stored top-down count too).
bool ReadBitmapSize(const uint8_t* bytes, uint32_t size, uint32_t* width, uint32_t* height);
