#pragma once
// The code table shared by the LZ record decoder and the test-data packer.
//
// 8,192 codes: 0..255 stand for single bytes and never change, 256..8191 are
// learned strings. Every learned string is its prefix code plus one last byte,
// so the table is a forest of prefix trees. Learned codes sit in a recency list
// (oldest .. newest); when the table is full the oldest one is recycled.
// Children are always kept older than their prefix, so the oldest code is a
// leaf and recycling never orphans a string. The children of a learned string
// form a sibling list; those of a single byte, which can be many, sit in a
// table indexed by their last byte.
//
// Every learned string is the previous token's string followed by a prefix of
// the current one, so it lies whole in the output already written: the caller
// may hand AddStrings the place where the previous string starts, and Origin
// gives it back for every code learned there, so a string can be copied out
// of the output instead of being rebuilt from its prefix chain.
//
// The steps taken for every token (Touch, AddStrings and the learning of a
// full table) are defined in this header so the decoder's loop inlines them.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace lz {

constexpr uint16_t kCodeCount = 8192;
constexpr uint16_t kNone = 8192;          // "no code" in every link field
constexpr uint16_t kFirstLearned = 256;   // first code of a learned string
constexpr size_t kMaxString = 100;        // longest string the table holds
constexpr unsigned kMaxWidth = 13;        // widest code a stream can carry

class LzCodeTable {
public:
    // Single bytes only; nothing learned; width 1, limit 2.
    void Reset();

    // Step taken at the start of every token: widens the code field by one bit
    // when the learned codes have reached the current limit. Returns the width.
    unsigned BeginToken() {
        if (static_cast<uint32_t>(next_free_ - kFirstLearned) >= limit_) {
            ++width_;
            limit_ *= 2;
        }
        return width_;
    }
    unsigned Width() const { return width_; }
    uint16_t NextFree() const { return next_free_; }

    // Writes the string of `code` into out[0..] (first byte first) and marks
    // every learned code on its prefix chain as recently used. Returns the
    // string length, or 0 when the code is not in use.
    size_t Expand(uint16_t code, uint8_t (&out)[kMaxString]);

    // Marks `code` (in use) and every learned code on its prefix chain as
    // recently used: the chain moves to the newest end, the code oldest.
    void Touch(uint16_t code) {
        if (code < kFirstLearned || code == newest_) return;  // a single byte, or a chain of one at its place
        // Each code of the chain, the code first, leaves its place and goes to
        // the newest end.
        for (uint16_t c = code; c >= kFirstLearned; c = e_[c].prefix) {
            Unlink(c);
            e_[c].older = newest_;
            e_[c].newer = kNone;
            SetNewerOf(newest_, c);
            newest_ = c;
        }
    }

    // Learns the strings `prev` + each prefix of `str`. `prev_len` is the
    // length of the string of `prev`; kNone learns nothing. `origin` is where
    // the caller keeps the string of `prev` (followed by `str`); every code
    // learned here reports it as its Origin.
    void AddStrings(uint16_t prev, size_t prev_len, const uint8_t* str, size_t len, uint32_t origin = 0) {
        if (prev == kNone) return;
        // Strings learned at most up to kMaxString bytes.
        const size_t end = std::min(len, kMaxString - std::min(prev_len, kMaxString));
        uint16_t node = prev;
        size_t i = 0;
        // Walk down the strings the table knows already; they keep their place.
        for (; i < end; ++i) {
            const uint16_t child = FindChild(node, str[i]);
            if (child == kNone) break;
            node = child;
        }
        if (i == end) return;
        if (next_free_ == kCodeCount) {
            LearnRecycling(node, str + i, end - i, prev_len + i, origin);
        } else {
            LearnFree(node, str + i, end - i, prev_len + i, origin);
        }
    }

    // The child of `node` whose last byte is b, or kNone.
    uint16_t FindChild(uint16_t node, uint8_t b) const {
        if (node < kFirstLearned) return ByteChild(node, b);
        if ((e_[node].child_bits & ChildBit(b)) == 0) return kNone;
        for (uint16_t c = e_[node].first_child; c != kNone; c = e_[c].next_sibling) {
            if (e_[c].last_byte == b) return c;
        }
        return kNone;
    }

    // String length of a code in use (1 for single bytes) and, for a learned
    // code, the origin given when it was learned.
    size_t Length(uint16_t code) const { return e_[code].length; }
    uint32_t Origin(uint16_t code) const { return origin_[code]; }

