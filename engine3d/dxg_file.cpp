/*
 * Parses a geometry image from the outside in: header, block, mesh, level of detail, batch. Each
 * reader checks its record's declared end against the end of the enclosing record, reads inside
 * it, and hands back that end as the start of the next record. Sums with 32-bit lengths from the
 * image are mostly made in 64 bits so that they cannot wrap before the check. The skeleton reader
 * steps over the mesh block by its length and fills a dxSkeleton from the two named blocks. Bulk
 * data stays in the image as views, while names, references and triangles are copied out.
 */
#include "engine3d/dxg_file.h"

#include <cstring>

#include "engine3d/le_read.h"
#include "engine3d/skeleton.h"

using le::U16;
using le::U32;

namespace {

constexpr size_t kDxgHeaderSize = 12;
constexpr size_t kNameListMax = 65534;

// [at, at + n) lies inside bytes.
bool Fits(ByteView b, uint64_t at, uint64_t n) { return at <= b.size() && n <= b.size() - at; }

// Lets a check store its reason and return false in one statement; a null error drops the reason.
struct Failure {
    std::string* error;
    bool operator()(const char* why) const {
        if (error) *error = why;
        return false;
    }
};

// Reads 16 words row by row: word 6, at byte 24, becomes m[1][2]. Callers must have checked that
// 64 bytes are there.
Matrix4 ReadMatrix(ByteView b, size_t at) {
    Matrix4 m;
    for (int i = 0; i < 16; ++i) {
        const uint32_t bits = U32(b, at + 4 * static_cast<size_t>(i));
        std::memcpy(&m.m[i / 4][i % 4], &bits, 4);
    }
    return m;
}

// A block of the skeleton or attachment form: count, size, data offset from
// its offset 12, then its name list. The data start comes back checked.
bool ReadNamedBlock(ByteView b, size_t at, std::vector<std::string>* names, ByteView* data, size_t* next,
                    Failure fail) {
    if (!Fits(b, at, 12)) return fail("block header past the image");
    const uint8_t count = b[at];
    // The size counts from offset 8, so it includes the data offset field; a size below 4 would
    // end the block inside its own header and is refused. With at 12 and size 100 the block ends
    // at 120.
    const uint64_t end = at + 8 + uint64_t{U32(b, at + 4)};
    if (end > b.size() || end < at + 12) return fail("block size past the image");
    const ByteView block = b.subspan(at, end - at);
    if (!ReadNameList(block.subspan(12), names) || names->size() != count) return fail("damaged block name list");
    // The data offset counts from the name list, not from the block start: 20 means byte 32 of the
    // block. Data may start exactly at the block's end, which yields an empty view, so callers
    // check its length themselves.
    const uint64_t dataStart = 12 + uint64_t{U32(b, at + 8)};
    if (dataStart > block.size()) return fail("block data past the block");
    *data = block.subspan(dataStart);
    *next = end;
    return true;
}

bool ReadBatch(ByteView b, size_t at, size_t end, DxgBatch* batch, size_t* next, Failure fail) {
    if (!Fits(b, at, 16) || at + 16 > end) return fail("batch record past its level of detail");
    const uint16_t nv = U16(b, at);
    const uint16_t nt = U16(b, at + 2);
    const uint8_t boneCount = b[at + 4];
    const uint32_t boneBytes = U32(b, at + 8);
    // The body size counts from the end of the 16-byte record header.
    const uint64_t recordEnd = at + 16 + uint64_t{U32(b, at + 12)};
    if (recordEnd > end) return fail("batch body past its level of detail");
    if (nt == 0) return fail("batch without triangles");
    uint64_t p = at + 16;
    // A vertex reference takes 8 bytes and a triangle 6, so 4 vertices and 2 triangles need 44.
    // Checking the sum once covers both loops below.
    if (p + uint64_t{nv} * 8 + uint64_t{nt} * 6 > recordEnd) return fail("batch vertices past its body");
    batch->vertices.resize(nv);
    for (DxgVertexRef& v : batch->vertices) {
        v = {U16(b, p), U16(b, p + 2), U16(b, p + 4), U16(b, p + 6)};
        p += 8;
    }
    batch->triangles.resize(size_t{nt} * 3);
    for (uint16_t& index : batch->triangles) {
        index = U16(b, p);
        p += 2;
        if (index >= nv) return fail("triangle names a vertex past its batch");
    }
    if (boneCount != 0) {
        if (p + 4 > recordEnd) return fail("bone list size past the batch");
        const uint32_t listBytes = U32(b, p);
        p += 4;
        if (p + listBytes > recordEnd) return fail("bone list past the batch");
        if (!ReadNameList(b.subspan(p, listBytes), &batch->bones)) return fail("damaged bone list");
        p += listBytes;
        // The nv test comes first because the remainder and the division below need a non-zero
        // divisor. With 4 vertices, 12 index bytes give 3 bones per vertex; 13 would be refused.
        if (nv == 0 || boneBytes % nv != 0 || p + boneBytes > recordEnd) return fail("bone indices past the batch");
        batch->bonesPerVertex = boneBytes / nv;
        batch->boneIndices = b.subspan(p, boneBytes);
        for (uint8_t index : batch->boneIndices) {
            // 255 is accepted without naming a palette entry; other values must lie inside the
            // palette.
            if (index != 255 && index >= batch->bones.size()) return fail("bone index past the palette");
        }
    }
    *next = recordEnd;
    return true;
}

bool ReadLod(ByteView b, size_t at, size_t end, DxgLod* lod, size_t* next, Failure fail) {
    if (!Fits(b, at, 24) || at + 24 > end) return fail("level-of-detail record past its mesh");
    const uint8_t batchCount = b[at + 4];
    lod->vertexSource = b[at + 5];
    const uint64_t recordEnd = at + 24 + uint64_t{U32(b, at + 8)};
    if (recordEnd > end) return fail("level-of-detail body past its mesh");
    lod->positionCount = U16(b, at + 12);
    lod->normalCount = U16(b, at + 14);
    lod->uvCount = U16(b, at + 16);
    lod->colourCount = U16(b, at + 18);
    lod->weightCount = U32(b, at + 20);
    // Weights are spread evenly over positions: 300 weights for 100 positions are 3 each. The
    // remainder is taken only when there are positions to divide by.
    if (lod->positionCount != 0 && lod->weightCount % lod->positionCount != 0) return fail("weights not a multiple of positions");
    if (lod->positionCount == 0 && lod->weightCount != 0) return fail("weights without positions");
    size_t p = at + 24;
    lod->batches.resize(batchCount);
    for (DxgBatch& batch : lod->batches) {
        // at receives a copy of p, so the call can write the next batch's start into p.
        if (!ReadBatch(b, p, recordEnd, &batch, &p, fail)) return false;
    }
    // The pools follow the last batch back to back in this order, so views must list its members
    // in the same order. For 100 positions the first pool takes 1,200 bytes.
    const uint64_t pools[5] = {uint64_t{lod->positionCount} * 12, uint64_t{lod->normalCount} * 12,
                               uint64_t{lod->uvCount} * 8, uint64_t{lod->colourCount} * 4,
                               uint64_t{lod->weightCount} * 4};
    ByteView* views[5] = {&lod->positions, &lod->normals, &lod->uvs, &lod->colours, &lod->weights};
    for (int i = 0; i < 5; ++i) {
        if (p + pools[i] > recordEnd) return fail("vertex pool past its level of detail");
        *views[i] = b.subspan(p, pools[i]);
        p += pools[i];
    }
    // With its own vertices, every reference names a value of the pools. A
    // level with its own vertices and no positions carries nothing to draw:
    // its references are not looked at, and the octree skips such a level.
    if (lod->vertexSource == kDxgOwnVertices && lod->positionCount != 0) {
        for (const DxgBatch& batch : lod->batches) {
            for (const DxgVertexRef& v : batch.vertices) {
                const auto past = [](uint16_t index, uint16_t count) { return index != kDxgNoIndex && index >= count; };
                // A position is required: 0xFFFF is at or above any 16-bit count and fails here,
                // whereas the other three may hold it to mean no value.
                if (v.position >= lod->positionCount || past(v.normal, lod->normalCount) || past(v.uv, lod->uvCount) ||
                    past(v.colour, lod->colourCount)) {
                    return fail("vertex reference past the pools");
                }
            }
        }
    }
    *next = recordEnd;
    return true;
}

bool ReadMesh(ByteView b, size_t at, size_t end, DxgMesh* mesh, size_t* next, Failure fail) {
    if (!Fits(b, at, 8) || at + 8 > end) return fail("mesh record past the block");
    const uint8_t lodCount = b[at];
    const uint64_t recordEnd = at + 8 + uint64_t{U32(b, at + 4)};
    if (recordEnd > end) return fail("mesh body past the block");
    size_t p = at + 8;
    mesh->lods.resize(lodCount);
    for (uint32_t i = 0; i < lodCount; ++i) {
        if (!ReadLod(b, p, recordEnd, &mesh->lods[i], &p, fail)) return false;
        const uint8_t source = mesh->lods[i].vertexSource;
        // A level may share only from an earlier one, so level 0 must own its vertices and
        // following sources always ends at a level that does. At most 255 levels exist, so index
        // 255 is free to mean own vertices.
        if (source != kDxgOwnVertices && source >= i) return fail("level of detail shares vertices of a later one");
    }
    *next = recordEnd;
    return true;
}

}  // namespace

