#pragma once
// The fixed-function pipeline as generated GLSL: one vertex and one fragment
// program per combination of the states that shape them (vertex inputs,
// lights, material sources, fog, texture coordinate generation and
// transforms, the colour and alpha operations of every texture stage, alpha
// test). The device keeps the compiled programs by these keys.
//
// Vertex programs, generated or translated, hand the fragment programs one
// interface: vDiffuse, vSpecular, vTex[8], vFog (fog factor) and vEyeZ.
#include <array>
#include <cstdint>
#include <string>

#include "platform/gfx/device_state.h"
#include "platform/gfx/vertex_layout.h"

namespace platform::gfx {

constexpr uint32_t kMaxFixedLights = 8;

// Every field is a 32-bit word so that the key compares and hashes as bytes.
struct FixedVertexKey {
    uint32_t pretransformed = 0;
    uint32_t hasNormal = 0;
    uint32_t hasDiffuse = 0;
    uint32_t hasSpecular = 0;
    uint32_t hasPointSize = 0;
    std::array<uint32_t, 8> texSize{};  // components of each input set, 0 when absent
    uint32_t blendWeights = 0;          // world matrices blended minus one
    uint32_t lighting = 0;
    uint32_t diffuseSource = 0;  // D3DMCS_ after the vertex colours are checked
    uint32_t ambientSource = 0;
    uint32_t specularSource = 0;
    uint32_t emissiveSource = 0;
    uint32_t specularEnable = 0;
    uint32_t localViewer = 0;
    uint32_t normalizeNormals = 0;
    std::array<uint32_t, kMaxFixedLights> lightTypes{};  // 0: off
    uint32_t fogVertexMode = 0;  // D3DFOG_ when vertex fog is computed here, else 0
    uint32_t rangeFog = 0;
    uint32_t pointScale = 0;
    std::array<uint32_t, kTextureStageCount> texCoordIndex{};
    std::array<uint32_t, kTextureStageCount> transformFlags{};

    static FixedVertexKey From(const DeviceState& state, const VertexLayout& layout);
};

struct FixedStageKey {
    uint32_t colorOp = 0;
    std::array<uint32_t, 3> colorArgs{};  // arg0, arg1, arg2
    uint32_t alphaOp = 0;
    std::array<uint32_t, 3> alphaArgs{};
    uint32_t resultArg = 0;
    uint32_t hasTexture = 0;
    uint32_t projected = 0;  // component count to divide by, 0 when not projected
};

struct FixedPixelKey {
    std::array<FixedStageKey, kTextureStageCount> stages{};
    uint32_t stageCount = 0;
    uint32_t specularEnable = 0;
    uint32_t fog = 0;        // 0 off, 1 factor from the vertices, 2 + D3DFOG_ per pixel
    uint32_t fogFromW = 0;   // per-pixel fog reads eye depth rather than z
    uint32_t alphaFunc = 0;  // D3DCMP_ when the alpha test is on, else 0
    uint32_t pointSprite = 0;
    uint32_t screenDepth = 0;  // screen-space vertices: depth written as given

    // textureBound: whether each stage has a texture.
    static FixedPixelKey From(const DeviceState& state, const std::array<bool, kTextureStageCount>& textureBound,
                              bool pixelShader);
};

// GLSL 3.30 sources.
std::string FixedVertexShader(const FixedVertexKey& key);
std::string FixedFragmentShader(const FixedPixelKey& key);
// Fog and alpha test on the colour variable named, for generated and
// translated fragment programs alike.
std::string FragmentTail(const FixedPixelKey& key, const char* color);
// Declarations every vertex program and fragment program shares.
extern const char* const kVertexInterface;
extern const char* const kFragmentInterface;

}  // namespace platform::gfx