    // Accessors for tests and tools.
    uint8_t LastByte(uint16_t code) const { return e_[code].last_byte; }
    uint16_t Prefix(uint16_t code) const { return e_[code].prefix; }
    uint16_t Oldest() const { return oldest_; }
    uint16_t Newest() const { return newest_; }
    uint16_t Newer(uint16_t code) const { return e_[code].newer; }

private:
    void InsertAfter(uint16_t older, uint16_t code);  // kNone: at the oldest end
    void Unlink(uint16_t code) {
        const uint16_t older = e_[code].older;
        const uint16_t newer = e_[code].newer;
        SetNewerOf(older, newer);
        SetOlderOf(newer, older);
    }
    // The newer neighbour of `code` becomes `newer`; kNone stands for the
    // oldest end, so `newer` then becomes the oldest code.
    void SetNewerOf(uint16_t code, uint16_t newer) {
        if (code != kNone) {
            e_[code].newer = newer;
        } else {
            oldest_ = newer;
        }
    }
    // The same for the older neighbour and the newest end.
    void SetOlderOf(uint16_t code, uint16_t older) {
        if (code != kNone) {
            e_[code].older = older;
        } else {
            newest_ = older;
        }
    }
    void LinkChild(uint16_t code) {  // under its prefix
        const uint16_t node = e_[code].prefix;
        if (node < kFirstLearned) {
            byte_children_[node][e_[code].last_byte] = code;
            return;
        }
        const uint16_t head = e_[node].first_child;
        e_[node].child_bits |= ChildBit(e_[code].last_byte);
        e_[code].prev_sibling = kNone;
        e_[code].next_sibling = head;
        if (head != kNone) e_[head].prev_sibling = code;
        e_[node].first_child = code;
    }
    void UnlinkChild(uint16_t code) {
        const uint16_t node = e_[code].prefix;
        if (node < kFirstLearned) return;  // the byte table trusts no recycled code
        const uint16_t prev = e_[code].prev_sibling;
        const uint16_t next = e_[code].next_sibling;
        if (prev != kNone) {
            e_[prev].next_sibling = next;
        } else {
            e_[node].first_child = next;
        }
        if (next != kNone) e_[next].prev_sibling = prev;
    }
    // Learning while free codes remain (the table may fill on the way).
    void LearnFree(uint16_t node, const uint8_t* str, size_t count, size_t base_len, uint32_t origin);
    void LearnRecycling(uint16_t node, const uint8_t* str, size_t count, size_t base_len, uint32_t origin);
    void Fill(uint16_t code, uint16_t prefix, uint8_t last_byte, size_t length, uint32_t origin);

    // The child of a single byte in the direct table. A slot is only trusted
    // when the code it names is in use with that prefix and last byte, so
    // the table needs no clearing and a recycled code leaves nothing stale.
    uint16_t ByteChild(uint16_t node, uint8_t b) const {
        const uint16_t c = byte_children_[node][b];
        return c < next_free_ && c >= kFirstLearned && e_[c].prefix == node && e_[c].last_byte == b ? c : kNone;
    }

    // One entry per code, fields side by side so a sibling walk stays in cache.
    struct Entry {
        uint16_t prefix;        // string without its last byte; kNone for single bytes
        uint16_t newer;         // recency list neighbours (learned codes only)
        uint16_t older;
        uint16_t first_child;   // head of the list of codes whose prefix is this one
        uint16_t next_sibling;
        uint16_t prev_sibling;
        uint8_t last_byte;
        uint8_t length;         // string length, 1..kMaxString
        // Bit (b & 15) set for every last byte b a child of this code has had
        // since the code was learned: a clear bit spares a search that would
        // walk every sibling to find nothing. Bits are never cleared while the
        // code lives, so a set bit only means "maybe".
        uint16_t child_bits;
    };
    static uint16_t ChildBit(uint8_t b) { return static_cast<uint16_t>(1u << (b & 15)); }
    Entry e_[kCodeCount];
    uint32_t origin_[kCodeCount];  // where each string lies in the caller's output
    uint16_t byte_children_[kFirstLearned][256];
    uint16_t oldest_ = kNone;
    uint16_t newest_ = kNone;
    uint16_t next_free_ = kFirstLearned;
    unsigned width_ = 1;
    uint32_t limit_ = 2;
};

// The table is full: the codes are taken from the oldest end one by one, and
// each new one goes right before its prefix, so the new codes form one run
// c_n .. c_1 just before `node` (at the newest end when node is a single
// byte), and the codes they replace are the run of oldest codes older than
// node. Learning stops where the oldest code would be the string it extends.
inline void LzCodeTable::LearnRecycling(uint16_t node, const uint8_t* str, size_t count, size_t base_len,
                                        uint32_t origin) {
    uint16_t code = oldest_;
    if (code == kNone || code == node) return;
    // c_1, the newest of the run, first: it is the only one linked under node.
    const uint16_t first = code;
    code = e_[first].newer;
    UnlinkChild(first);
    Fill(first, node, str[0], base_len + 1, origin);
    uint16_t last = first;  // the run's oldest so far
    for (size_t k = 1; k < count && code != kNone && code != node; ++k) {
        const uint16_t next = e_[code].newer;
        UnlinkChild(code);
        // A fresh code has no children: linking under it needs no search.
        Entry& e = e_[code];
        e.prefix = last;
        e.last_byte = str[k];
        e.length = static_cast<uint8_t>(base_len + k + 1);
        e.first_child = kNone;
        e.child_bits = 0;
        e.prev_sibling = kNone;
        e.next_sibling = kNone;
        e.newer = last;
        origin_[code] = origin;
        e_[last].first_child = code;
        e_[last].child_bits = ChildBit(str[k]);
        e_[last].older = code;
        last = code;
        code = next;
    }
    // Cut the taken codes off the oldest end.
    oldest_ = code;
    SetOlderOf(code, kNone);
    // Link c_n .. c_1 right before node.
    const uint16_t newer = node >= kFirstLearned ? node : kNone;
    const uint16_t older = newer != kNone ? e_[newer].older : newest_;
    e_[last].older = older;
    SetNewerOf(older, last);
    e_[first].newer = newer;
    SetOlderOf(newer, first);
}

inline void LzCodeTable::Fill(uint16_t code, uint16_t prefix, uint8_t last_byte, size_t length, uint32_t origin) {
    Entry& e = e_[code];
    e.prefix = prefix;
    e.last_byte = last_byte;
    e.length = static_cast<uint8_t>(length);
    e.first_child = kNone;
    e.child_bits = 0;
    origin_[code] = origin;
    LinkChild(code);
}

}  // namespace lz
