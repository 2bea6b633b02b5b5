#include "core/archive/lz_code_table.h"

#include <algorithm>

namespace lz {

void LzCodeTable::Reset() {
    for (uint16_t c = 0; c < kFirstLearned; ++c) {
        e_[c] = Entry{kNone, kNone, kNone, kNone, kNone, kNone, static_cast<uint8_t>(c), 1, 0};
    }
    // Learned entries are written in full when they are taken, so only the
    // single bytes and the list ends need resetting.
    oldest_ = kNone;
    newest_ = kNone;
    next_free_ = kFirstLearned;
    width_ = 1;
    limit_ = 2;
}

size_t LzCodeTable::Expand(uint16_t code, uint8_t (&out)[kMaxString]) {
    if (code >= next_free_) return 0;
    const size_t length = e_[code].length;
    size_t at = length;
    for (uint16_t c = code; at > 0; c = e_[c].prefix) out[--at] = e_[c].last_byte;
    Touch(code);
    return length;
}

// Learns with free codes first; when the table fills on the way the rest is
// learned by recycling.
void LzCodeTable::LearnFree(uint16_t node, const uint8_t* str, size_t count, size_t base_len, uint32_t origin) {
    for (size_t i = 0; i < count; ++i) {
        if (next_free_ == kCodeCount) {
            LearnRecycling(node, str + i, count - i, base_len + i, origin);
            return;
        }
        const uint16_t code = next_free_++;
        Fill(code, node, str[i], base_len + i + 1, origin);
        InsertAfter(node >= kFirstLearned ? e_[node].older : newest_, code);
        node = code;
    }
}

void LzCodeTable::InsertAfter(uint16_t older, uint16_t code) {
    const uint16_t newer = older != kNone ? e_[older].newer : oldest_;
    e_[code].older = older;
    e_[code].newer = newer;
    SetOlderOf(newer, code);
    SetNewerOf(older, code);
}

}  // namespace lz
