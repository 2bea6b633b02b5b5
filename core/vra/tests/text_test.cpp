/*
 * Parses the text form of a document, then inspects the resulting tree or formats it again and
 * compares the text. Small helpers wrap reading, dumping and access to raw elements, so that most
 * cases are one string in and one result out. Top-level nodes and values hang below an unnamed
 * root, and a successful read replaces the previous tree. Other cases send a document through the
 * binary form or a file, and probe limits such as nesting depth and line length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/memory/byte_buffer.h"
#include "core/vra/vra.h"
#include "core/vra/vra_text.h"
#include "platform/os/process.h"

namespace vanta {
namespace {

bool ReadText(vntVRA& doc, const std::string& text) {
    return doc.ReadVraText(text.data(), static_cast<uint32_t>(text.size()));
}

// Uses EXPECT because gtest's ASSERT macros return without a value and do not compile in a
// function that returns a string. After a failed format the test goes on with whatever was
// written.
std::string Dump(const vntVRA& doc) {
    std::string out;
    EXPECT_TRUE(FormatVraText(doc.Root(), out));
    return out;
}

// Copies the bytes out, so the storage needs no particular alignment for T. The index counts in
// units of T, not in elements of the value: for a vector2, T = float and i = 1 give the second
// component. Neither null nor the range is checked.
template <typename T>
T Element(const vntVRAValue* value, uint32_t i) {
    T out;
    std::memcpy(&out, static_cast<const uint8_t*>(value->Data()) + i * sizeof(T), sizeof(T));
    return out;
}

vntVRANode* Child(const vntVRA& doc, uint32_t i) { return AsVRANode(doc.Root()->Child(i)); }

TEST(VraText, ReadsNodesAndValues) {
    vntVRA doc;
    ASSERT_TRUE(ReadText(doc, "{header (name string[1] \"layout_data\") (version int16[2] 1 0)}"));
    ASSERT_EQ(doc.Root()->ChildCount(), 1u);
    vntVRANode* header = Child(doc, 0);
    EXPECT_STREQ(header->Name().Text(), "header");
    EXPECT_STREQ(header->FindValue("name", kVraString)->GetString(0), "layout_data");
    const vntVRAValue* version = header->FindValue("version", kVraInt16);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(Element<int16_t>(version, 0), 1);
    EXPECT_EQ(Element<int16_t>(version, 1), 0);
    EXPECT_TRUE(doc.Root()->Name().IsEmpty());
}

TEST(VraText, ElementKindsPerType) {
    // Integer types take decimal and hex numbers, but vector4i refuses hex; float types take whole
    // numbers but no hex. The count itself may be hex. "(v int32[1]" fails for its missing
    // element, since a missing ")" alone is tolerated, and a matrix needs 16 numbers, not 4.
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"(v vector4i[1] 1 2 3 4)", true},     {"(v vector4i[1] 1.5 2 3 4)", false},
        {"(v vector4i[1] 0x1 2 3 4)", false},  {"(v vector4[1] 1 2 3 4)", true},
        {"(v int32[2] 0x10 -3)", true},         {"(v int32[0])", false},
        {"(v int32[-1] 5)", false},             {"(v float[1] 0x10)", false},
        {"(v float[1] .5)", true},              {"(v int8[1] 1.5)", false},
        {"(v string[1] word)", true},           {"(v string[1] 5)", false},
        {"(v int32[2] 1)", false},              {"(v int32[0x2] 1 2)", true},
        {"(v unknown[1] 1)", false},            {"(v int32 1)", false},
        {"(5 int32[1] 1)", false},              {"(v int32[1]", false},
        {"(v quaternion[1] 1 2 3 4)", true},    {"(v matrix[1] 1 2 3 4)", false},
    };
    for (const auto& c : cases) {
        vntVRA doc;
        EXPECT_EQ(ReadText(doc, c.text), c.ok) << c.text;
        // A root exists exactly when the read succeeded, so a failed parse leaves no partial tree
        // in these fresh documents.
        EXPECT_EQ(doc.Root() != nullptr, c.ok) << c.text;
    }
}

TEST(VraText, ElementValues) {
    vntVRA doc;
    // Values outside any braces belong to the root itself.
    ASSERT_TRUE(ReadText(doc, "(i int32[3] 0x10, -3 99999999999) (b int8[2] 200 0xFF) (f vector2[1] 1 -2.5)"
                              "(q quat[1] 1 2 3 4) (w vector4x[1] 1 2 3 4)"));
    vntVRANode* root = AsVRANode(doc.Root());
    const vntVRAValue* i = root->FindValue("i", kVraInt32);
    EXPECT_EQ(Element<int32_t>(i, 0), 16);
    EXPECT_EQ(Element<int32_t>(i, 1), -3);
    EXPECT_EQ(Element<int32_t>(i, 2), INT32_MAX);  // out of range clamps
    const vntVRAValue* b = root->FindValue("b", kVraInt8);
    // int8 keeps the low byte instead of clamping as int32 does: 200 - 256 = -56, and 0xFF gives
    // 255 - 256 = -1.
    EXPECT_EQ(Element<int8_t>(b, 0), -56);
    EXPECT_EQ(Element<int8_t>(b, 1), -1);
    EXPECT_EQ(Element<float>(root->FindValue("f", kVraVector2), 1), -2.5f);
    EXPECT_NE(root->FindValue("q", kVraQuat), nullptr);
    // The keyword only has to start the word, so "vector4x" reads as vector4.
    EXPECT_NE(root->FindValue("w", kVraVector4), nullptr);
}

TEST(VraText, StructureErrorsAndTolerances) {
    vntVRA doc;
    EXPECT_FALSE(ReadText(doc, "{a }}"));  // one "}" too many
    EXPECT_EQ(doc.Root(), nullptr);
    EXPECT_FALSE(ReadText(doc, "{ (v int8[1] 1)"));  // the name is not a word
    // Unlike the unclosed nodes below, this one has no name yet, and that makes the read fail.
    EXPECT_FALSE(ReadText(doc, "{"));
    ASSERT_TRUE(ReadText(doc, "{a {b (v int8[1] 1"));  // open nodes and a missing ")" are kept
    EXPECT_EQ(Child(doc, 0)->Child(0)->Name().View(), "b");
    ASSERT_TRUE(ReadText(doc, "stray 1 2.5 ) ] [ {a} ]"));
    EXPECT_EQ(doc.Root()->ChildCount(), 1u);
    ASSERT_TRUE(ReadText(doc, "(x int8[1] 1) (x int8[1] 2)"));  // repeated names are kept
    EXPECT_EQ(AsVRANode(doc.Root())->ValueCount(), 2u);
    // An empty text is a valid document with an empty root, not an error.
    EXPECT_TRUE(ReadText(doc, ""));
    EXPECT_EQ(doc.Root()->ChildCount(), 0u);
}

TEST(VraText, DoubleByteNamesMustBeQuoted) {
    const std::string name = "\x83\x7B\x83\x5E\x83\x93";  // three katakana
    vntVRA doc;
    ASSERT_TRUE(ReadText(doc, "{\"" + name + "\" (v int8[1] 1)}"));
    EXPECT_EQ(std::string(Child(doc, 0)->Name().Text()), name);
    // Between tokens the tokenizer skips double-byte characters, so without quotes the name
    // vanishes and "(" arrives where a word is due.
    EXPECT_FALSE(ReadText(doc, "{" + name + " (v int8[1] 1)}"));
}

TEST(VraText, DumpFormat) {
    vntVRA doc;
    ASSERT_TRUE(ReadText(doc, "{a (n int16[10] 1 2 3 4 5 6 7 8 9 10) (s string[1] \"x y\") {\"2d\"} {\"a b\"}"
                              "{\"\" (v vector2[2] 1 2 3 4)}}"));
    // Arrays of several elements start on a new line, with eight integers or one vector in each
    // row, and the blanks at the row ends are part of the format. Names are quoted when they would
    // not read back as one word: "2d" would become a number, "a b" two words, and an empty name
    // nothing.
    const std::string expected =
        "{a\n"
        "\t(n int16[10] \n"
        "\t\t1, 2, 3, 4, 5, 6, 7, 8, \n"
        "\t\t9, 10)\n"
        "\t(s string[1] \"x y\")\n"
        "\t{\"2d\"\n"
        "\t}\n"
        "\t{\"a b\"\n"
        "\t}\n"
        "\t{\"\"\n"
        "\t\t(v vector2[2] \n"
        "\t\t\t1.000000, 2.000000, \n"
        "\t\t\t3.000000, 4.000000)\n"
        "\t}\n"
        "}\n";
    EXPECT_EQ(Dump(doc), expected);

    ASSERT_TRUE(ReadText(doc, "{m (x matrix[1] 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1) (f float[1] 0.5)}"));
    // A matrix is written as four rows even for one element, and without the blanks that other
    // types leave at the row ends.
    EXPECT_EQ(Dump(doc),
              "{m\n"
              "\t(x matrix[1]\n"
              "\t\t1.000000, 0.000000, 0.000000, 0.000000,\n"
              "\t\t0.000000, 1.000000, 0.000000, 0.000000,\n"
              "\t\t0.000000, 0.000000, 1.000000, 0.000000,\n"
              "\t\t0.000000, 0.000000, 0.000000, 1.000000)\n"
              "\t(f float[1] 0.500000)\n"
              "}\n");
}

TEST(VraText, RootValuesAreDumpedBeforeTheNodes) {
    vntVRA doc;
    ASSERT_TRUE(ReadText(doc, "{a} (r int8[1] 4) {b}"));
    // The value stood between the two nodes in the source. That position is not kept, as a node
    // stores values and children in separate lists.
    EXPECT_EQ(Dump(doc), "(r int8[1] 4)\n{a\n}\n{b\n}\n");
    vntVRA back;
    ASSERT_TRUE(ReadText(back, Dump(doc)));
    EXPECT_NE(AsVRANode(back.Root())->FindValue("r", kVraInt8), nullptr);
}

TEST(VraText, DumpLeavesOutWhatCannotReadBack) {
    vntTHandle<vntVRANode> root(new vntVRANode());
    auto* node = new vntVRANode("n");
    ASSERT_TRUE(root->AddChild(node));
    node->AddValue("untyped", kVraNone, 0);
    // Room for three elements but none appended: writing the count of 3 without numbers would make
    // the text unreadable.
    node->AddValue("unfilled", kVraInt32, 3);
    ASSERT_TRUE(root->AddChild(new vntNode("plain")));
    vntVRA doc;
    doc.SetRoot(root.Get());
    EXPECT_EQ(Dump(doc), "{n\n}\n");
    vntVRA back;
    EXPECT_TRUE(ReadText(back, Dump(doc)));
}

TEST(VraText, RoundTripThroughBinaryIsLossless) {
    // Written exactly as the dumper formats it, so one string serves as input and as expected
    // output. It collects names that need quotes (empty, leading digit or minus, a bracket, a
    // double-byte character), a repeated name with two types, and a string that fills its 255
    // characters. The fractions are exact in six decimals.
    const std::string text =
        "{header\n"
        "\t(name string[1] \"layout_data\")\n"
        "\t(version int16[2] \n\t\t1, 0)\n"
        "}\n"
        "{\"\"\n"
        "\t(\"\" int8[3] \n\t\t-1, 0, 127)\n"
        "\t(dup int32[1] 5)\n"
        "\t(dup float[1] -0.250000)\n"
        "\t{\"7up\"\n"
        "\t\t(\"\x83\x7B\" vector3[1] 1.000000, 2.000000, 3.000000)\n"
        "\t\t(v4i vector4i[1] 1, -2, 3, -4)\n"
        "\t\t(q quat[1] 0.000000, 0.000000, 0.000000, 1.000000)\n"
        "\t\t(\"a(b\" string[2] \n\t\t\t\"" + std::string(255, 'w') + "\", \n\t\t\t\"\")\n"
        "\t}\n"
        "\t{\"-x\"\n"
        "\t}\n"
        "}\n";
    vntVRA first;
    ASSERT_TRUE(ReadText(first, text));
    EXPECT_EQ(Dump(first), text);
    vntBuffer binary;
    ASSERT_TRUE(first.WriteVraBinary(binary));
    vntVRA second;
    ASSERT_TRUE(second.ReadVraBinary(binary.Storage(), binary.Position()));
    EXPECT_EQ(Dump(second), text);
}

TEST(VraText, NestingDeeperThanTheLimitIsRefused) {
    std::string deep;
    // Runs once more than the limit. Closing braces are not needed, because open nodes are
    // accepted at the end of the text.
    for (uint32_t i = 0; i <= kVraMaxDepth; ++i) deep += "{n\n";
    vntVRA doc;
    EXPECT_FALSE(ReadText(doc, deep));
    // Removes one "{n\n", which leaves exactly kVraMaxDepth levels.
    deep.erase(0, 3);
    EXPECT_TRUE(ReadText(doc, deep));
}

TEST(VraText, DumpToAFile) {
    vntVRA doc;
    // The process id keeps test runs going on side by side from writing to the same file.
    const std::string path = ::testing::TempDir() + "vra_dump_test_" + std::to_string(platform::GetProcessId()) + ".vra";
    EXPECT_FALSE(doc.DumpVraText(path.c_str()));  // no root
    ASSERT_TRUE(ReadText(doc, "{a (v int32[1] 3)}"));
    ASSERT_TRUE(doc.DumpVraText(path.c_str()));
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), Dump(doc));
    EXPECT_FALSE(doc.DumpVraText("/nonexistent-dir/x.vra"));
    std::remove(path.c_str());
}

TEST(VraText, KeywordTable) {
    // Since a keyword matches as a prefix, vector4i must win over vector4. "int" is too short for
    // any of the sized integer keywords.
    EXPECT_EQ(VraTypeFromKeyword("vector4i"), kVraVector4i);
    EXPECT_EQ(VraTypeFromKeyword("vector4"), kVraVector4);
    EXPECT_EQ(VraTypeFromKeyword("int"), kVraNone);
    EXPECT_EQ(VraTypeFromKeyword("strings"), kVraString);
    EXPECT_STREQ(VraTypeKeyword(kVraMatrix), "matrix");
}

}  // namespace
}  // namespace vanta

namespace vanta {
namespace {

TEST(VraText, ALineTooLongFailsTheReadInsteadOfEndingIt) {
    vntVRA doc;
    // The tokenizer reports a line that does not fit as the end of input. The reader has to tell
    // the two apart, or {b} would be lost without an error.
    const std::string longLine = "# " + std::string(kVraTextLineBuffer, 'c') + "\n";
    EXPECT_FALSE(ReadText(doc, "{a}\n" + longLine + "{b}\n"));
    EXPECT_EQ(doc.Root(), nullptr);
    // "# ", the c's and the line feed make kVraTextLineBuffer - 1 bytes, which leaves just enough
    // room for the terminating zero.
    EXPECT_TRUE(ReadText(doc, "{a}\n# " + std::string(kVraTextLineBuffer - 4, 'c') + "\n{b}\n"));
    EXPECT_EQ(doc.Root()->ChildCount(), 2u);
}

}  // namespace
}  // namespace vanta

namespace vanta {
namespace {

TEST(VraText, NonFiniteFloatsDumpAsNumbersThatReadBack) {
    vntVRA doc;
    // 1e40 is beyond the range of a float and becomes infinity; 1e999 in the dump overflows the
    // same way when read. The minus before nan makes it a number token, as a bare nan would be cut
    // as a word.
    ASSERT_TRUE(ReadText(doc, "(f float[4] 1e40 -1e40 -nan 2)"));
    EXPECT_EQ(Dump(doc), "(f float[4] \n\t1e999, -1e999, -nan, 2.000000)\n");
    const std::string dump = Dump(doc);
    vntVRA back;
    ASSERT_TRUE(ReadText(back, dump));
    const vntVRAValue* f = AsVRANode(back.Root())->FindValue("f", kVraFloat);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(std::isinf(Element<float>(f, 0)) && Element<float>(f, 0) > 0);
    EXPECT_TRUE(std::isinf(Element<float>(f, 1)) && Element<float>(f, 1) < 0);
    EXPECT_TRUE(std::isnan(Element<float>(f, 2)));
    EXPECT_EQ(Element<float>(f, 3), 2.0f);
    EXPECT_EQ(Dump(back), dump);
}

}  // namespace
}  // namespace vanta
