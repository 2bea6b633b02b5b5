// Shader assembly text fed arbitrary bytes: parsing must fail cleanly or give
// a program whose every operand stays inside its register file, which the
// GLSL translator then turns into a source (fog and alpha test of the pixel
// shader's tail picked from the input's length).
// fuzz-deps: platform_gfx
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/gfx/gl_shader_translator.h"
#include "platform/gfx/shader_assembly.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform::gfx;
    ShaderProgram program;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (Failed(AssembleShader(text, &program, &error))) {
        if (error.empty()) std::abort();
        return 0;
    }
    const uint32_t constants = program.type == ShaderType::kVertex ? kVertexShaderConstantCount
                                                                   : kPixelShaderConstantCount;
    for (const Instruction& ins : program.instructions) {
        if (ins.sourceCount > 3) std::abort();
        for (uint8_t i = 0; i < ins.sourceCount; ++i) {
            const SourceOperand& s = ins.sources[i];
            if (s.type == RegisterType::kConst && s.index >= constants) std::abort();
            for (uint8_t c : s.swizzle) {
                if (c > 3) std::abort();
            }
        }
    }
    std::string glsl;
    if (program.type == ShaderType::kVertex) {
        glsl = TranslateVertexShader(program);
    } else {
        FixedPixelKey tail;
        tail.fog = static_cast<uint32_t>(size % 6);
        tail.alphaFunc = static_cast<uint32_t>(size / 6 % 9);
        glsl = TranslatePixelShader(program, tail);
    }
    if (glsl.empty() || glsl.find('\0') != std::string::npos) std::abort();
    return 0;
}
