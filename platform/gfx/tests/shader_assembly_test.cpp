/*
 * Feeds shader source text to AssembleShader and checks the program or the error that comes out.
 * Accepted programs are examined instruction by instruction, down to write masks, swizzles and
 * modifiers. Two further tests probe the limits from both sides: programs exactly at a limit must
 * assemble, and a table of faulty ones must fail with a message that points at the cause and leave
 * the output untouched.
 */
#include <gtest/gtest.h>

#include "platform/gfx/shader_assembly.h"

namespace {

using namespace platform::gfx;

// Assembles text that is expected to be valid. On failure it reports the assembler's message with
// the source, and the caller still receives a program, so the ASSERT on the instruction count
// guards the indexing that follows.
ShaderProgram Assemble(const std::string& text) {
    ShaderProgram program;
    std::string error;
    EXPECT_EQ(AssembleShader(text, &program, &error), D3D_OK) << error << "\n" << text;
    return program;
}

TEST(ShaderAssembly, VertexOperandsModifiersAndComments) {
    const ShaderProgram p = Assemble(
        "  vs.1.1 // header\n"
        "/* a block\n comment */ dp4 oPos.x, v0, c[ a0.x + 8 ]\n"
        "mad r1.xw, -r0.yzzw, r2.x, c[a0.x]  ; trailing\n"
        "def c95, -1.5, 2, 0.25f, 1e-3\n"
        "dcl_texcoord0 v15\n"
        "mov oT7.xy, v15\n");
    ASSERT_EQ(p.type, ShaderType::kVertex);
    EXPECT_EQ(p.version, VertexShaderVersion(1, 1));
    // dp4, mad, def and mov make 4: the version line and the dcl line add no instruction.
    ASSERT_EQ(p.instructions.size(), 4u);
    const Instruction& dp4 = p.instructions[0];
    EXPECT_EQ(dp4.opcode, Opcode::kDp4);
    EXPECT_EQ(dp4.line, 3u);
    EXPECT_EQ(dp4.dest.type, RegisterType::kPosition);
    EXPECT_EQ(dp4.dest.writeMask, 0x1);
    EXPECT_TRUE(dp4.sources[1].relative);
    // For a relative operand the index holds the constant offset, 8 here; c[a0.x] without an
    // offset gives 0 further down.
    EXPECT_EQ(dp4.sources[1].index, 8u);
    const Instruction& mad = p.instructions[1];
    // Mask bits are x 1, y 2, z 4 and w 8, so xw is 1 + 8 = 9.
    EXPECT_EQ(mad.dest.writeMask, 0x9);
    EXPECT_EQ(mad.sources[0].modifier, SourceModifier::kNegate);
    // Swizzle entries number the components from x as 0 to w as 3, so yzzw reads 1, 2, 2, 3.
    EXPECT_EQ(mad.sources[0].swizzle, (std::array<uint8_t, 4>{1, 2, 2, 3}));
    EXPECT_EQ(mad.sources[1].swizzle, (std::array<uint8_t, 4>{0, 0, 0, 0})) << "a short swizzle repeats its last";
    EXPECT_TRUE(mad.sources[2].relative);
    EXPECT_EQ(mad.sources[2].index, 0u);
    EXPECT_EQ(p.instructions[2].values, (std::array<float, 4>{-1.5f, 2.0f, 0.25f, 0.001f}));
    EXPECT_EQ(p.instructions[3].dest.type, RegisterType::kTexCoordOut);
    EXPECT_EQ(p.instructions[3].dest.index, 7u);
}

TEST(ShaderAssembly, PixelModifiersAndCoIssue) {
    const ShaderProgram p = Assemble(
        "ps.1.1\n"
        "tex t0\n"
        "texbem t1, t0\n"
        "mul_x2_sat r0.rgb, t0_bx2, -v0_bias\n"
        "+lrp_d2 r0.a, 1-t1.a, r1.b, c7\n");
    // A co-issued instruction is an entry of its own, marked by a flag, so tex, texbem, mul and
    // lrp count as 4.
    ASSERT_EQ(p.instructions.size(), 4u);
    const Instruction& mul = p.instructions[2];
    // The shift is a power of two: _x2 gives 1, and _d2 on the lrp below gives -1.
    EXPECT_EQ(mul.shift, 1);
    EXPECT_TRUE(mul.saturate);
    EXPECT_EQ(mul.dest.writeMask, 0x7);
    EXPECT_EQ(mul.sources[0].modifier, SourceModifier::kSignedScale);
    // A leading minus and the _bias suffix combine into a single modifier value.
    EXPECT_EQ(mul.sources[1].modifier, SourceModifier::kBiasNegate);
    const Instruction& lrp = p.instructions[3];
    EXPECT_TRUE(lrp.coissue);
    EXPECT_EQ(lrp.shift, -1);
    EXPECT_EQ(lrp.sources[0].modifier, SourceModifier::kComplement);
    // A single component is repeated across all four, so .a becomes 3, 3, 3, 3 and .b becomes 2,
    // 2, 2, 2.
    EXPECT_EQ(lrp.sources[0].swizzle, (std::array<uint8_t, 4>{3, 3, 3, 3}));
    EXPECT_EQ(lrp.sources[1].swizzle, (std::array<uint8_t, 4>{2, 2, 2, 2}));
}

TEST(ShaderAssembly, ProgramsAtTheValidatorsLimitsAssemble) {
    ShaderProgram p;
    std::string error;
    // One constant read twice; eight arithmetic instructions, one with a co-issued partner.
    EXPECT_EQ(AssembleShader("vs.1.1\nmad r0, v0, c1, c1\nmul r1, c[a0.x + 4], v1\n", &p, &error), D3D_OK) << error;
    // Four texture instructions and eight arithmetic ones fill both limits. The eighth arithmetic
    // one is the mov to r0.rgb, and its partner marked with + does not count as a ninth.
    EXPECT_EQ(AssembleShader("ps.1.1\ntex t0\ntex t1\ntex t2\ntex t3\nmov r0, t0\nmov r0, t0\nmov r0, t0\n"
                             "mov r0, t0\nmov r0, t0\nmov r0, t0\nmov r0, t0\nmov r0.rgb, t1\n+mov r0.a, t2\n",
                             &p, &error),
              D3D_OK)
        << error;
}

TEST(ShaderAssembly, InvalidTextFailsWithTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "no version"},
        {"mov r0, v0\n", "line 1"},
        {"vs.2.0\n", "line 1"},
        {"vs.1.1\nfoo r0, v0\n", "line 2: unknown instruction"},
        {"vs.1.1\nmov r0\n", "takes 2 operands"},
        {"vs.1.1\nmov r0, v0, v1\n", "takes 2 operands"},
        {"vs.1.1\nmov r12, v0\n", "out of range"},
        {"vs.1.1\nmov r0, c96\n", "out of range"},
        {"vs.1.1\nmov r0, c[a0.x + 96]\n", "out of range"},
        {"vs.1.1\nmov r0.yx, v0\n", "write mask"},
        {"vs.1.1\nmov r0, v0.xq\n", "swizzle"},
        {"vs.1.1\nmov v0, r0\n", "destination"},
        {"vs.1.1\nmov r0, oPos\n", "source"},
        {"vs.1.1\nmov a0, r0\n", "a0"},
        {"vs.1.1\nmov_sat r0, v0\n", "modifier"},
        {"vs.1.1\nmov r0, r1_bx2\n", "modifier"},
        {"vs.1.1\ntex t0\n", "not an instruction"},
        {"vs.1.1\nmov r0, v0,\n", "empty operand"},
        {"ps.1.1\nmov r2, v0\n", "out of range"},
        {"ps.1.1\nmov r0, c[a0.x]\n", "relative"},
        {"ps.1.1\nmov r0, t0.xy\n", "swizzle"},
        {"ps.1.1\nmov r0.xy, t0\n", "write mask"},
        {"ps.1.1\nm4x4 r0, t0, c0\n", "not an instruction"},
        {"ps.1.1\ntex r0\n", "t registers"},
        {"ps.1.1\nmul_x3 r0, t0, v0\n", "modifier"},
        {"ps.1.1\n+mov r0, t0\n", "co-issued"},
        {"ps.1.1\ndef c0, 1, 2, 3\n", "def"},
        {"ps.1.1\ndef c0, 1, 2, 3, x\n", "bad number"},
        {"ps.1.1\ndcl_position v0\n", "vertex shaders"},
        {"vs.1.1\ndcl_position r0\n", "v register"},
        {"vs.1.1\nmad r0, v0, c1, c2\n", "two constant registers"},
        {"vs.1.1\nadd r0, c[a0.x + 1], c1\n", "two constant registers"},
        {"ps.1.1\nmov r0, v0\ntex t0\n", "line 3: a texture instruction after an arithmetic one"},
        {"ps.1.1\ntex t0\ntex t1\ntex t2\ntex t3\ntexkill t0\n", "more than 4 texture"},
        {"ps.1.1\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\n"
         "mov r0, v0\nmov r0, v0\n",
         "line 10: more than 8 arithmetic"},
    };
    for (const Case& c : cases) {
        ShaderProgram program;
        // An arbitrary marker that no row's text would produce, used to show that the output is
        // written only on success.
        program.version = 77;
        std::string error;
        EXPECT_EQ(AssembleShader(c.text, &program, &error), D3DERR_INVALIDCALL) << c.text;
        // The source is printed with the message because many rows share the same fragment.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(program.version, 77u) << "a failed parse leaves the program alone";
    }
}

}  // namespace
