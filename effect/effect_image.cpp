/*
 * Turns the bytes of an effect image into a flat vector of node records linked by index.
 * FindEffectImageRoot walks the leading blocks to the root, then ParseEffectImage follows child,
 * sibling and track offsets with its own stack. ReadNode and ReadTrack check each offset before
 * reading through it. Any failure empties the tree, so a caller never sees half an image.
 */
#include "effect/effect_image.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

// Both sizes end just past the last field read: a node's track link at 120 and a track's type at
// 36, each four bytes long.
constexpr size_t kNodeBytes = 124;
constexpr size_t kTrackHeaderBytes = 40;
constexpr size_t kTextLimit = 259;

void Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// An offset field: 0 for none, else it must name a record inside the block.
bool ReadLink(const EffectBytes& b, size_t at, size_t recordBytes, uint32_t* offset) {
    *offset = b.U32(at);
    return *offset == 0 || b.Has(*offset, recordBytes);
}

// Checks twice, because the size depends on the type and the type can be read only once the header
// is known to fit.
bool ReadTrack(const EffectBytes& b, uint32_t offset, EffectTrackRecord* track, uint32_t* next, std::string* error) {
    if (!b.Has(offset, kTrackHeaderBytes)) {
        Fail(error, "track record outside the image");
        return false;
    }
    track->startFrame = b.I32(offset + 16);
    track->endFrame = b.I32(offset + 20);
    track->type = b.I32(offset + 36);
    if (!b.Has(offset, TrackRecordSize(track->type))) {
        Fail(error, "track record of type " + std::to_string(track->type) + " runs past the image");
        return false;
    }
    // The copy length depends on where the image ends, not on the type: with 60 bytes left, 60 are
    // copied and the other 196 stay zero.
    const size_t n = std::min(EffectTrackRecord::kBytes, b.Size() - offset);
    std::copy_n(b.Span().begin() + offset, n, track->bytes.begin());
    // Only the next track's header is checked here; its full size is checked when its own turn
    // comes.
    if (!ReadLink(b, offset + 28, kTrackHeaderBytes, next)) {
        Fail(error, "next track outside the image");
        return false;
    }
    return true;
}

// An offset of 0 leaves the name or file name empty. links receives the child, the sibling and the
// first track, in that order, with 0 for none.
bool ReadNode(const EffectBytes& b, uint32_t offset, EffectNodeRecord* node, uint32_t links[3], std::string* error) {
    if (!b.Has(offset, kNodeBytes)) {
        Fail(error, "node record outside the image");
        return false;
    }
    const uint32_t nameAt = b.U32(offset + 4);
    if (nameAt != 0 && !b.Text(nameAt, kTextLimit, &node->name)) {
        Fail(error, "node name outside the image");
        return false;
    }
    const uint32_t fileAt = b.U32(offset + 8);
    if (fileAt != 0) {
        if (!b.Text(fileAt, kTextLimit, &node->fileName)) {
            Fail(error, "node file name outside the image");
            return false;
        }
        node->fileName = Upper(node->fileName);
    }
    node->startFrame = b.I32(offset + 16);
    node->endFrame = b.I32(offset + 20);
    node->repeatMode = b.U32(offset + 24);
    for (int i = 0; i < 3; ++i) node->offset[i] = b.F32(offset + 44 + 4 * i);
    node->billboard = b.U32(offset + 92);
    node->detailLevel = b.I32(offset + 100);
    node->flags = b.U8(offset + 104);
    if (!ReadLink(b, offset + 112, kNodeBytes, &links[0]) || !ReadLink(b, offset + 116, kNodeBytes, &links[1]) ||
        !ReadLink(b, offset + 120, kTrackHeaderBytes, &links[2])) {
        Fail(error, "node link outside the image");
        return false;
    }
    return true;
}

}  // namespace

// Types without a case, unknown ones included, need only the 40 header bytes, so an unknown type
// does not make the image damaged.
size_t TrackRecordSize(int32_t type) {
    switch (type) {
    case TRACK_COLOR: return 100;
    case TRACK_ROTATE: return 76;
    case TRACK_SCALE: return 84;
    case TRACK_PARTICLE: return 120;
    case TRACK_SOUND: return 100;
    case TRACK_PATH: return 116;
    case TRACK_SHAKE: return 60;
    case TRACK_DEPTH: return 48;
    case TRACK_FLASH: return 76;
    case TRACK_ANIMATE: return 164;
    case TRACK_MOVE: return 184;
    case TRACK_PARTICLE_B: return 244;
    case TRACK_TRAIL: return 210;
    case TRACK_UVSCROLL: return 76;
    case TRACK_FILTER: return 44;
    default: return 40;
    }
}

