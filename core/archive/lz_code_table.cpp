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

void LzCodeTable::Touch(uint16_t code) {
    if (code < kFirstLearned || code == newest_) return;  // a single byte, or a chain of one at its place
    // Take the chain out of the list, then link it back as one run at the
    // newest end, the code first.
    uint16_t chain[kMaxString];
    size_t n = 0;
    for (uint16_t c = code; c >= kFirstLearned; c = e_[c].prefix) {
        Unlink(c);
        chain[n++] = c;
    }
    LinkRun([&chain](size_t k) { return chain[k]; }, n, newest_, kNone);
}

template <typename Run>
void LzCodeTable::LinkRun(Run run, size_t n, uint16_t older, uint16_t newer) {
    uint16_t before = older;
    for (size_t k = 0; k < n; ++k) {
        const uint16_t code = run(k);
        e_[code].older = before;
        if (before != kNone) {
            e_[before].newer = code;
        } else {
            oldest_ = code;
        }
        before = code;
    }
    e_[before].newer = newer;
    if (newer != kNone) {
        e_[newer].older = before;
    } else {
        newest_ = before;
    }
}

void LzCodeTable::AddStrings(uint16_t prev, size_t prev_len, const uint8_t* str, size_t len, uint32_t origin) {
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
    // Learn the rest. A code learned here has no children yet, so the next
    // one needs no search.
    if (i < end && next_free_ == kCodeCount) {
        LearnRecycling(node, str + i, end - i, prev_len + i, origin);
        return;
    }
    for (; i < end; ++i) {
        const uint16_t code = TakeCode(node);
        if (code == kNone) return;
        Fill(code, node, str[i], prev_len + i + 1, origin);
        InsertAfter(node >= kFirstLearned ? e_[node].older : newest_, code);
        node = code;
    }
}

// The table is full: the codes are taken from the oldest end one by one, and
// each new one goes right before its prefix, so the new codes form one run
// c_n .. c_1 just before `node` (at the newest end when node is a single
// byte), and the codes they replace are the run of oldest codes older than
// node. Learning stops where the oldest code would be the string it extends.
void LzCodeTable::LearnRecycling(uint16_t node, const uint8_t* str, size_t count, size_t base_len,
                                 uint32_t origin) {
    uint16_t taken[kMaxString];
    size_t n = 0;
    for (uint16_t c = oldest_; n < count && c != kNone && c != node; c = e_[c].newer) taken[n++] = c;
    if (n == 0) return;
    // Cut the run of taken codes off the oldest end.
    oldest_ = e_[taken[n - 1]].newer;
    if (oldest_ != kNone) {
        e_[oldest_].older = kNone;
    } else {
        newest_ = kNone;
    }
    for (size_t k = 0; k < n; ++k) UnlinkChild(taken[k]);
    uint16_t prefix = node;
    for (size_t k = 0; k < n; ++k) {
        Fill(taken[k], prefix, str[k], base_len + k + 1, origin);
        prefix = taken[k];
    }
    // Link c_n .. c_1 right before node.
    const uint16_t newer = node >= kFirstLearned ? node : kNone;
    LinkRun([&taken, n](size_t k) { return taken[n - 1 - k]; }, n, newer != kNone ? e_[newer].older : newest_,
            newer);
}

void LzCodeTable::Fill(uint16_t code, uint16_t prefix, uint8_t last_byte, size_t length, uint32_t origin) {
    Entry& e = e_[code];
    e.prefix = prefix;
    e.last_byte = last_byte;
    e.length = static_cast<uint8_t>(length);
    e.first_child = kNone;
    e.child_bits = 0;
    origin_[code] = origin;
    LinkChild(code);
}

void LzCodeTable::LinkChild(uint16_t code) {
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

void LzCodeTable::UnlinkChild(uint16_t code) {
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

uint16_t LzCodeTable::TakeCode(uint16_t node) {
    if (next_free_ < kCodeCount) return next_free_++;
    const uint16_t code = oldest_;
    if (code == kNone || code == node) return kNone;
    Unlink(code);
    UnlinkChild(code);
    return code;
}

void LzCodeTable::InsertAfter(uint16_t older, uint16_t code) {
    const uint16_t newer = older != kNone ? e_[older].newer : oldest_;
    e_[code].older = older;
    e_[code].newer = newer;
    if (newer != kNone) {
        e_[newer].older = code;
    } else {
        newest_ = code;
    }
    if (older != kNone) {
        e_[older].newer = code;
    } else {
        oldest_ = code;
    }
}

void LzCodeTable::Unlink(uint16_t code) {
    const uint16_t older = e_[code].older;
    const uint16_t newer = e_[code].newer;
    if (older != kNone) {
        e_[older].newer = newer;
    } else {
        oldest_ = newer;
    }
    if (newer != kNone) {
        e_[newer].older = older;
    } else {
        newest_ = older;
    }
}

}  // namespace lz
