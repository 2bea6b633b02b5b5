/*
 * Checks the parsers that turn vertex declaration texts into Direct3D values: stream declarations
 * into token words, FVF texts into one flag word, and single register operands into a register and
 * a count. The first two are driven by tables that mix accepted and refused texts. Their outputs
 * start with a marker value, so a refusal that still wrote something would be noticed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine3d/vertex_declaration_text.h"
#include "platform/gfx/d3d_constants.h"

namespace vertex_declaration_text_tests {

using namespace platform::gfx;

TEST(VertexDeclarationText, StreamDeclarationsBecomeTheirWords) {
    struct Case {
        std::string text;
        std::vector<uint32_t> words;  // empty: refused
    };
    // For a float the bracketed count picks the type, so [3] becomes D3DVSDT_FLOAT3; for a color
    // it changes nothing, and v5 and v5[2] give the same words. A trailing comma is accepted, but
    // an empty piece in the middle is not.
    const std::vector<Case> cases = {
        {"strm 0, float v0[3], float v3[3], float v6[2]",
         {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(3, D3DVSDT_FLOAT3),
          D3DVSD_REG(6, D3DVSDT_FLOAT2), D3DVSD_END()}},
        {"strm 0, color v5", {D3DVSD_STREAM(0), D3DVSD_REG(5, D3DVSDT_D3DCOLOR), D3DVSD_END()}},
        {"strm 0, color v5[2]", {D3DVSD_STREAM(0), D3DVSD_REG(5, D3DVSDT_D3DCOLOR), D3DVSD_END()}},
        {" \tstrm 1, ubyte4 v2, float v12[4],", {D3DVSD_STREAM(1), D3DVSD_REG(2, D3DVSDT_UBYTE4),
                                                  D3DVSD_REG(12, D3DVSDT_FLOAT4), D3DVSD_END()}},
        {"strm 0, float v0", {}},       // a float token shorter than 11 bytes
        {"strm 0, float v0[5]", {}},    // count over 4
        {"strm 0, float v0[0]", {}},
        {"strm 0", {}},                 // one token
        {"strm 0,, color v5", {}},      // an empty piece before the last
        {"strm 0, colour v5", {}},      // unknown keyword
        {"strm 0, float  v0[3] x", {}}, // three parts
        {"strm 0, float v1234[3]", {}}, // register of four digits
        {"strm 0, float v0[3", {}},     // no closing bracket
        {"fvf xyz", {}},
    };
    for (const Case& c : cases) {
        // The 7 must survive a refused text and must be replaced, not added to, by an accepted
        // one.
        std::vector<uint32_t> words = {7};
        const bool parsed = ParseStreamDeclaration(c.text, &words);
        EXPECT_EQ(parsed, !c.words.empty()) << c.text;
        EXPECT_EQ(words, parsed ? c.words : std::vector<uint32_t>{7}) << c.text;
    }
    // Texts stay under 128 bytes, which limits the tokens before the count of 20 does.
    std::string many = "strm 0";
    for (int i = 0; i < 13; ++i) many += ",color v1";
    std::vector<uint32_t> words;
    ASSERT_TRUE(ParseStreamDeclaration(many, &words));
    // The text is 6 + 13 * 9 = 123 bytes, just under the limit. Its 14 tokens give one stream
    // word, 13 register words and the end word.
    EXPECT_EQ(words.size(), 15u);
    for (int i = 13; i < 20; ++i) many += ",color v1";
    EXPECT_FALSE(ParseStreamDeclaration(many, &words));  // 21 tokens
    EXPECT_FALSE(ParseStreamDeclaration("strm 0, float v0[3]" + std::string(120, ' '), &words));  // 128 bytes
}

TEST(VertexDeclarationText, FvfTextsOrTheirFlags) {
    struct Case {
        std::string text;
        bool parsed;
        uint32_t fvf;
    };
    // The flags are combined bit by bit: xyz 0x2, normal 0x10 and tex1 0x100 make 0x112, and xyzb4
    // 0xC, ubyte4 0x1000 and tex2 0x200 make 0x120C.
    const Case cases[] = {
        {"fvf xyz|normal|tex1", true, 0x112},
        {"fvf xyzrhw|diffuse", true, 0x44},
        {"fvf xyzb4|ubyte4|tex2", true, 0x120C},
        {"  fvf xyz||tex1  ", true, 0x102},  // an empty piece names nothing
        {"fvf XYZ", false, 0},               // case matters
        {"fvf xyz | normal", false, 0},      // three space-separated parts
        {"fvf |", false, 0},
        {"fvf xyz|bogus", false, 0},
        {"fv xyz", false, 0},
        {"strm 0, color v5", false, 0},
    };
    for (const Case& c : cases) {
        uint32_t fvf = 99;
        EXPECT_EQ(ParseFvfText(c.text, &fvf), c.parsed) << c.text;
        EXPECT_EQ(fvf, c.parsed ? c.fvf : 99u) << c.text;
    }
    uint32_t value = 0;
    // The token also contains xyz, which would give 0x2 if it were tried before xyzrhw.
    ASSERT_TRUE(LookupFvfFlag("axyzrhwb", &value));
    EXPECT_EQ(value, 0x4u);  // found inside the token, the longer name first
}

TEST(VertexDeclarationText, RegisterOperands) {
    // Neither output starts at a valid result, so the default count of 1 and the register 0 for
    // missing digits must come from the parser.
    int32_t reg = -1, count = -1;
    ASSERT_TRUE(ParseRegisterOperand("v7", &reg, &count));
    EXPECT_EQ(reg, 7);
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(ParseRegisterOperand(" v12[3] ", &reg, &count));
    EXPECT_EQ(reg, 12);
    EXPECT_EQ(count, 3);
    ASSERT_TRUE(ParseRegisterOperand("v[12]", &reg, &count));  // no digits read as 0
    EXPECT_EQ(reg, 0);
    EXPECT_EQ(count, 12);
    EXPECT_FALSE(ParseRegisterOperand("v[2]", &reg, &count));  // a bracketed operand of under 5 bytes
    EXPECT_FALSE(ParseRegisterOperand("r1", &reg, &count));
    EXPECT_FALSE(ParseRegisterOperand("v", &reg, &count));
    // Both brackets are present but in the wrong order.
    EXPECT_FALSE(ParseRegisterOperand("v1]2[", &reg, &count));
    EXPECT_FALSE(ParseRegisterOperand("v1[22222]", &reg, &count));
    EXPECT_FALSE(ParseRegisterOperand(std::string(40, 'v'), &reg, &count));
}

}  // namespace vertex_declaration_text_tests