// Ends at a NUL, at max characters or at the end of the copied bytes; an offset past the end gives
// an empty text.
std::string EffectTrackRecord::Text(size_t at, size_t max) const {
    std::string out;
    for (size_t i = at; i < bytes.size() && out.size() < max && bytes[i] != 0; ++i) out.push_back(static_cast<char>(bytes[i]));
    return out;
}

// Each block starts with its own size, and a size of 0 ends the chain with the root right behind
// it. A block of 16 bytes followed by a zero word puts the root at 16 + 4 = 20.
int64_t FindEffectImageRoot(std::span<const uint8_t> image, bool* oldVersion) {
    const EffectBytes b(image);
    *oldVersion = false;
    size_t at = 0;
    for (;;) {
        if (!b.Has(at, 4)) return -1;
        const uint32_t size = b.U32(at);
        if (size == 0) return static_cast<int64_t>(at + 4);
        // Tested before the size check, so an old version is reported as such even when its block
        // size would not pass.
        if (b.Has(at, 12) && b.U32(at + 4) == 0 && b.U32(at + 8) < 2) {
            *oldVersion = true;
            return -1;
        }
        if (size < 4 || !b.Has(at, size)) return -1;  // a block must move the walk on
        at += size;
    }
}

EffectImageResult ParseEffectImage(std::span<const uint8_t> image, EffectImageTree* tree, std::string* error) {
    tree->nodes.clear();
    bool oldVersion = false;
    const int64_t root = FindEffectImageRoot(image, &oldVersion);
    if (oldVersion) {
        Fail(error, "ファイルのバージョンが違います");
        return EffectImageResult::kNoRoot;
    }
    if (root < 0) {
        Fail(error, "block chain runs past the image");
        return EffectImageResult::kDamaged;
    }
    const EffectBytes b(image);
    std::set<uint32_t> seenNodes;
    std::set<uint32_t> seenTracks;
    // Depth first: node, child subtree, then siblings. Each entry names the
    // node offset and the slot (child or sibling of a parent) to fill.
    struct Pending {
        uint32_t offset;
        int32_t parent;
        bool asChild;
        size_t depth;
    };
    // The root has no parent, so its index is -1 and no link is filled for it. An explicit stack
    // keeps a deep tree from using up the call stack.
    std::vector<Pending> stack{{static_cast<uint32_t>(root), -1, false, 0}};
    size_t tracks = 0;
    while (!stack.empty()) {
        const Pending p = stack.back();
        stack.pop_back();
        // An offset met twice means a loop or a shared subtree, and both are refused. Depth grows
        // only from parent to child, so a long sibling chain is held back by the node limit
        // instead.
        if (!seenNodes.insert(p.offset).second || tree->nodes.size() >= kMaxEffectNodes ||
            p.depth > kMaxEffectDepth) {
            Fail(error, "node tree loops or is too large");
            tree->nodes.clear();
            return EffectImageResult::kDamaged;
        }
        EffectNodeRecord node;
        uint32_t links[3] = {0, 0, 0};
        if (!ReadNode(b, p.offset, &node, links, error)) {
            tree->nodes.clear();
            return EffectImageResult::kDamaged;
        }
        for (uint32_t t = links[2]; t != 0;) {
            EffectTrackRecord track;
            uint32_t next = 0;
            // The set covers the whole image, so two nodes cannot share a track either.
            if (!seenTracks.insert(t).second || ++tracks > kMaxEffectTracks) {
                Fail(error, "track list loops or is too long");
                tree->nodes.clear();
                return EffectImageResult::kDamaged;
            }
            if (!ReadTrack(b, t, &track, &next, error)) {
                tree->nodes.clear();
                return EffectImageResult::kDamaged;
            }
            node.tracks.push_back(track);
            t = next;
        }
        const int32_t index = static_cast<int32_t>(tree->nodes.size());
        if (p.parent >= 0) {
            // The reference must not be used after the push_back below, which may move the
            // vector's records; that is also why links are indices and not pointers.
            EffectNodeRecord& parent = tree->nodes[static_cast<size_t>(p.parent)];
            (p.asChild ? parent.child : parent.sibling) = index;
        }
        tree->nodes.push_back(std::move(node));
        // The sibling goes below the child so that the child subtree comes first.
        if (links[1] != 0) stack.push_back({links[1], index, false, p.depth});
        if (links[0] != 0) stack.push_back({links[0], index, true, p.depth + 1});
    }
    return EffectImageResult::kOk;
}