// Restarts names on each call; after a failure it holds the names read so far and consumed is left
// unset.
bool ReadNameList(ByteView bytes, std::vector<std::string>* names, size_t* consumed) {
    names->clear();
    size_t p = 0;
    for (;;) {
        // A list that reaches the end of the bytes without its empty name fails here, before
        // memchr could be given a start past them.
        const void* zero = p < bytes.size() ? std::memchr(bytes.data() + p, 0, bytes.size() - p) : nullptr;
        if (!zero) return false;
        const size_t length = static_cast<const uint8_t*>(zero) - (bytes.data() + p);
        if (length == 0) break;
        // p + length + 1 is the offset behind this name, so the byte limit applies to the list as
        // a whole.
        if (names->size() >= kNameListMax || p + length + 1 >= kNameListMax) return false;
        names->emplace_back(reinterpret_cast<const char*>(bytes.data() + p), length);
        p += length + 1;
    }
    // Counts the closing empty name too: "ab", "c" and the end mark take 3 + 2 + 1 = 6 bytes.
    if (consumed) *consumed = p + 1;
    return true;
}

bool DxgImageSize(ByteView b, uint64_t* size) {
    if (!Fits(b, 0, kDxgHeaderSize)) return false;
    // With both words zero the image is the header alone, and its flags are not consulted.
    if (U16(b, 4) == 0 && U16(b, 6) == 0) {
        *size = kDxgHeaderSize;
        return true;
    }
    const uint32_t flags = U32(b, 8);
    uint64_t p = kDxgHeaderSize;
    // Blocks lie in this order and an absent one takes no space. A lone mesh block with length 100
    // gives 12 + 8 + 100 = 120 bytes.
    for (uint32_t bit : {kDxgMeshBlock, kDxgSkeletonBlock, kDxgAttachBlock}) {
        if (!(flags & bit)) continue;
        if (!Fits(b, p, 8)) return false;
        p += 8 + uint64_t{U32(b, p + 4)};
        if (p > b.size()) return false;
    }
    *size = p;
    return true;
}

