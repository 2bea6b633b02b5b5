#pragma once
// The lens flare of a map with a sun: a full-screen glare that fades as the
// sun moves away from the screen centre, and a row of flare sprites along
// the line from the sun's screen point through the centre. Loaded from a
// flare table (text, comma-separated; row 0 the glare, then one element a
// row); textures come from data archive 113. Main thread.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/math/vector_types.h"
#include "engine3d/draw_list.h"
#include "engine3d/texture.h"

struct LensFlareElement {
    float position = 0;
    float size = 0;
    float alphaFactor = 0;
    int32_t r = 0, g = 0, b = 0;
    int32_t alphaRange = 0;
    int32_t pass = 0;
    int32_t blend = 3;
    std::string textureName;
    std::unique_ptr<dxTexture> texture;
};

struct LensFlareTable {
    std::string sunTexture;
    int32_t alpha = 0, r = 0, g = 0, b = 0;
    int32_t zoom = 0;
    Vector3 sun{-20000, 20000, -20000};
    std::vector<LensFlareElement> elements;
};

// Parses a flare table; an empty text gives no rows (false).
bool ParseLensFlareTable(std::span<const uint8_t> text, LensFlareTable* out);
// "add" 1, "sub" 2, "mul" 3, anything else 3.
int32_t LensFlareBlendWord(const std::string& word);

void LoadLensFlare(const char* name, bool loose);
void SetLensFlareEnabled(bool enabled);
bool IsLensFlareEnabled();
void FreeLensFlare();
void DrawLensFlare(int32_t pass);
bool ReleaseLensFlareDevice();
bool RestoreLensFlareDevice();
// 1 visible, -1 behind the ground, -2 behind an object.
int32_t TestSunVisibility();
using SunBlockTest = int32_t (*)(const Vector3& eye, const Vector3& sun);
void SetSunBlockTest(SunBlockTest test);
void SetFlareBlend(int32_t blend);
const LensFlareTable& GetLensFlareTable();
// The glare's fade for a distance from the centre in a viewport height.
float LensFlareFade(float length, float height);
