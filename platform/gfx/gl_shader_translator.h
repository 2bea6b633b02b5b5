#pragma once
// Vertex and pixel shader programs of versions 1.0 and 1.1 turned into GLSL
// that speaks the fixed-function programs' interface (gl_fixed_function.h):
// vertex inputs v0-v15 at attribute locations 0-15, constants in uVsConst
// (96 registers) and uPsConst (8), textures in uTex[0-3] with their bump
// matrices in uBumpMatrix, the colour in r0 through fog and alpha test.
#include <string>

#include "platform/gfx/gl_fixed_function.h"
#include "platform/gfx/shader_assembly.h"

namespace platform::gfx {

std::string TranslateVertexShader(const ShaderProgram& program);
// tail: fog and alpha test applied to the final colour.
std::string TranslatePixelShader(const ShaderProgram& program, const FixedPixelKey& tail);

}  // namespace platform::gfx
