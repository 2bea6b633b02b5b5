// Lens flare tables: rows, columns, blend words and the glare's fade.
#include <gtest/gtest.h>

#include <string>

#include "effect/lens_flare.h"
#include "effect/tests/byte_view.h"
#include "platform/gfx/d3d_constants.h"

namespace {

using effect_test::Bytes;

// Follows a lens flare from its text table to the quads to be drawn. The parser turns the header
// row into the sun and its glare and each later row into an element; the plan then picks the quads
// of one of two passes from the sun's place, its visibility and a source of random numbers, and
// the blend helpers give the device states. All results are plain values, so no device is needed.
// The parser is lenient: missing or unreadable columns get defaults, while a table of blank lines
// is refused.
TEST(LensFlareTest, TheHeaderRowAndOneElementARow) {
    LensFlareTable table;
    // Spaces and a tab surround some header columns and must be trimmed, and the blank line after
    // the header must not become an element.
    ASSERT_TRUE(ParseLensFlareTable(Bytes("sun.bmp, 200 ,255,240,\t200,1,-100,200,-300\r\n\r\n"
                                          "0.2,64,0.8,255,128,0,32,2,add,f1.bmp\n0.7,32,0.5,1,2,3,16,1,ADD,f2.bmp\n"),
                                    &table));
    EXPECT_EQ(table.sunTexture, "sun.bmp");
    EXPECT_EQ(table.alpha, 200);
    EXPECT_EQ(table.b, 200);
    EXPECT_EQ(table.zoom, 1);
    EXPECT_FLOAT_EQ(table.sun.z, -300.0f);
    ASSERT_EQ(table.elements.size(), 2u);
    EXPECT_FLOAT_EQ(table.elements[0].position, 0.2f);
    EXPECT_EQ(table.elements[0].g, 128);
    EXPECT_EQ(table.elements[0].pass, 2);
    EXPECT_EQ(table.elements[0].blend, 1);
    EXPECT_EQ(table.elements[1].blend, 3);  // "ADD" is another word
    EXPECT_EQ(table.elements[1].textureName, "f2.bmp");
    LensFlareTable headerOnly;
    ASSERT_TRUE(ParseLensFlareTable(Bytes("sun.bmp,1,2,3,4,0\n"), &headerOnly));
    EXPECT_TRUE(headerOnly.elements.empty());
    EXPECT_FLOAT_EQ(headerOnly.sun.x, -20000.0f);  // the default sun
    EXPECT_FALSE(ParseLensFlareTable(Bytes(" \r\n"), &headerOnly));
}

TEST(LensFlareTest, DamagedTablesReadWhatTheirRowsHold) {
    struct Case {
        const char* what;
        std::string text;
        size_t elements;
        int32_t alpha;
    };
    const std::string longName(100000, 'n');
    // The last number is the alpha from the header's second column, 0 where that column is absent
    // or no number. A row of empty columns still counts as an element, unlike a blank line. The
    // case with odd bytes gives its length of 9, because its leading zero byte would otherwise end
    // the string at once.
    const Case cases[] = {
        {"a header without columns", "sun.bmp\n", 0, 0},
        {"a short element row", "sun.bmp,7,2\n0.5\n", 1, 7},
        {"words where numbers go", "sun.bmp,abc,1e40,-5\nx,y,z\n", 1, 0},
        {"bytes of no code page", std::string("\0\xff,9\n\xfe,\x01\n", 9), 1, 9},
        {"empty columns only", ",,,,,,,,,,,,\n,,,\n", 1, 0},
        {"a lone carriage return between rows", "sun.bmp,3\r0.1,2\r\r", 1, 3},
        {"a very long name", longName + ",4\n", 0, 4},
    };
    for (const Case& c : cases) {
        LensFlareTable table;
        ASSERT_TRUE(ParseLensFlareTable(Bytes(c.text), &table)) << c.what;
        EXPECT_EQ(table.elements.size(), c.elements) << c.what;
        EXPECT_EQ(table.alpha, c.alpha) << c.what;
        // Parsing stores texture names only; the pointers stay null until something binds them.
        for (const LensFlareElement& e : table.elements) EXPECT_EQ(e.texture, nullptr) << c.what;
    }
    LensFlareTable table;
    ASSERT_TRUE(ParseLensFlareTable(Bytes("sun.bmp,1,2\n0.5\n"), &table));
    EXPECT_FLOAT_EQ(table.elements[0].position, 0.5f);
    EXPECT_EQ(table.elements[0].blend, 3) << "no word: blend 3";
    EXPECT_EQ(table.elements[0].textureName, "");
    EXPECT_FLOAT_EQ(table.sun.y, 20000.0f) << "a header without a sun keeps the default one";
}

TEST(LensFlareTest, BlendWordsAndTheGlareFade) {
    EXPECT_EQ(LensFlareBlendWord("add"), 1);
    EXPECT_EQ(LensFlareBlendWord("sub"), 2);
    EXPECT_EQ(LensFlareBlendWord("mul"), 3);
    // A word that is not known ends up as blend 3, the same as "mul".
    EXPECT_EQ(LensFlareBlendWord("screen"), 3);
    EXPECT_FLOAT_EQ(LensFlareFade(0.0f, 768.0f), 1.0f);     // the sun at the centre
    // 1280 is the diagonal of 1024 x 768. It is larger than the second argument, and the fade
    // stops at 0 there and does not turn negative.
    EXPECT_FLOAT_EQ(LensFlareFade(1280.0f, 768.0f), 0.0f);  // at a corner of 1024 x 768: clamped
}

// A table of three elements: one for each pass and one for both.
LensFlareTable ThreeElementFlare() {
    LensFlareTable table;
    table.alpha = 200, table.r = 1, table.g = 2, table.b = 3;
    // Pass 2 stands for both passes. Only the third element has an alpha range, so its random
    // share can be told from the full alpha of the others.
    auto element = [](int32_t pass, int32_t blend, int32_t alphaRange) {
        LensFlareElement e;
        e.position = 0.5f, e.size = 64.0f, e.alphaFactor = 1.0f;
        e.r = 0x10, e.g = 0x20, e.b = 0x30;
        e.pass = pass, e.blend = blend, e.alphaRange = alphaRange;
        return e;
    };
    table.elements.push_back(element(0, 1, 0));
    table.elements.push_back(element(1, 2, 0));
    table.elements.push_back(element(2, 3, 50));
    return table;
}

// The plain case the plan tests start from: the sun in the middle of a 1024 x 768 screen, faced by
// the camera, with the visibility left at its default. A test then changes the one field it is
// about.
LensFlareView SunAtTheCentre() {
    LensFlareView view;
    view.width = 1024, view.height = 768;
    view.sunX = 512, view.sunY = 384;
    view.facing = 0.5f;
    return view;
}

TEST(LensFlarePlanTest, EachPassDrawsItsOwnElementsAndOnlyPassZeroTheGlare) {
    const LensFlareTable table = ThreeElementFlare();
    LensFlarePlanInputs inputs;
    inputs.hasSunTexture = true;
    // Three quads: the glare, the element of pass 0 and the one that belongs to both passes.
    const auto first = PlanLensFlare(table, SunAtTheCentre(), 0, inputs);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].element, nullptr) << "the glare comes first";
    // 0xC8 is the table's alpha of 200 times a fade of 1, followed by its red 1, green 2 and blue
    // 3.
    EXPECT_EQ(first[0].colour, 0xC8010203u) << "full fade at the centre: the table's alpha";
    EXPECT_FLOAT_EQ(first[0].width, 1024.0f);
    // The plan points into the table and holds no copy of the element, so the table has to outlive
    // the quads.
    EXPECT_EQ(first[1].element, &table.elements[0]);
    EXPECT_EQ(first[2].element, &table.elements[2]);
    const auto second = PlanLensFlare(table, SunAtTheCentre(), 1, inputs);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].element, &table.elements[1]);
    EXPECT_EQ(second[1].element, &table.elements[2]);
    EXPECT_FLOAT_EQ(second[0].width, 64.0f) << "pass 1 keeps the element's size";
    // Behind the ground: nothing in pass 0, the elements of pass 1 still.
    LensFlareView hidden = SunAtTheCentre();
    hidden.visibility = -1;
    EXPECT_TRUE(PlanLensFlare(table, hidden, 0, inputs).empty());
    EXPECT_EQ(PlanLensFlare(table, hidden, 1, inputs).size(), 2u);
    // Behind an object: the glare without the elements.
    hidden.visibility = -2;
    const auto blocked = PlanLensFlare(table, hidden, 0, inputs);
    ASSERT_EQ(blocked.size(), 1u);
    EXPECT_EQ(blocked[0].element, nullptr);
    // Facing away, no pass draws.
    LensFlareView away = SunAtTheCentre();
    away.facing = -0.1f;
    EXPECT_TRUE(PlanLensFlare(table, away, 0, inputs).empty());
    EXPECT_TRUE(PlanLensFlare(table, away, 1, inputs).empty());
}

