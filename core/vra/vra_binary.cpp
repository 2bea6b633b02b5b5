/*
 * Turns a node tree into a chunked binary container and back. Writing walks the tree into the body
 * while names gather in a shared string list, and only then joins that list into the archive
 * chunk. Reading finds both chunks, builds the archive and walks the body recursively, looking
 * names up by index. Both directions must agree on field order, on alignment and on which records
 * are counted.
 */
#include "core/vra/vra_binary.h"

#include <cstring>
#include <memory>

#include "core/memory/byte_buffer.h"
#include "core/memory/mem_hooks.h"
#include "core/memory/str_funcs.h"
#include "core/memory/string_table.h"
#include "core/stream/mem_stream.h"
#include "core/vra/file_fmt.h"
#include "core/vra/vra.h"
#include "core/vra/vra_node.h"

namespace vanta {

namespace {

constexpr uint8_t kHeaderChunk[8] = {0x56, 0x52, 0x42, 0x00, 0, 0, 0, 0};
constexpr uint32_t kRecordHeaderSize = 12;  // name index, then two counts
// A reader's archive holds fewer than 0xFFFF strings in fewer than 0xFFFF bytes.
constexpr uint32_t kArchiveLimit = 0xFFFF;
// Room for a 255-character string and its terminator in the bounded read.
constexpr uint32_t kStringReadSize = kVraStringSlot + 1;

// Reader and writer both pad by this table, so changing an entry makes existing documents
// unreadable. Types not listed, strings among them, are packed without padding.
uint32_t ElementAlignment(int32_t type) {
    switch (type) {
        case kVraInt16: return 2;
        case kVraInt32: case kVraFloat: case kVraVector2: case kVraVector3: return 4;
        case kVraVector4: case kVraVector4i: case kVraQuat: case kVraMatrix: return 16;
        default: return 1;
    }
}

// Moves the cursor to the next multiple of alignment inside the body.
bool AlignCursor(vntBuffer& body, uint32_t alignment) {
    // Position 13 with alignment 16 gives (13 + 15) / 16 * 16 = 16, and position 16 stays 16. The
    // 64-bit sum cannot wrap near the top of the 32-bit range.
    const uint64_t aligned = (uint64_t{body.Position()} + alignment - 1) / alignment * alignment;
    return aligned <= body.Size() && body.Seek(static_cast<uint32_t>(aligned));
}

// True while a record's three u32 fields still fit the body.
bool HasRecord(const vntBuffer& body) {
    // The fields start at a multiple of 4, so the padding counts too: at position 13 a record
    // begins at 16 and the body must hold at least 28 bytes.
    const uint64_t aligned = (uint64_t{body.Position()} + 3) & ~uint64_t{3};
    return aligned + kRecordHeaderSize <= body.Size();
}

// The range check has to come before the cast: 0x10000 cut to 16 bits would otherwise name string
// 0. An index outside the archive, kVraNoName included, gives null.
const char* ArchiveName(const StringArchive& archive, uint32_t index) {
    return index < archive.Count() ? archive.String(static_cast<uint16_t>(index)) : nullptr;
}

uint32_t NameIndex(vntTArray<vntString>& strings, const vntString& name) {
    return name.IsEmpty() ? kVraNoName : InternVraString(strings, name.Text());
}

bool ReadElements(vntBuffer& body, vntVRAValue& value, int32_t type, uint32_t count) {
    if (type == kVraString) {
        // Checked before SetType, so a huge count in a short body is refused before any room is
        // requested for it.
        if (count > body.Remaining()) return false;  // every string takes a byte at least
        if (!value.SetType(type, count)) return false;
        char text[kStringReadSize];
        for (uint32_t i = 0; i < count; ++i)
            if (!body.ReadString(text, kStringReadSize) || !value.AppendString(text)) return false;
        return true;
    }
    const uint32_t size = VraElementSize(type);
    // Align first: the padding must be gone before the remaining bytes are compared with the
    // array's size.
    if (!AlignCursor(body, ElementAlignment(type))) return false;
    // In 32 bits a size of 16 times a count of 0x10000001 would wrap to 16 and pass the check
    // below.
    const uint64_t bytes = uint64_t{size} * count;
    if (bytes > body.Remaining()) return false;
    if (!value.SetType(type, count) || !value.AppendRaw(body.Cursor(), size, count)) return false;
    // AppendRaw gets only a pointer, so the cursor has to be moved past the array here for the
    // next record to be found.
    return body.Seek(body.Position() + static_cast<uint32_t>(bytes));
}

}  // namespace

vntVRAValue* ReadVraValue(VraBodyReader& reader, vntVRANode& node) {
    uint32_t nameIndex = 0;
    uint32_t type = 0;
    uint32_t count = 0;
    vntBuffer& body = reader.body;
    if (!body.GetU32(nameIndex) || !body.GetU32(type) || !body.GetU32(count)) return nullptr;
    // The comparison is unsigned, so a stored -1 reads as 0xFFFFFFFF and is refused as well.
    if (type > static_cast<uint32_t>(kVraString)) return nullptr;
    std::unique_ptr<vntVRAValue> value(new vntVRAValue(ArchiveName(reader.archive, nameIndex)));
    // A record of no elements stays an untyped value of capacity 0.
    if (count != 0 && !ReadElements(body, *value, static_cast<int32_t>(type), count)) return nullptr;
    // Ownership is given up before the call because AppendValue destroys the value itself when it
    // fails; a unique_ptr still holding it would delete it twice.
    vntVRAValue* appended = value.release();
    return node.AppendValue(appended) ? appended : nullptr;
}

vntTHandle<vntVRANode> ReadVraNode(VraBodyReader& reader, uint32_t depth) {
    // The root is at depth 0, so nodes at depth 1000 are still read and the first one at 1001
    // gives up the whole document.
    if (depth > kVraMaxDepth) {
        reader.tooDeep = true;
        return {};
    }
    uint32_t nameIndex = 0;
    uint32_t valueCount = 0;
    uint32_t childCount = 0;
    vntBuffer& body = reader.body;
    if (!body.GetU32(nameIndex) || !body.GetU32(valueCount) || !body.GetU32(childCount)) return {};
    vntTHandle<vntVRANode> node(new vntVRANode(ArchiveName(reader.archive, nameIndex)));
    // Every record takes 12 bytes at least, so a count larger than the rest
    // of the body ends when the body does.
    for (uint32_t i = 0; i < valueCount && HasRecord(body); ++i) ReadVraValue(reader, *node);
    for (uint32_t i = 0; i < childCount && HasRecord(body); ++i) {
        // A child that comes back empty is merely left out, unless tooDeep is set; the flag is
        // what tells the two cases apart and unwinds every level of the recursion.
        vntTHandle<vntVRANode> child = ReadVraNode(reader, depth + 1);
        if (reader.tooDeep) return {};
        // The child list takes its own reference, so the node survives when the local handle goes
        // at the end of the iteration.
        if (child) node->AddChild(child.Get());
    }
    return node;
}

uint32_t InternVraString(vntTArray<vntString>& strings, const char* text) {
    if (text == nullptr) text = " ";
    const size_t length = StrLen(text);
    // Lengths are compared first, which keeps "ab" from matching "abc" and memcmp within both
    // texts. An index already written to the body relies on its string's place, so the list may
    // only grow at the end.
    for (uint32_t i = 0; i < strings.Count(); ++i)
        if (strings[i].TextLength() == length && std::memcmp(strings[i].Text(), text, length) == 0) return i;
    strings.Append(vntString(text));
    return strings.Count() - 1;
}

namespace {

bool WriteVraValueRecord(const vntVRAValue& value, vntTArray<vntString>& strings, vntMemStream& body) {
    const uint32_t count = value.Count();
    // Nothing is written for an empty value; WriteVraNodeRecord leaves it out of the count in the
    // same way.
    if (count == 0) return true;
    const int32_t type = value.Type();
    if (!body.PutU32(NameIndex(strings, value.Name())) || !body.PutU32(static_cast<uint32_t>(type)) ||
        !body.PutU32(count))
        return false;
    if (type == kVraString) {
        for (uint32_t i = 0; i < count; ++i) {
            const char* text = value.GetString(static_cast<int32_t>(i));
            // A null text still has to be written, as an empty string, or the reader would find
            // fewer strings than the count promises.
            if (!body.PutString(text != nullptr ? text : "", 0)) return false;
        }
        return true;
    }
    const uint64_t bytes = uint64_t{VraElementSize(type)} * count;
    // The padding lies between the three fields and the elements: for a matrix record starting at
    // 0 the fields end at 12 and the data begins at 16.
    return bytes <= UINT32_MAX && body.Align(ElementAlignment(type)) &&
           body.Write(value.Data(), static_cast<uint32_t>(bytes));
}

bool WriteVraNodeRecord(const vntNode& node, vntTArray<vntString>& strings, vntMemStream& body) {
    const vntVRANode* vra = AsVRANode(&node);
    // The counts precede the records, so they are worked out beforehand with the same tests that
    // the two writing loops apply. A mismatch would make the reader take a value for a child or
    // the reverse. A plain vntNode is written with no values.
    uint32_t values = 0;
    for (uint32_t i = 0; vra != nullptr && i < vra->ValueCount(); ++i)
        if (vra->Value(i)->Count() != 0) ++values;
    uint32_t children = 0;
    for (uint32_t i = 0; i < node.ChildCount(); ++i)
        if (node.Child(i)->IsVRANode()) ++children;
    if (!body.PutU32(NameIndex(strings, node.Name())) || !body.PutU32(values) || !body.PutU32(children))
        return false;
    for (uint32_t i = 0; vra != nullptr && i < vra->ValueCount(); ++i)
        if (!WriteVraValueRecord(*vra->Value(i), strings, body)) return false;
    // Skipping a child that is not a VRA node also skips everything below it.
    for (uint32_t i = 0; i < node.ChildCount(); ++i)
        if (node.Child(i)->IsVRANode() && !WriteVraNodeRecord(*node.Child(i), strings, body)) return false;
    return true;
}

}  // namespace

void WriteVraValue(const vntVRAValue& value, vntTArray<vntString>& strings, vntMemStream& body) {
    WriteVraValueRecord(value, strings, body);
}

void WriteVraNode(const vntNode& node, vntTArray<vntString>& strings, vntMemStream& body) {
    WriteVraNodeRecord(node, strings, body);
}

bool WriteVraBinary(const vntNode* root, vntBuffer& out) {
    if (root == nullptr) return false;
    vntFileFmtWriter writer;
    vntTArray<vntString> strings;
    vntMemStream body;
    if (!body.Create(0) || !writer.AddChunk("header", kHeaderChunk, sizeof(kHeaderChunk),
                                            vntFileFmtWriter::Ownership::kBorrowed))
        return false;
    // Must run before the archive is built, since this walk is what fills strings.
    if (!WriteVraNodeRecord(*root, strings, body)) return false;

    // JoinStringList is called once without an output to learn the size, so an archive over the
    // limit is refused before it is built.
    void* archive = nullptr;
    uint32_t archiveSize = 0;
    if (strings.Count() == 0) {  // every name empty: the archive is its closing empty string
        archive = MemAlloc(1, 4, nullptr);
        if (archive == nullptr) return false;
        *static_cast<char*>(archive) = 0;
        archiveSize = 1;
    } else if (strings.Count() >= kArchiveLimit || !JoinStringList(strings, nullptr, &archiveSize) ||
               archiveSize >= kArchiveLimit || !JoinStringList(strings, &archive, &archiveSize)) {
        return false;  // a reader could not take the archive back
    }
    if (!writer.AddChunk("str_arc", archive, archiveSize, vntFileFmtWriter::Ownership::kMemAlloc)) return false;
    // The size is taken while the stream still has its buffer; Detach then hands the storage over
    // to the writer's chunk.
    const uint32_t bodySize = body.Tell();
    uint8_t* bodyData = body.GetBuffer().Detach();
    if (!writer.AddChunk("body", bodyData, bodySize, vntFileFmtWriter::Ownership::kAligned)) return false;
    return writer.Write(out);
}

bool SaveVraBinary(const vntNode* root, const char* path) {
    vntBuffer buffer;
    return path != nullptr && WriteVraBinary(root, buffer) && buffer.SaveFile(path);
}

bool vntVRA::ReadVraBinary(const void* data, uint32_t size) {
    // Dropping the old root first means that every failure below leaves the document empty.
    ReleaseRoot();
    vntFileFmtReader container;
    if (!container.Open(data, size) || container.GetChunkCount() < 1) return false;
    const uint8_t* archiveData = nullptr;
    uint32_t archiveSize = 0;
    const uint8_t* bodyData = nullptr;
    uint32_t bodySize = 0;
    // Chunks are matched by name, so their order does not matter and other names are ignored. If a
    // name occurs twice, the later chunk is used.
    for (uint32_t i = 0; i < container.GetChunkCount(); ++i) {
        vntFileFmtChunkEntry entry{};
        container.GetChunkEntry(i, entry);
        const char* name = container.GetChunkName(i);
        if (StrCmp(name, "str_arc") == 0) {
            archiveData = container.GetChunkData(i);
            archiveSize = entry.size;
        } else if (StrCmp(name, "body") == 0) {
            bodyData = container.GetChunkData(i);
            bodySize = entry.size;
        }
    }
    if (archiveData == nullptr || bodyData == nullptr) return false;
    StringArchive archive;
    // At most 0xFFFF bytes are used: an archive chunk of 70000 bytes is cut to 65535.
    if (!archive.Build(reinterpret_cast<const char*>(archiveData), archiveSize < kArchiveLimit ? archiveSize : kArchiveLimit))
        return false;
    vntBuffer body;
    body.Attach(const_cast<uint8_t*>(bodyData), bodySize);
    VraBodyReader reader{body, archive};
    vntTHandle<vntVRANode> root = ReadVraNode(reader);
    if (!root || reader.tooDeep) return false;
    // The document takes its own reference here, before the local handle lets go of the tree.
    SetRoot(root.Get());
    return true;
}

}  // namespace vanta
