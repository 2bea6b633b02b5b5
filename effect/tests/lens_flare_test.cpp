// Lens flare tables: rows, columns, blend words and the glare's fade.
#include <gtest/gtest.h>

#include <string>

#include "effect/lens_flare.h"
#include "effect/tests/byte_view.h"

namespace {

using effect_test::Bytes;

TEST(LensFlareTest, TheHeaderRowAndOneElementARow) {
    LensFlareTable table;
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
    EXPECT_EQ(LensFlareBlendWord("screen"), 3);
    EXPECT_FLOAT_EQ(LensFlareFade(0.0f, 768.0f), 1.0f);     // the sun at the centre
    EXPECT_FLOAT_EQ(LensFlareFade(1280.0f, 768.0f), 0.0f);  // at a corner of 1024 x 768: clamped
}

}  // namespace
