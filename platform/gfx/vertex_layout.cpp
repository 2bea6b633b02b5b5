/*
 * Translates the two ways of describing vertex data, a flexible vertex format code and a
 * declaration token stream, into one VertexLayout of inputs with stream, offset and type. Both
 * translators advance their offsets by VertexTypeSize and return an empty optional for input they
 * do not accept. The remaining functions work out vertex counts, index sizes and strides.
 */
#include "platform/gfx/vertex_layout.h"

#include <algorithm>

#include "platform/gfx/d3d_constants.h"
#include "platform/gfx/direct3d.h"

namespace platform::gfx {

// The result points into elements, so it is valid only until that vector changes or the layout
// goes away. Returns null when no element feeds the input.
const VertexElement* VertexLayout::Find(uint32_t input) const {
    auto it = std::find_if(elements.begin(), elements.end(), [&](const VertexElement& e) { return e.input == input; });
    return it == elements.end() ? nullptr : &*it;
}

// Widens before the arithmetic, because a 32-bit primitive count times 3 can overflow. Five
// triangles need 15 vertices as a list and 7 as a strip or fan. A strip of zero primitives still
// yields its fixed 1 or 2, and an unknown type yields 0.
uint64_t VerticesOfPrimitives(uint32_t primitiveType, uint32_t primitives) {
    switch (primitiveType) {
        case D3DPT_POINTLIST: return primitives;
        case D3DPT_LINELIST: return uint64_t{primitives} * 2;
        case D3DPT_LINESTRIP: return uint64_t{primitives} + 1;
        case D3DPT_TRIANGLELIST: return uint64_t{primitives} * 3;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN: return uint64_t{primitives} + 2;
        default: return 0;
    }
}

uint32_t IndexSize(uint32_t format) { return format == D3DFMT_INDEX32 ? 4 : format == D3DFMT_INDEX16 ? 2 : 0; }

// Sizes are in bytes. The 0 for an unknown type doubles as the validity test in
// LayoutFromDeclaration.
uint32_t VertexTypeSize(uint32_t type) {
    switch (type) {
        case D3DVSDT_FLOAT1: return 4;
        case D3DVSDT_FLOAT2: return 8;
        case D3DVSDT_FLOAT3: return 12;
        case D3DVSDT_FLOAT4: return 16;
        case D3DVSDT_D3DCOLOR: return 4;
        case D3DVSDT_UBYTE4: return 4;
        case D3DVSDT_SHORT2: return 4;
        case D3DVSDT_SHORT4: return 8;
        default: return 0;
    }
}

std::optional<VertexLayout> LayoutFromFvf(uint32_t fvf) {
    // The upper 16 bits are accepted as a whole: they hold the texture coordinate size codes, two
    // bits for each of up to eight sets.
    constexpr uint32_t kKnown = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE |
                                D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK | D3DFVF_LASTBETA_UBYTE4 | 0xFFFF0000u;
    if (fvf & ~kKnown) return std::nullopt;
    const uint32_t texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (texCount > 8) return std::nullopt;
    VertexLayout layout;
    uint32_t offset = 0;
    // Appends an element on stream 0 at the running offset. The order of the add calls below is
    // thus the order of the fields in memory and must not change.
    auto add = [&](uint32_t input, uint32_t type) {
        layout.elements.push_back({input, 0, offset, type});
        offset += VertexTypeSize(type);
    };
    const uint32_t position = fvf & D3DFVF_POSITION_MASK;
    if (position == D3DFVF_XYZRHW) {
        layout.pretransformed = true;
        add(kInputPosition, D3DVSDT_FLOAT4);
    } else if (position != 0) {
        add(kInputPosition, D3DVSDT_FLOAT3);
        // The position codes with weights follow XYZRHW in steps of 2: XYZB1 is 6, and (6 - 4) / 2
        // gives 1 beta.
        uint32_t betas = position == D3DFVF_XYZ ? 0 : (position - D3DFVF_XYZRHW) / 2;  // XYZB1 .. XYZB5
        const bool indices = (fvf & D3DFVF_LASTBETA_UBYTE4) && betas > 0;
        // The last beta holds four packed indices instead of a weight, so XYZB3 with this flag
        // gives two float weights and one UBYTE4.
        if (indices) --betas;
        // Four floats are the widest type, so five betas fit only when the last one holds indices.
        if (betas > 4) return std::nullopt;
        // Relies on the FLOAT1 to FLOAT4 codes being consecutive: 3 weights select FLOAT3.
        if (betas > 0) add(kInputBlendWeight, D3DVSDT_FLOAT1 + betas - 1);
        if (indices) add(kInputBlendIndices, D3DVSDT_UBYTE4);
        layout.blendWeights = betas;
    } else if (fvf & D3DFVF_LASTBETA_UBYTE4) {
        return std::nullopt;
    }
    if (fvf & D3DFVF_NORMAL) add(kInputNormal, D3DVSDT_FLOAT3);
    if (fvf & D3DFVF_PSIZE) add(kInputPointSize, D3DVSDT_FLOAT1);
    if (fvf & D3DFVF_DIFFUSE) add(kInputDiffuse, D3DVSDT_D3DCOLOR);
    if (fvf & D3DFVF_SPECULAR) add(kInputSpecular, D3DVSDT_D3DCOLOR);
    for (uint32_t i = 0; i < texCount; ++i) {
        // Size code per set: 0 two floats, 1 three, 2 four, 3 one.
        static constexpr uint32_t kTypes[] = {D3DVSDT_FLOAT2, D3DVSDT_FLOAT3, D3DVSDT_FLOAT4, D3DVSDT_FLOAT1};
        add(kInputTexCoord0 + i, kTypes[(fvf >> (16 + 2 * i)) & 3]);
    }
    // Position, normal and one texture set with size code 0 add up to 12 + 12 + 8 = 32 bytes.
    layout.fvfStride = offset;
    return layout;
}

// Walks the tokens once and succeeds only on reaching the end token. The stride field is not set
// here; only LayoutFromFvf fills it.
std::optional<VertexLayout> LayoutFromDeclaration(std::span<const uint32_t> declaration) {
    VertexLayout layout;
    // Stays empty until a selector token is seen, so a register load or skip before that is
    // refused.
    std::optional<uint32_t> stream;
    // Each stream keeps its own offset, so a declaration may return to an earlier stream and
    // continue where it stopped.
    uint32_t offsets[kMaxStreams] = {};
    for (size_t i = 0; i < declaration.size(); ++i) {
        const uint32_t token = declaration[i];
        if (token == D3DVSD_END()) return layout;
        const uint32_t kind = token >> 29;
        switch (kind) {
            case 0: break;  // nop
            case 1: {       // stream selector
                const uint32_t s = token & 0xF;
                if ((token & 0x0FFFFFF0u) != 0 || s >= kMaxStreams) return std::nullopt;
                stream = s;
                break;
            }
            case 2: {  // register load or skip
                if (!stream) return std::nullopt;
                if (token & (1u << 28)) {
                    // The skip count is in units of four bytes: a count of 3 moves the offset by
                    // 12 without adding an element.
                    offsets[*stream] += ((token >> 16) & 0xF) * 4;
                    break;
                }
                const uint32_t type = (token >> 16) & 0xF;
                const uint32_t reg = token & 0x1F;
                // Refuses an unknown type, a register outside the inputs and a register that an
                // earlier token already loads.
                if (VertexTypeSize(type) == 0 || reg >= kInputCount || layout.Find(reg)) return std::nullopt;
                layout.elements.push_back({reg, *stream, offsets[*stream], type});
                offsets[*stream] += VertexTypeSize(type);
                break;
            }
            case 4: {  // constants loaded with the shader: skip their values
                const uint32_t count = (token >> 25) & 0xF;
                // Checks that the values are really there before jumping over them. Each constant
                // takes four tokens, so a count of 2 skips 8, and the loop's own increment then
                // steps past this token.
                if (declaration.size() - i - 1 < count * 4u) return std::nullopt;
                i += count * 4u;
                break;
            }
            default: return std::nullopt;
        }
    }
    return std::nullopt;  // no end token
}

// Returns 0 for a format that LayoutFromFvf refuses, so callers can test the size alone.
uint32_t GetFvfVertexSize(uint32_t fvf) {
    const auto layout = LayoutFromFvf(fvf);
    return layout ? layout->fvfStride : 0;
}

}  // namespace platform::gfx