TEST(LensFlarePlanTest, TheAlphaRangeTakesARandomShareOffTheElementsAlpha) {
    const LensFlareTable table = ThreeElementFlare();  // element 2: range 50
    struct Case {
        int32_t random;
        uint32_t alpha;
    };
    // The share taken off is the random number modulo the range: 49 gives 255 - 49 = 206, 50 wraps
    // to 0 and leaves 255, and 1234 % 50 = 34 gives 221. The result thus stays between 206 and
    // 255.
    for (const Case c : {Case{0, 255}, Case{49, 206}, Case{50, 255}, Case{99, 206}, Case{1234, 221}}) {
        int32_t draws = 0;
        LensFlarePlanInputs inputs;
        inputs.random = [&] { return ++draws, c.random; };
        // Pass 1 has no glare, so quad 0 is the element without a range and quad 1 the one with
        // it.
        const auto quads = PlanLensFlare(table, SunAtTheCentre(), 1, inputs);
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_EQ(quads[0].colour >> 24, 255u) << "no range: full alpha";
        EXPECT_EQ(quads[1].colour >> 24, c.alpha) << "random " << c.random;
        EXPECT_EQ(quads[1].colour & 0xFFFFFFu, 0x102030u);
        EXPECT_EQ(draws, 1) << "only an element with a range draws a random number";
    }
    // An element that cannot be drawn is skipped without a draw.
    int32_t draws = 0;
    LensFlarePlanInputs none;
    none.random = [&] { return ++draws, 0; };
    // The test for drawing comes before the random number, so a skipped element does not shift the
    // sequence for those after it.
    none.drawable = [](const LensFlareElement&) { return false; };
    EXPECT_TRUE(PlanLensFlare(table, SunAtTheCentre(), 1, none).empty());
    EXPECT_EQ(draws, 0);
}