bool ReadDxgMeshes(ByteView b, DxgImage* image, std::string* error) {
    const Failure fail{error};
    *image = DxgImage{};
    if (!Fits(b, 0, kDxgHeaderSize)) return fail("shorter than its header");
    image->version = U16(b, 4);
    image->flags = U32(b, 8);
    if (image->version != 1) return fail("version is not 1");
    // An image without meshes is valid and leaves the mesh list empty.
    if (!(image->flags & kDxgMeshBlock)) return true;
    const size_t block = kDxgHeaderSize;
    if (!Fits(b, block, 12)) return fail("mesh block past the image");
    const uint16_t meshCount = U16(b, block);
    const uint64_t blockEnd = block + 8 + uint64_t{U32(b, block + 4)};
    if (blockEnd > b.size() || blockEnd < block + 12) return fail("mesh block size past the image");
    // Cutting only the tail keeps offsets counted from the image start while bounding reads by the
    // block's end.
    const ByteView inBlock = b.first(blockEnd);
    std::vector<std::string> names;
    if (!ReadNameList(inBlock.subspan(block + 12), &names)) return fail("damaged mesh name list");
    // The equal counts make names[i] valid in the loop below.
    if (names.size() != meshCount) return fail("mesh name count unlike the mesh count");
    // The offset counts from the name list; a start past the block is caught by ReadMesh.
    size_t p = block + 12 + uint64_t{U32(b, block + 8)};
    image->meshes.resize(meshCount);
    for (uint32_t i = 0; i < meshCount; ++i) {
        image->meshes[i].name = names[i];
        if (!ReadMesh(inBlock, p, blockEnd, &image->meshes[i], &p, fail)) return false;
    }
    return true;
}

