/*
 * Turns description text into values through the helpers under test: archive numbers into model
 * categories, C-style numbers, four-part floats and delimited paths. The edge cases are listed as
 * pairs of input and expected result, and the loops print the input when a check fails, so a new
 * case is one more row.
 */
#include "data/desc_values.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Category 0 is a real result (archive 21), so "no model category" has to be -1.
TEST(DescValues, ArchivesMapToModelCategories) {
    const std::pair<int32_t, int32_t> cases[] = {{29, 3}, {78, 3}, {90, 4}, {112, 8}, {117, 7}, {21, 0},
                                                 {30, -1}, {102, -1}, {122, -1}, {0, -1}, {-1, -1}, {1000, -1}};
    for (const auto& [archive, category] : cases) EXPECT_EQ(ModelCategoryOfArchive(archive), category) << archive;
}

TEST(DescValues, NumbersFollowTheCRuntime) {
    for (const char* yes : {"1", "-1", "2abc"}) EXPECT_TRUE(DescValueToBool(yes)) << yes;
    for (const char* no : {"0", "", "true"}) EXPECT_FALSE(DescValueToBool(no)) << no;
    EXPECT_EQ(DescValueToInt("70000"), 70000);
    // The cast keeps the low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(static_cast<uint16_t>(DescValueToInt("70000")), 4464);
    EXPECT_DOUBLE_EQ(DescValueToFloat(" 2.5x"), 2.5);
}

TEST(DescValues, FourFloatsWrapAroundTheirComponents) {
    struct Case {
        const char* text;
        float v[4];
    };
    // The results fit dropping the first and last characters whatever they are, then splitting at
    // commas. "1,2,3,4" becomes ",2,3," and gives 0, 2, 3, 0. With fewer than four parts they
    // repeat from the start, so "(1,2)" gives 1, 2, 1, 2.
    const Case cases[] = {
        {"(0.5,0.5,0.5,1.0)", {0.5f, 0.5f, 0.5f, 1.0f}}, {"(1,2,3)", {1, 2, 3, 1}},  {"(1,2)", {1, 2, 1, 2}},
        {"(7)", {7, 7, 7, 7}},                           {"()", {0, 0, 0, 0}},       {"(", {0, 0, 0, 0}},
        {"(1,,3,4)", {1, 0, 3, 4}},                      {"(1,2,3,)", {1, 2, 3, 0}}, {"(1,2,3,4,5)", {1, 2, 3, 4}},
        {"[1,2,3,4]", {1, 2, 3, 4}},                     {"1,2,3,4", {0, 2, 3, 0}},  {"(0.5,", {0.5f, 0.5f, 0.5f, 0.5f}},
        {"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const DescFloat4 f = DescValueToFloat4(c.text);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(f.v[i], c.v[i]) << c.text << " component " << i;
    }
}

TEST(DescValues, DelimitedPathsTurnSlashesAndCutAtTheDelimiters) {
    struct Case {
        const char* text;
        char open, close;
        const char* result;
    };
    const Case cases[] = {
        {"\"data/chara/body.mrb\"", '"', '"', "data\\chara\\body.mrb"},
        {"data/chara/body.mrb", '"', '"', ""},
        {"\"data/chara/body.mrb", '"', '"', "data\\chara\\body.mrb"},
        {"[Body]", '[', ']', "Body"},
        {"[Body", '[', ']', "Body"},
        {"[a/b] c/d", '[', ']', "a\\b"},
        {"", '[', ']', ""},
    };
    for (const Case& c : cases) {
        // The helper takes a writable buffer, so the literal is copied first and the copy lives
        // until the comparison is done.
        std::string text = c.text;
        EXPECT_STREQ(ExtractDelimitedPath(text.data(), c.open, c.close), c.result) << c.text;
    }
}

}  // namespace
