/*
 * Checks the binary document form from both sides: trees are written and their bytes compared at
 * fixed offsets, and files put together by hand are read back. Body lays out the records, Archive
 * the name strings, and Container wraps such chunks into a file that Read hands to a document.
 * Many cases damage one field of a good file or shorten it, and expect either a refused load with
 * no root or a smaller tree. Offsets in the tests follow from 12-byte records and from padding, so
 * a change of the layout moves many of them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/memory/byte_buffer.h"
#include "core/vra/file_fmt.h"
#include "core/vra/vra.h"
#include "core/vra/vra_binary.h"

namespace vanta {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies the bytes because the offset need not be aligned for a uint32_t. The value comes out in
// the byte order of the machine, as do the fields that Body writes.
uint32_t U32At(const Bytes& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void PutU32At(Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

// A failed write gives an empty vector, which the tests then notice as an empty file or a failed
// Read.
Bytes Written(const vntNode* root) {
    vntBuffer out;
    if (!WriteVraBinary(root, out)) return {};
    return Bytes(out.Storage(), out.Storage() + out.Position());
}

// A body laid out by hand: u32 fields at multiples of 4, raw bytes anywhere.
struct Body {
    Bytes bytes;
    // Alignment counts from the start of the body, not of the file. After 27 bytes, Pad(4) adds
    // one zero and the next field starts at 28.
    Body& Pad(size_t alignment) {
        while (bytes.size() % alignment != 0) bytes.push_back(0);
        return *this;
    }
    Body& U32(uint32_t v) {
        Pad(4);
        bytes.resize(bytes.size() + 4);
        std::memcpy(bytes.data() + bytes.size() - 4, &v, 4);
        return *this;
    }
    // Adds no padding before or after, so a body may end in the middle of a field or string; the
    // next U32 call pads by itself.
    Body& Raw(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + n);
        return *this;
    }
    Body& Text(const std::string& s) { return Raw(s.c_str(), s.size() + 1); }
};

// A container of the given chunks.
Bytes Container(const std::vector<std::pair<const char*, Bytes>>& chunks) {
    // The chunks are borrowed, so their bytes must stay in place until Write has run; the
    // parameter outlives the writer. EXPECT is used because ASSERT cannot return from a function
    // that gives back a value.
    vntFileFmtWriter writer;
    for (const auto& [name, data] : chunks)
        EXPECT_TRUE(writer.AddChunk(name, data.data(), static_cast<uint32_t>(data.size()),
                                    vntFileFmtWriter::Ownership::kBorrowed));
    vntBuffer out;
    EXPECT_TRUE(writer.Write(out));
    return Bytes(out.Storage(), out.Storage() + out.Position());
}

// Each name is followed by its terminator and one more 0 closes the list, so {"n"} becomes 'n', 0,
// 0. An empty name in the middle would end the archive early.
Bytes Archive(const std::vector<std::string>& names) {
    Bytes b;
    for (const std::string& n : names) b.insert(b.end(), n.c_str(), n.c_str() + n.size() + 1);
    b.push_back(0);
    return b;
}

bool Read(vntVRA& doc, const Bytes& file) { return doc.ReadVraBinary(file.data(), static_cast<uint32_t>(file.size())); }

vntVRANode* RootOf(const vntVRA& doc) { return AsVRANode(doc.Root()); }

// The table has a 16-byte head and three 12-byte entries at 16, 28 and 40, each with name offset,
// data size and data offset. It ends at 52 and is padded to 64. The names take 7, 8 and 5 bytes,
// so they start at 64, 71 and 79 and end at 84, and the first data follows at 96. Its 8 bytes are
// padded to 112, and the 3-byte archive there puts the body at 128.
TEST(VraBinary, ContainerLayout) {
    vntTHandle<vntVRANode> root(new vntVRANode());
    ASSERT_TRUE(root->AddChild(new vntVRANode("a")));
    const Bytes file = Written(root.Get());
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(std::memcmp(file.data(), "DBS", 4), 0);
    EXPECT_EQ(U32At(file, 4), 0u);  // version 0.0
    EXPECT_EQ(U32At(file, 8), 3u);
    const uint32_t names[] = {64, 71, 79};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(U32At(file, 16 + 12 * i), names[i]);
    for (size_t at = 52; at < 64; ++at) EXPECT_EQ(file[at], 0) << at;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[64])), "header");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[71])), "str_arc");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[79])), "body");
    EXPECT_EQ(file[84], 0);
    EXPECT_EQ(U32At(file, 16 + 8), 96u);       // header chunk data
    EXPECT_EQ(U32At(file, 16 + 4), 8u);
    EXPECT_EQ(std::memcmp(&file[96], "VRB", 4), 0);
    EXPECT_EQ(U32At(file, 28 + 8), 112u);      // archive
    const uint32_t archiveSize = U32At(file, 28 + 4);
    EXPECT_EQ(archiveSize, 3u);                // "a", 0, then the closing 0
    EXPECT_EQ(U32At(file, 40 + 8), 112u + ((archiveSize + 15) & ~15u));
    EXPECT_EQ(file.size(), U32At(file, 40 + 8) + ((U32At(file, 40 + 4) + 15) & ~15u));
}

TEST(VraBinary, ContainerVersionsAndChunks) {
    const Bytes archive = Archive({"n"});
    // One node record: name index, value count, child count. The chained calls return a reference
    // to a temporary Body, so its bytes must be copied out in the same statement.
    const Bytes body = Body().U32(0).U32(0).U32(0).bytes;
    const Bytes good = Container({{"header", Bytes(8)}, {"str_arc", archive}, {"body", body}});
    vntVRA doc;
    ASSERT_TRUE(Read(doc, good));
    EXPECT_STREQ(doc.Root()->Name().Text(), "n");

    // Major and minor are two 16-bit fields at offsets 4 and 6. The last case is an accepted one,
    // so the document holds a tree when the refused file below has to clear it.
    const struct {
        uint16_t major, minor;
        bool accepted;
    } versions[] = {{0, 0, true}, {0, 1, false}, {1, 0, false}, {0x7FFF, 0xFFFF, false}, {0x8000, 7, true}};
    for (const auto& v : versions) {
        Bytes file = good;
        std::memcpy(&file[4], &v.major, 2);
        std::memcpy(&file[6], &v.minor, 2);
        EXPECT_EQ(Read(doc, file), v.accepted) << v.major << "." << v.minor;
    }

    Bytes none = good;
    PutU32At(none, 8, 0);
    EXPECT_FALSE(Read(doc, none));
    EXPECT_EQ(doc.Root(), nullptr);
    // Both the archive and the body are required. The header chunk is not, as the accepted file
    // below has none.
    EXPECT_FALSE(Read(doc, Container({{"str_arc", archive}})));
    EXPECT_FALSE(Read(doc, Container({{"body", body}})));

    // The later "body" wins; unknown chunks are ignored.
    const Bytes second = Body().U32(kVraNoName).U32(0).U32(0).bytes;
    ASSERT_TRUE(Read(doc, Container({{"str_arc", archive}, {"body", body}, {"extra", Bytes(3)}, {"body", second}})));
    EXPECT_TRUE(doc.Root()->Name().IsEmpty());
}

// With two chunks the archive's entry lies at 16 (name), 20 (size) and 24 (data), and the body's
// at 28, 32 and 36. The count 0x20000000 times 12 bytes is 0x180000000, which 32 bits would cut to
// 0x80000000. A body size of 0xFFFFFFF0 added to its offset would wrap to 16 less than the offset,
// an end that looks valid unless the sum is checked for overflow.
TEST(VraBinary, EveryTableFieldIsChecked) {
    const Bytes good = Container({{"str_arc", Archive({"n"})}, {"body", Body().U32(0).U32(0).U32(0).bytes}});
    const uint32_t size = static_cast<uint32_t>(good.size());
    const struct {
        size_t at;
        uint32_t value;
    } damage[] = {
        {8, 1000},               // more entries than the file holds
        {8, 0x20000000},         // an entry table beyond 32 bits of file
        {16, size},              // name offset at the end
        {16, size - 1},          // name without a terminator inside the file
        {20, size},              // archive size beyond the file
        {20, 0xFFFFFFFF},
        {24, size + 16},         // archive data beyond the file
        {32, 0xFFFFFFF0},        // body size wrapping past the end
        {36, 0xFFFFFFFF},
    };
    vntVRA doc;
    for (const auto& d : damage) {
        Bytes file = good;
        file.back() = 1;  // no accidental terminator at the very end
        PutU32At(file, d.at, d.value);
        EXPECT_FALSE(Read(doc, file)) << d.at << "=" << d.value;
        EXPECT_EQ(doc.Root(), nullptr);
    }
    // Cut anywhere before the end of the body's bytes (the rest is padding).
    for (uint32_t cut = 0; cut < U32At(good, 36) + U32At(good, 32); ++cut)
        EXPECT_FALSE(doc.ReadVraBinary(good.data(), cut)) << cut;
    EXPECT_FALSE(doc.ReadVraBinary(nullptr, 0));
}

// The archive holds "a" and "b", and the 0 after them closes it, so "c" is never given index 2.
// The root asks for index 2 and gets an empty name instead of failing the load, while its child
// gets "b" from index 1.
TEST(VraBinary, StringArchiveEndsAtItsFirstEmptyString) {
    Bytes archive = {'a', 0, 'b', 0, 0, 'c', 0, 0};
    const Bytes body = Body().U32(2).U32(0).U32(1).U32(1).U32(0).U32(0).bytes;
    vntVRA doc;
    ASSERT_TRUE(Read(doc, Container({{"str_arc", archive}, {"body", body}})));
    EXPECT_TRUE(doc.Root()->Name().IsEmpty());  // index 2 is past the two strings
    EXPECT_STREQ(doc.Root()->Child(0)->Name().Text(), "b");

    // An archive without its closing empty string inside the chunk is refused.
    EXPECT_FALSE(Read(doc, Container({{"str_arc", Bytes{'a', 0, 'b'}}, {"body", body}})));
    EXPECT_FALSE(Read(doc, Container({{"str_arc", Bytes{}}, {"body", body}})));
}

// A value record is name index, type and element count, 4 bytes each, with the elements after it.
// Records start at multiples of 4 and matrix elements at multiples of 16, both counted from the
// start of the body, which itself lies at a multiple of 16 in the file.
TEST(VraBinary, BodyAlignmentAndPadding) {
    vntTHandle<vntVRANode> root(new vntVRANode());
    vntVRAValue* small = root->AddValue("b", kVraInt8, 3);
    for (int8_t v : {1, 2, 3}) ASSERT_TRUE(small->AppendInt8(v));
    vntVRAValue* matrix = root->AddValue("m", kVraMatrix, 1);
    vntFloat4x4 m{};
    // Different numbers in each place show a shifted or swapped element; the float read 4 bytes
    // into the elements must be m[1], which is 1.
    for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(i);
    ASSERT_TRUE(matrix->AppendMatrix(m));
    const Bytes file = Written(root.Get());
    const size_t body = U32At(file, 40 + 8);
    // root record 0..11, int8 record 12..23, elements 24..26, one pad byte.
    EXPECT_EQ(U32At(file, body + 12 + 8), 3u);
    EXPECT_EQ(file[body + 24], 1);
    EXPECT_EQ(file[body + 26], 3);
    EXPECT_EQ(file[body + 27], 0);
    EXPECT_EQ(U32At(file, body + 28 + 4), static_cast<uint32_t>(kVraMatrix));
    // The matrix record ends at 40; its elements start at 48.
    for (size_t at = 40; at < 48; ++at) EXPECT_EQ(file[body + at], 0);
    float first;
    std::memcpy(&first, &file[body + 48 + 4], 4);
    EXPECT_EQ(first, 1.0f);

    vntVRA doc;
    ASSERT_TRUE(Read(doc, file));
    const vntVRAValue* back = RootOf(doc)->FindValue("m", kVraMatrix);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::memcmp(back->Data(), m.m, sizeof(m.m)), 0);
}

// The root announces three values. The one of unknown type is left out, yet the reader goes on to
// the records after it. The one without elements is kept: LookupValue finds it by name, while
// FindValue passes over it.
TEST(VraBinary, DroppedAndEmptyValueRecords) {
    const Bytes archive = Archive({"root", "bad", "empty", "ok"});
    const int32_t seven = 7;
    const Bytes body = Body()
                           .U32(0).U32(3).U32(0)
                           .U32(1).U32(11).U32(0)   // type 11: dropped
                           .U32(2).U32(2).U32(0)    // no elements: untyped, capacity 0
                           .U32(3).U32(2).U32(1).Raw(&seven, 4)
                           .bytes;
    vntVRA doc;
    ASSERT_TRUE(Read(doc, Container({{"str_arc", archive}, {"body", body}})));
    vntVRANode* root = RootOf(doc);
    EXPECT_EQ(root->ValueCount(), 2u);
    EXPECT_EQ(root->LookupValue("bad", kVraNone), nullptr);
    ASSERT_NE(root->LookupValue("empty", kVraNone), nullptr);
    EXPECT_EQ(root->FindValue("empty", kVraNone), nullptr);
    ASSERT_NE(root->FindValue("ok", kVraInt32), nullptr);
    EXPECT_EQ(*static_cast<const int32_t*>(root->FindValue("ok", kVraInt32)->Data()), 7);

    // Writing leaves the value without elements out.
    const Bytes again = Written(root);
    // This read replaces the tree that root points into, so the check below fetches the root
    // afresh.
    ASSERT_TRUE(Read(doc, again));
    EXPECT_EQ(RootOf(doc)->ValueCount(), 1u);
}

TEST(VraBinary, StringValues) {
    vntTHandle<vntVRANode> root(new vntVRANode());
    vntVRAValue* s = root->AddValue("s", kVraString, 2);
    ASSERT_TRUE(s->AppendString("ab"));
    ASSERT_TRUE(s->AppendString(""));
    vntVRAValue* longest = root->AddValue("l", kVraString, 1);
    ASSERT_TRUE(longest->AppendString(std::string(255, 'z').c_str()));
    const Bytes file = Written(root.Get());
    const size_t body = U32At(file, 40 + 8);
    // The root record takes 12 bytes and the value record 12, so the text starts at 24. Strings
    // follow one another with their terminators and no padding, so the fourth byte is the whole of
    // the empty string.
    EXPECT_EQ(std::memcmp(&file[body + 24], "ab\0\0", 4), 0);

    vntVRA doc;
    ASSERT_TRUE(Read(doc, file));
    const vntVRAValue* back = RootOf(doc)->FindValue("s", kVraString);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->GetString(0), "ab");
    EXPECT_STREQ(back->GetString(1), "");
    // A 255-character string reads back whole.
    const vntVRAValue* whole = RootOf(doc)->FindValue("l", kVraString);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(std::string(whole->GetString(0)), std::string(255, 'z'));
}

// Empty names must come back empty without shifting the names after them, hence the child "after"
// below an unnamed node. The two values called "twin" must both survive in their order, told apart
// by 10 and 11.
TEST(VraBinary, NamesRoundTripIncludingEmptyAndRepeatedOnes) {
    vntTHandle<vntVRANode> root(new vntVRANode());
    auto* unnamed = new vntVRANode();
    ASSERT_TRUE(root->AddChild(unnamed));
    ASSERT_TRUE(unnamed->AddChild(new vntVRANode("after")));
    ASSERT_TRUE(root->AddChild(new vntNode("plain")));  // not a VRA node: not written
    for (int i = 0; i < 2; ++i) {
        auto* twin = new vntVRAValue("twin");
        ASSERT_TRUE(twin->SetType(kVraInt16, 1));
        ASSERT_TRUE(twin->AppendInt16(static_cast<int16_t>(10 + i)));
        ASSERT_TRUE(unnamed->AppendValue(twin));
    }
    unnamed->AddValue("", kVraInt8, 1)->AppendInt8(-1);

    vntVRA doc;
    ASSERT_TRUE(Read(doc, Written(root.Get())));
    vntNode* r = doc.Root();
    EXPECT_TRUE(r->Name().IsEmpty());
    ASSERT_EQ(r->ChildCount(), 1u);
    vntVRANode* u = AsVRANode(r->Child(0));
    EXPECT_TRUE(u->Name().IsEmpty());
    ASSERT_EQ(u->ChildCount(), 1u);
    EXPECT_STREQ(u->Child(0)->Name().Text(), "after");
    ASSERT_EQ(u->ValueCount(), 3u);
    EXPECT_EQ(*static_cast<const int16_t*>(u->Value(0)->Data()), 10);
    EXPECT_EQ(*static_cast<const int16_t*>(u->Value(1)->Data()), 11);
    EXPECT_TRUE(u->Value(2)->Name().IsEmpty());
    EXPECT_EQ(*static_cast<const int8_t*>(u->Value(2)->Data()), -1);

    // A document of nothing but unnamed nodes still writes and reads.
    vntTHandle<vntVRANode> bare(new vntVRANode());
    ASSERT_TRUE(Read(doc, Written(bare.Get())));
    EXPECT_EQ(doc.Root()->ChildCount(), 0u);
    vntBuffer out;
    EXPECT_FALSE(WriteVraBinary(nullptr, out));
}

// Damage inside the body costs the values it touches but not the load, as long as the root record
// itself can be read.
TEST(VraBinary, DamagedBodiesStayInsideTheirBytes) {
    const Bytes archive = Archive({"n"});
    vntVRA doc;
    // Counts far beyond the body end with the body.
    ASSERT_TRUE(Read(doc, Container({{"str_arc", archive},
                                     {"body", Body().U32(0).U32(0xFFFFFFFF).U32(0xFFFFFFFF).bytes}})));
    EXPECT_EQ(RootOf(doc)->ValueCount(), 0u);
    // Element arrays longer than the body are dropped without being reserved.
    for (uint32_t type = 0; type <= 10; ++type) {
        const Bytes body = Body().U32(0).U32(1).U32(0).U32(0).U32(type).U32(0x3FFFFFFF).U32(5).bytes;
        ASSERT_TRUE(Read(doc, Container({{"str_arc", archive}, {"body", body}}))) << type;
        EXPECT_EQ(RootOf(doc)->ValueCount(), 0u) << type;
    }
    // A string without its terminator inside the body.
    const Bytes open = Body().U32(0).U32(1).U32(0).U32(0).U32(10).U32(1).Raw("abc", 3).bytes;
    ASSERT_TRUE(Read(doc, Container({{"str_arc", archive}, {"body", open}})));
    EXPECT_EQ(RootOf(doc)->ValueCount(), 0u);
    // A root record that does not fit fails the load.
    EXPECT_FALSE(Read(doc, Container({{"str_arc", archive}, {"body", Bytes(11)}})));
}

// The first body is a chain of kVraMaxDepth + 2 records, so its last one lies at depth
// kVraMaxDepth + 1 with the root at 0. That its last child is absent would not fail the load, so
// the refusal comes from the depth. The second chain ends in a leaf at exactly kVraMaxDepth and is
// accepted.
TEST(VraBinary, NestingDeeperThanTheLimitIsRefused) {
    Body deep;
    for (uint32_t i = 0; i <= kVraMaxDepth + 1; ++i) deep.U32(0).U32(0).U32(1);
    vntVRA doc;
    EXPECT_FALSE(Read(doc, Container({{"str_arc", Archive({"n"})}, {"body", deep.bytes}})));
    EXPECT_EQ(doc.Root(), nullptr);

    Body limit;
    for (uint32_t i = 0; i < kVraMaxDepth; ++i) limit.U32(0).U32(0).U32(1);
    limit.U32(0).U32(0).U32(0);
    EXPECT_TRUE(Read(doc, Container({{"str_arc", Archive({"n"})}, {"body", limit.bytes}})));
}

// Each name takes 10 bytes in the archive, so 7000 need 70000 and pass the limit of 65534. With
// 6000 left they need 60000 and the closing 0, which fits. The names must differ for this count to
// hold.
TEST(VraBinary, WriterRefusesAnArchiveNoReaderCouldTake) {
    vntTHandle<vntVRANode> root(new vntVRANode());
    char name[16];
    // 7000 distinct names of 9 bytes and their terminators pass 0xFFFE bytes.
    for (int i = 0; i < 7000; ++i) {
        std::snprintf(name, sizeof(name), "n%08d", i);
        ASSERT_TRUE(root->AddChild(new vntVRANode(name)));
    }
    vntBuffer out;
    EXPECT_FALSE(WriteVraBinary(root.Get(), out));
    while (root->ChildCount() > 6000) root->RemoveChildAt(0);
    EXPECT_TRUE(WriteVraBinary(root.Get(), out));
}

}  // namespace
}  // namespace vanta