TEST(LensFlarePlanTest, EachBlendWordHasItsDeviceStates) {
    namespace gfx = platform::gfx;
    struct Case {
        int32_t blend;
        uint32_t dest, op, arg1, arg2;
    };
    // Blend 2 has its two arguments the other way round because a subtraction depends on their
    // order: it takes the texture from the diffuse colour. Blend 1 differs from 3 only in the
    // destination factor of one, which adds to what is already there.
    for (const Case c : {Case{1, gfx::D3DBLEND_ONE, gfx::D3DTOP_MODULATE, gfx::D3DTA_TEXTURE, gfx::D3DTA_DIFFUSE},
                         Case{2, gfx::D3DBLEND_INVSRCALPHA, gfx::D3DTOP_SUBTRACT, gfx::D3DTA_DIFFUSE, gfx::D3DTA_TEXTURE},
                         Case{3, gfx::D3DBLEND_INVSRCALPHA, gfx::D3DTOP_MODULATE, gfx::D3DTA_TEXTURE, gfx::D3DTA_DIFFUSE}}) {
        LensFlareBlendStates states;
        ASSERT_TRUE(GetLensFlareBlendStates(c.blend, &states)) << c.blend;
        EXPECT_EQ(states.srcBlend, static_cast<uint32_t>(gfx::D3DBLEND_SRCALPHA)) << c.blend;
        EXPECT_EQ(states.destBlend, c.dest) << c.blend;
        EXPECT_EQ(states.colourOp, c.op) << c.blend;
        EXPECT_EQ(states.colourArg1, c.arg1) << c.blend;
        EXPECT_EQ(states.colourArg2, c.arg2) << c.blend;
    }
    LensFlareBlendStates unknown;
    // 0 and 4 lie just outside the known range of 1 to 3 and are refused through the return value.
    EXPECT_FALSE(GetLensFlareBlendStates(0, &unknown));
    EXPECT_FALSE(GetLensFlareBlendStates(4, &unknown));
}

}  // namespace
