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
    void Touch(uint16_t code);

    // Learns the strings `prev` + each prefix of `str`. `prev_len` is the
    // length of the string of `prev`; kNone learns nothing. `origin` is where
    // the caller keeps the string of `prev` (followed by `str`); every code
    // learned here reports it as its Origin.
    void AddStrings(uint16_t prev, size_t prev_len, const uint8_t* str, size_t len, uint32_t origin = 0);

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
    // Links the n codes run(0), run(1), ... (oldest first, out of the list)
    // between older and newer, neighbours in the list; kNone stands for
    // either end.
    template <typename Run>
    void LinkRun(Run run, size_t n, uint16_t older, uint16_t newer);
    void Unlink(uint16_t code);
    void LinkChild(uint16_t code);    // under its prefix
    void UnlinkChild(uint16_t code);
    uint16_t TakeCode(uint16_t node);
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

}  // namespace lz
