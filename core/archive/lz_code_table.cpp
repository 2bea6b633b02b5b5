#include "core/archive/lz_code_table.h"

#include <algorithm>

namespace lz {

void LzCodeTable::Reset() {
    for (uint16_t c = 0; c < kFirstLearned; ++c) {
        last_byte_[c] = static_cast<uint8_t>(c);
        prefix_[c] = kNone;
        first_child_[c] = kNone;
        next_sibling_[c] = kNone;
        prev_sibling_[c] = kNone;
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
    for (uint16_t c = code;; c = prefix_[c]) {
        if (depth == kMaxString) return 0;
        if (c >= kFirstLearned && c != newest_) {
            Unlink(c);
            Append(c);
        }
        out[depth++] = last_byte_[c];
        if (c < kFirstLearned) break;
    }
    std::reverse(out, out + depth);
    return depth;
}

uint16_t LzCodeTable::FindChild(uint16_t node, uint8_t b) const {
    // A sibling list never holds more than every learned code once; the bound
    // only guards the walk against a damaged table.
    uint16_t c = first_child_[node];
    for (unsigned steps = 0; c != kNone && steps < kCodeCount; ++steps) {
        if (last_byte_[c] == b) return c;
        c = next_sibling_[c];
    }
    return kNone;
}

void LzCodeTable::AddStrings(uint16_t prev, size_t prev_len, const uint8_t* str, size_t len) {
    if (prev == kNone) return;
    uint16_t node = prev;
    for (size_t i = 0; i < len; ++i) {
        if (prev_len + i + 1 > kMaxString) return;
        const uint8_t b = str[i];
        const uint16_t child = FindChild(node, b);
        if (child != kNone) {
            node = child;
            continue;
        }
        const uint16_t code = TakeCode(node);
        if (code == kNone) return;

        last_byte_[code] = b;
        prefix_[code] = node;
        first_child_[code] = kNone;
        prev_sibling_[code] = kNone;
        next_sibling_[code] = first_child_[node];
        if (first_child_[node] != kNone) prev_sibling_[first_child_[node]] = code;
        first_child_[node] = code;

        if (node >= kFirstLearned) {
            InsertAfter(older_[node], code);
        } else {
            Append(code);
        }
        node = code;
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

void LzCodeTable::Append(uint16_t code) {
    older_[code] = newest_;
    newer_[code] = kNone;
    if (newest_ != kNone) {
        newer_[newest_] = code;
    } else {
        oldest_ = code;
    }
    newest_ = code;
}

void LzCodeTable::InsertAfter(uint16_t older, uint16_t code) {
    if (older == kNone) {
        older_[code] = kNone;
        newer_[code] = oldest_;
        if (oldest_ != kNone) {
            older_[oldest_] = code;
        } else {
            newest_ = code;
        }
        oldest_ = code;
        return;
    }
    const uint16_t newer = newer_[older];
    older_[code] = older;
    newer_[code] = newer;
    if (newer != kNone) {
        older_[newer] = code;
    } else {
        newest_ = code;
    }
    newer_[older] = code;
}

void LzCodeTable::Unlink(uint16_t code) {
    const uint16_t older = older_[code];
    const uint16_t newer = newer_[code];
    if (older != kNone) {
        newer_[older] = newer;
    } else {
        oldest_ = newer;
    }
    if (newer != kNone) {
        older_[newer] = older;
    } else {
        newest_ = older;
    }
    older_[code] = kNone;
    newer_[code] = kNone;
}

void LzCodeTable::UnlinkChild(uint16_t code) {
    const uint16_t prev = prev_sibling_[code];
    const uint16_t next = next_sibling_[code];
    if (prev != kNone) {
        next_sibling_[prev] = next;
    } else {
        first_child_[prefix_[code]] = next;
    }
    if (next != kNone) prev_sibling_[next] = prev;
}

}  // namespace lz
