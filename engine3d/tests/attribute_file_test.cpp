/*
 * Exercises the text attribute format at two levels: single values go straight into
 * ParseAttributeValue, and whole documents go through dxAttributeFile::Parse and are then looked
 * up by group and key. The write test builds a document in memory, saves it, loads it into a
 * second object and compares both texts. Together the expectations fix which character decides a
 * value's kind, which lines are dropped without an error, how long a line may be and what a failed
 * load leaves behind. Some tests parse several texts with one dxAttributeFile, so Parse must also
 * replace the earlier contents.
 */
#include "engine3d/attribute_file.h"
#include "platform/os/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using Kind = dxAttribute::Kind;

// Null stands for a missing group as well as a missing key, so a test that must tell them apart
// also asks FindGroup.
const dxAttribute* Find(const dxAttributeFile& file, const char* group, const char* key) {
    const dxAttributeGroup* g = file.FindGroup(group);
    return g ? g->FindAttribute(key) : nullptr;
}

TEST(AttributeFileTest, ValueTextsTakeTheirKindFromTheFirstCharacter) {
    struct Case {
        const char* value;
        Kind kind;
        int32_t i;
        float f;
    };
    // A getter that doesn't fit the kind returns 0 instead of converting: "1." gives GetInt 0 and
    // GetFloat 1. Without a point, "1e3" is an integer whose digits end at the e, hence 1.
    const Case cases[] = {
        {"1.", Kind::Float, 0, 1.0f},     {"1", Kind::Int, 1, 0},         {"1e3", Kind::Int, 1, 0},
        {"abc", Kind::Int, 0, 0},         {"", Kind::Int, 0, 0},          {"-42x", Kind::Int, -42, 0},
        {"-2.5", Kind::Float, 0, -2.5f},  {"\"a b\" tail", Kind::String, 0, 0},
    };
    for (const Case& c : cases) {
        auto a = ParseAttributeValue("k", c.value);
        ASSERT_TRUE(a) << c.value;
        EXPECT_EQ(a->GetKind(), c.kind) << c.value;
        EXPECT_EQ(a->GetInt(), c.i) << c.value;
        EXPECT_FLOAT_EQ(a->GetFloat(), c.f) << c.value;
    }
    EXPECT_EQ(ParseAttributeValue("k", "\"a b\" tail")->GetString(), "a b");
    // Unclosed or empty strings, vectors and matrices give null, not an attribute without a value,
    // and so does a matrix with too few elements.
    for (const char* none : {"\"\"", "\"open", "\"", "<>", "<,,>", "<1", "()", "(1,2,3)"}) {
        EXPECT_FALSE(ParseAttributeValue("k", none)) << none;
    }
}

TEST(AttributeFileTest, VectorsStopAtTheFirstEmptyElementAndMatricesNeedSixteen) {
    auto v = ParseAttributeValue("v", "<1, , 3>");
    ASSERT_TRUE(v);
    // The empty second element ends the reading, so the 3 is dropped and the remaining components
    // stay 0.
    EXPECT_EQ(v->GetVector(), (dxAttribute::Vector4{1, 0, 0, 0}));
    EXPECT_EQ(ParseAttributeValue("v", "<1, 2>")->GetVector(), (dxAttribute::Vector4{1, 2, 0, 0}));
    EXPECT_EQ(ParseAttributeValue("v", "<1,2,3,4,5>")->GetVector(), (dxAttribute::Vector4{1, 2, 3, 4}));
    EXPECT_EQ(v->GetSize(), 16u);

    auto m = ParseAttributeValue("m", "(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,99)");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetMatrix()[0], 1.0f);
    EXPECT_EQ(m->GetMatrix()[4], 5.0f);  // row order
    EXPECT_EQ(m->GetMatrix()[15], 16.0f);
    EXPECT_EQ(m->GetSize(), 64u);
    // Sixteen filled elements with an empty second one: the empty one reads 0.
    auto gap = ParseAttributeValue("m", "(1,,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17)");
    ASSERT_TRUE(gap);
    // The gap keeps its position: the 3 stays at index 2 instead of moving down to 1.
    EXPECT_EQ(gap->GetMatrix()[1], 0.0f);
    EXPECT_EQ(gap->GetMatrix()[2], 3.0f);
}

TEST(AttributeFileTest, LinesFollowTheGrammar) {
    // The "[]" and "[" lines open no group and leave the reopened A current, which is why the last
    // key is expected in A.
    const std::string text =
        "early = 1\r\n"
        "[A]\r\n"
        "x = 1   # comment = here\r\n"
        "a=b=c\n=x\nempty=\nblank=   \n"
        "  [B] trailing\n"
        "y = \"s\"\n"
        "[A]\n"
        "x = 2\nz = 3\n"
        "[]\n[\n"
        "# only a comment\n"
        "  key with blanks\t=\t7\t";
    dxAttributeFile file;
    ASSERT_TRUE(file.Parse(text));
    ASSERT_EQ(file.Groups().size(), 2u);
    EXPECT_EQ(file.Groups()[0]->GetName(), "A");
    EXPECT_EQ(file.Groups()[1]->GetName(), "B");
    EXPECT_EQ(Find(file, "A", "x")->GetInt(), 1);  // first occurrence wins across reopened groups
    EXPECT_EQ(Find(file, "A", "z")->GetInt(), 3);
    EXPECT_EQ(Find(file, "A", "key with blanks")->GetInt(), 7);
    // A second equals sign, nothing at all after the sign, or an empty key each drop the whole
    // line.
    EXPECT_FALSE(Find(file, "A", "a"));
    EXPECT_FALSE(Find(file, "A", "empty"));
    EXPECT_FALSE(Find(file, "A", ""));
    // Blanks after the sign are enough to keep the key, unlike "empty=" above; the blank value
    // then counts as an integer.
    ASSERT_TRUE(Find(file, "A", "blank"));
    EXPECT_EQ(Find(file, "A", "blank")->GetKind(), Kind::Int);
    EXPECT_EQ(Find(file, "B", "y")->GetString(), "s");
    EXPECT_FALSE(file.FindGroup("early"));

    dxAttributeFile none;
    EXPECT_TRUE(none.Parse("x = 1\ny = 2\n"));
    EXPECT_TRUE(none.Groups().empty());
}