bool ReadDxgSkeleton(ByteView b, dxSkeleton* skeleton, std::string* error) {
    const Failure fail{error};
    // Returns before looking at the bytes, so a damaged image also succeeds here when bones are
    // already present.
    if (skeleton->BoneCount() != 0) return true;
    if (!Fits(b, 0, kDxgHeaderSize)) return fail("shorter than its header");
    if (U16(b, 4) != 1) return fail("version is not 1");
    const uint32_t flags = U32(b, 8);
    size_t p = kDxgHeaderSize;
    if (flags & kDxgMeshBlock) {
        if (!Fits(b, p, 8)) return fail("mesh block past the image");
        // The sum is not checked here: a start past the image fails in ReadNamedBlock if a further
        // block is read.
        p += 8 + size_t{U32(b, p + 4)};
    }
    std::vector<std::string> names;
    ByteView data;
    // Used once bones may have been stored, so that a failure does not leave a half-filled
    // skeleton.
    const auto failCleared = [&](const char* why) {
        skeleton->Clear();
        return fail(why);
    };
    if (flags & kDxgSkeletonBlock) {
        if (!ReadNamedBlock(b, p, &names, &data, &p, fail)) return false;
        // Each bone takes a 4-byte record and a 64-byte matrix, with all records ahead of all
        // matrices. For 3 bones the matrices start at 12, 76 and 140, and 204 bytes are needed.
        if (data.size() < names.size() * 68) return fail("bone data past the block");
        if (!skeleton->InitFromNames(names)) return fail("bone count out of range");
        for (uint32_t i = 0; i < names.size(); ++i) {
            const std::array<uint8_t, 4> record{data[i * 4], data[i * 4 + 1], data[i * 4 + 2], data[i * 4 + 3]};
            if (!skeleton->SetBoneRecord(i, record)) return failCleared("bone parent does not precede the bone");
            skeleton->SetInverseBind(i, ReadMatrix(data, names.size() * 4 + size_t{i} * 64));
        }
    }
    // Without a skeleton block every attachment names a bone that is not there.
    if (!(flags & kDxgAttachBlock)) return true;
    if (!ReadNamedBlock(b, p, &names, &data, &p, fail)) return failCleared("damaged attachment block");
    if (data.size() < 4) return failCleared("attachment data past the block");
    const uint32_t indexBytes = U32(data, 0);
    // One index byte per attachment is the minimum, but the index area may be longer, so the
    // matrices are located by indexBytes and not by the count. The earlier length test keeps
    // data.size() - 4 from wrapping.
    if (indexBytes < names.size() || data.size() - 4 < uint64_t{indexBytes} + names.size() * 64) {
        return failCleared("attachment data past the block");
    }
    for (uint32_t i = 0; i < names.size(); ++i) {
        // The index byte is turned into a bone name, which is what AddAttachPoint takes; a null
        // name means there is no such bone.
        const char* bone = skeleton->BoneName(data[4 + i]);
        if (!bone || !skeleton->AddAttachPoint(names[i], bone, ReadMatrix(data, 4 + indexBytes + size_t{i} * 64))) {
            return failCleared("attachment on no bone");
        }
    }
    return true;
}
