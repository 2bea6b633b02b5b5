#pragma once
// Vertex and pixel shaders of versions 1.0 and 1.1 as assembly text, parsed
// into a checked program that the devices create shaders from (the step the
// client's shader loader calls "assembling").
//
//   vs.1.1                      ; version first
//   def c10, 0.5, 1, 0, 0       ; constants
//   dp4 oPos.x, v0, c8          ; opcode[_mod] dest[.mask], src, ...
//   mad r0, -r1.xyzz, c[a0.x + 48], r2_bx2
//
// "dcl_<usage> vN" lines of vertex shaders are accepted and skipped: the
// stream declaration the shader is created with binds the inputs.
// Comments run from ";" or "//" to the end of the line, or between "/*" and
// "*/". A text that breaks a rule of its version fails with the line number.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/d3d_constants.h"

namespace platform::gfx {

enum class ShaderType : uint8_t { kVertex, kPixel };

enum class RegisterType : uint8_t {
    kTemp,         // r
    kInput,        // v: vertex inputs, or the pixel shader's two colours
    kConst,        // c
    kAddress,      // a0
    kTexture,      // t: pixel shader texture registers
    kPosition,     // oPos
    kFog,          // oFog
    kPointSize,    // oPts
    kColorOut,     // oD0, oD1
    kTexCoordOut,  // oT0-oT7
};

enum class Opcode : uint8_t {
    kNop, kMov, kAdd, kSub, kMad, kMul, kRcp, kRsq, kDp3, kDp4, kMin, kMax, kSlt, kSge, kExp, kLog, kLit, kDst,
    kLrp, kFrc, kExpp, kLogp, kM4x4, kM4x3, kM3x4, kM3x3, kM3x2, kCnd, kDef,
    kTexCoord, kTexKill, kTex, kTexBem, kTexBemL, kTexReg2Ar, kTexReg2Gb, kTexM3x2Pad, kTexM3x2Tex,
    kTexM3x3Pad, kTexM3x3Tex, kTexM3x3Spec, kTexM3x3VSpec,
};

enum class SourceModifier : uint8_t {
    kNone,
    kNegate,             // -r
    kBias,               // r_bias: r - 0.5
    kBiasNegate,         // -r_bias
    kSignedScale,        // r_bx2: 2r - 1
    kSignedScaleNegate,  // -r_bx2
    kComplement,         // 1-r
};

struct SourceOperand {
    RegisterType type = RegisterType::kTemp;
    uint32_t index = 0;
    bool relative = false;  // c[a0.x + index]
    std::array<uint8_t, 4> swizzle{0, 1, 2, 3};
    SourceModifier modifier = SourceModifier::kNone;
};

struct DestOperand {
    RegisterType type = RegisterType::kTemp;
    uint32_t index = 0;
    uint8_t writeMask = 0xF;  // bit 0 x (red) to bit 3 w (alpha)
};

struct Instruction {
    Opcode opcode = Opcode::kNop;
    bool hasDest = false;
    DestOperand dest;
    std::array<SourceOperand, 3> sources{};
    uint8_t sourceCount = 0;
    bool saturate = false;  // _sat
    int8_t shift = 0;       // _x2 1, _x4 2, _d2 -1
    bool coissue = false;   // "+" before the opcode
    std::array<float, 4> values{};  // def
    uint32_t line = 0;
};

struct ShaderProgram {
    ShaderType type = ShaderType::kVertex;
    uint32_t version = 0;  // as the capabilities report it
    std::vector<Instruction> instructions;
};

// Parses the text; on failure the error names the line and the fault.
HResult AssembleShader(std::string_view text, ShaderProgram* program, std::string* error = nullptr);

}  // namespace platform::gfx
