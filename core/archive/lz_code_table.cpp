#include "core/archive/lz_code_table.h"

#include <algorithm>

namespace lz {

void LzCodeTable::Reset() {
    for (uint16_t c = 0; c < kFirstLearned; ++c) {
        e_[c].last_byte = static_cast<uint8_t>(c);
        e_[c].prefix = kNone;
        e_[c].first_child = kNone;
        e_[c].next_sibling = kNone;
        e_[c].prev_sibling = kNone;
    }
    // Learned entries are written in full when they are taken, so only the
    // single bytes and the list ends need resetting.
    oldest_ = kNone;
    newest_ = kNone;
    next_free_ = kFirstLearned;
    width_ = 1;
    limit_ = 2;
}

unsigned LzCodeTable::BeginToken() {
    if (static_cast<uint32_t>(next_free_ - kFirstLearned) >= limit_) {
        ++width_;
        limit_ *= 2;
    }
    return width_;
}

size_t LzCodeTable::Expand(uint16_t code, uint8_t (&out)[kMaxString]) {
    if (code >= next_free_) return 0;
    size_t depth = 0;
    for (uint16_t c = code;; c = e_[c].prefix) {
        if (depth == kMaxString) return 0;
        if (c >= kFirstLearned && c != newest_) {
            Unlink(c);
            Append(c);
        }
        out[depth++] = e_[c].last_byte;
        if (c < kFirstLearned) break;
    }
    std::reverse(out, out + depth);
    return depth;
}

uint16_t LzCodeTable::FindChild(uint16_t node, uint8_t b) const {
    if (node < kFirstLearned) return ByteChild(node, b);
    // A sibling list never holds more than every learned code once; the bound
    // only guards the walk against a damaged table.
    uint16_t c = e_[node].first_child;
    for (unsigned steps = 0; c != kNone && steps < kCodeCount; ++steps) {
        if (e_[c].last_byte == b) return c;
        c = e_[c].next_sibling;
    }
    return kNone;
}

void LzCodeTable::AddStrings(uint16_t prev, size_t prev_len, const uint8_t* str, size_t len) {
    if (prev == kNone) return;
    uint16_t node = prev;
    bool learned = false;  // node was learned just now and has no children yet
    for (size_t i = 0; i < len; ++i) {
        if (prev_len + i + 1 > kMaxString) return;
        const uint8_t b = str[i];
        const uint16_t child = learned ? kNone : FindChild(node, b);
        if (child != kNone) {
            node = child;
            continue;
        }
        const uint16_t code = TakeCode(node);
        if (code == kNone) return;

        e_[code].last_byte = b;
        e_[code].prefix = node;
        e_[code].first_child = kNone;
        LinkChild(node, code);

        if (node >= kFirstLearned) {
            InsertAfter(e_[node].older, code);
        } else {
            Append(code);
        }
        node = code;
        learned = true;
    }
}

uint16_t LzCodeTable::TakeCode(uint16_t node) {
    if (next_free_ < kCodeCount) return next_free_++;
    const uint16_t code = oldest_;
    if (code == kNone || code == node) return kNone;
    Unlink(code);
    UnlinkChild(code);
    return code;
}

void LzCodeTable::Append(uint16_t code) { InsertAfter(newest_, code); }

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
    e_[code].older = kNone;
    e_[code].newer = kNone;
}

void LzCodeTable::LinkChild(uint16_t node, uint16_t code) {
    if (node < kFirstLearned) {
        byte_children_[node][e_[code].last_byte] = code;
        return;
    }
    e_[code].prev_sibling = kNone;
    e_[code].next_sibling = e_[node].first_child;
    if (e_[node].first_child != kNone) e_[e_[node].first_child].prev_sibling = code;
    e_[node].first_child = code;
}

void LzCodeTable::UnlinkChild(uint16_t code) {
    if (e_[code].prefix < kFirstLearned) return;  // the byte table trusts no recycled code
    const uint16_t prev = e_[code].prev_sibling;
    const uint16_t next = e_[code].next_sibling;
    if (prev != kNone) {
        e_[prev].next_sibling = next;
    } else {
        e_[e_[code].prefix].first_child = next;
    }
    if (next != kNone) e_[next].prev_sibling = prev;
}

}  // namespace lz