TEST(AttributeFileTest, AnOverLongLineEndsTheReadingWithSuccess) {
    const std::string fits = "v=\"" + std::string(250, 'x') + "\"";  // 254 bytes
    ASSERT_EQ(fits.size(), 254u);
    dxAttributeFile file;
    // 254 bytes plus the feed make 255, the most that still fits.
    ASSERT_TRUE(file.Parse("[A]\n" + fits + "\n"));
    EXPECT_TRUE(Find(file, "A", "v"));
    // The carriage return counts toward the limit.
    ASSERT_TRUE(file.Parse("[A]\n" + fits + "\r\n[B]\n"));
    // Reading ends at the long line, yet Parse returns true: group A from before it stays, and [B]
    // after it is never reached.
    EXPECT_FALSE(Find(file, "A", "v"));
    EXPECT_TRUE(file.FindGroup("A"));
    EXPECT_FALSE(file.FindGroup("B"));
    // A last line without a feed may hold 255 bytes, not 256.
    ASSERT_TRUE(file.Parse("[A]\n" + fits + "1"));
    // The extra digits follow the closing quote and would be ignored as a tail, so length alone
    // separates this case from the next.
    EXPECT_TRUE(Find(file, "A", "v"));
    ASSERT_TRUE(file.Parse("[A]\n" + fits + "12"));
    EXPECT_FALSE(Find(file, "A", "v"));
}

TEST(AttributeFileTest, WrittenDocumentsReadBackUnchanged) {
    dxAttributeFile file;
    dxAttributeGroup* g = file.FindOrAddGroup("Pass0");
    g->FindOrAddAttribute("i")->SetInt(-7);
    g->FindOrAddAttribute("f")->SetFloat(2.0f);  // written with a "." so it stays a float
    g->FindOrAddAttribute("s")->SetString("two words");
    g->FindOrAddAttribute("v")->SetVector({1, 2, 3, 4});
    dxAttribute::Matrix16 m{};
    // Multiples of one half are exact in binary, so the matrix can be compared with == after the
    // trip through text.
    for (size_t i = 0; i < 16; ++i) m[i] = static_cast<float>(i) * 0.5f;
    g->FindOrAddAttribute("m")->SetMatrix(m);
    // An attribute that was never given a value is missing after reloading, whereas a group
    // without attributes survives.
    g->FindOrAddAttribute("none");
    file.FindOrAddGroup("Empty");
    EXPECT_EQ(file.FindOrAddGroup("Pass0"), g);

    // The process id keeps test processes running at the same time from sharing the file.
    const auto path = std::filesystem::temp_directory_path() / ("attribute_file_test_" + std::to_string(platform::GetProcessId()) + ".txt");
    ASSERT_TRUE(file.Write(path.string()));
    dxAttributeFile back;
    ASSERT_TRUE(back.LoadFile(path.string()));
    std::filesystem::remove(path);
    EXPECT_EQ(back.ToText(), file.ToText());
    EXPECT_EQ(Find(back, "Pass0", "f")->GetKind(), Kind::Float);
    EXPECT_EQ(Find(back, "Pass0", "m")->GetMatrix(), m);
    EXPECT_FALSE(Find(back, "Pass0", "none"));
    EXPECT_TRUE(back.FindGroup("Empty"));

    EXPECT_FALSE(back.LoadFile((path.parent_path() / "missing-dir" / "x.txt").string()));
    // The object held the reloaded document until now; a failed load empties it instead of keeping
    // the old groups.
    EXPECT_TRUE(back.Groups().empty());
    EXPECT_FALSE(file.Write((path.parent_path() / "missing-dir" / "x.txt").string()));
}

TEST(AttributeFileTest, SettingAStringKeepsItsLengthOrStopsAtZero) {
    dxAttribute a("k");
    // The explicit length carries the view past the embedded zero, so it is SetString that has to
    // stop there.
    a.SetString(std::string_view("abc\0def", 7));
    EXPECT_EQ(a.GetString(), "abc");
    // The size counts the terminating zero: 3 characters + 1.
    EXPECT_EQ(a.GetSize(), 4u);
    a.SetString("abcdef", 2);
    EXPECT_EQ(a.GetString(), "ab");
    a.SetString("");
    EXPECT_EQ(a.GetKind(), Kind::None);
    EXPECT_EQ(a.GetSize(), 0u);
}

}  // namespace
