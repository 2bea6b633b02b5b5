#pragma once
// Where each vertex input sits in the bound streams, read from an FVF code
// or from the tokens of a vertex shader declaration. Inputs are numbered as
// declaration registers: 0 position, 1 blend weights, 2 blend indices,
// 3 normal, 4 point size, 5 diffuse, 6 specular, 7-14 texture sets 0-7.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::gfx {

constexpr uint32_t kInputPosition = 0;
constexpr uint32_t kInputBlendWeight = 1;
constexpr uint32_t kInputBlendIndices = 2;
constexpr uint32_t kInputNormal = 3;
constexpr uint32_t kInputPointSize = 4;
constexpr uint32_t kInputDiffuse = 5;
constexpr uint32_t kInputSpecular = 6;
constexpr uint32_t kInputTexCoord0 = 7;
constexpr uint32_t kInputCount = 16;

struct VertexElement {
    uint32_t input = 0;   // register
    uint32_t stream = 0;
    uint32_t offset = 0;  // bytes into the stream's vertex
    uint32_t type = 0;    // D3DVSDT_
};

struct VertexLayout {
    std::vector<VertexElement> elements;
    bool pretransformed = false;  // positions in screen space with 1/w (XYZRHW)
    uint32_t blendWeights = 0;    // weight count an FVF carries
    uint32_t fvfStride = 0;       // stream 0 vertex size of an FVF layout

    const VertexElement* Find(uint32_t input) const;
};

// Vertices a draw of that many primitives reads (0 for an unknown type).
uint64_t VerticesOfPrimitives(uint32_t primitiveType, uint32_t primitives);
// Bytes of one index of D3DFMT_INDEX16 or D3DFMT_INDEX32, else 0.
uint32_t IndexSize(uint32_t format);

// Bytes of one element of a D3DVSDT_ type, 0 for an unknown type.
uint32_t VertexTypeSize(uint32_t type);
std::optional<VertexLayout> LayoutFromFvf(uint32_t fvf);
// Reads the declaration up to its end token; nothing for a malformed one.
std::optional<VertexLayout> LayoutFromDeclaration(std::span<const uint32_t> declaration);

}  // namespace platform::gfx
