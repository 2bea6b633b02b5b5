#pragma once
// The lens flare of a map with a sun: a full-screen glare that fades as the
// sun moves away from the screen centre, and a row of flare sprites along
// the line from the sun's screen point through the centre. Loaded from a
// flare table (text, comma-separated; row 0 the glare, then one element a
// row); textures come from data archive 113. Main thread.
#include <cstdint>
#include <functional>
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

// What one pass of the flare draws, worked out without a device: the
// screen, the sun's projected point, how the camera faces the sun, and the
// sun's visibility (TestSunVisibility).
struct LensFlareView {
    float width = 0, height = 0;  // viewport
    float sunX = 0, sunY = 0;     // the sun's screen point
    float facing = 0;             // eye-to-player against eye-to-sun, on the ground plane
    int32_t visibility = 1;
    float cameraZoom = 0;
};

// One quad of a pass: the glare (no element, the effect blend "add") or a
// flare element with its own blend word.
struct LensFlareQuad {
    const LensFlareElement* element = nullptr;
    float x = 0, y = 0, width = 0, height = 0;
    uint32_t colour = 0;
};

struct LensFlarePlanInputs {
    bool hasSunTexture = false;
    // Whether an element can be drawn (its texture is there); the draw
    // skips the others without drawing their random alpha.
    std::function<bool(const LensFlareElement&)> drawable;
    std::function<int32_t()> random;
};

// The quads of a pass (0 from the effect pass, 1 from the map render), in
// draw order.
std::vector<LensFlareQuad> PlanLensFlare(const LensFlareTable& table, const LensFlareView& view, int32_t pass,
                                         const LensFlarePlanInputs& inputs);

// The device states of an element's blend word: source and destination
// blend, colour operation and its two arguments. False for an unknown word.
struct LensFlareBlendStates {
    uint32_t srcBlend = 0, destBlend = 0, colourOp = 0, colourArg1 = 0, colourArg2 = 0;
};
bool GetLensFlareBlendStates(int32_t blend, LensFlareBlendStates* states);
