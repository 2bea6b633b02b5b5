/*
 * Packs bytes into a bit stream of tokens: a 0 bit with an 8-bit literal, or a 1 bit with a
 * learned code. For each token PackLzRecord asks the code table for the code width, lets
 * FindLongest pick a string that fits it, writes the token through BitWriter and then updates the
 * table. The next search works on the updated table, so the order of these steps is part of the
 * format.
 */
#include "tools/lz_packer.h"

#include <memory>

#include "core/archive/lz_code_table.h"

namespace tools {
namespace {

class BitWriter {
public:
    void Put(uint32_t value, unsigned count) {
        // Highest bit first: Put(5, 3) appends 1, 0, 1.
        for (unsigned i = count; i-- > 0;) {
            current_ = static_cast<uint8_t>((current_ << 1) | ((value >> i) & 1u));
            if (++used_ == 8) Flush();
        }
    }
    std::vector<uint8_t> Finish() {
        if (used_ != 0) {
            // Three pending bits 101 move up by 5 and leave as 0xA0.
            current_ = static_cast<uint8_t>(current_ << (8 - used_));  // zero padding
            Flush();
        }
        return std::move(bytes_);
    }

private:
    void Flush() {
        bytes_.push_back(current_);
        current_ = 0;
        used_ = 0;
    }
    std::vector<uint8_t> bytes_;
    uint8_t current_ = 0;
    unsigned used_ = 0;
};

struct Match {
    uint16_t code;
    size_t length;
};

// Longest known string at data[pos..] whose code fits into `width` bits.
Match FindLongest(const lz::LzCodeTable& table, std::span<const uint8_t> data, size_t pos,
                  unsigned width) {
    Match best{data[pos], 1};
    uint16_t node = data[pos];
    for (size_t k = pos + 1; k < data.size() && k - pos < lz::kMaxString; ++k) {
        node = table.FindChild(node, data[k]);
        if (node == lz::kNone) break;
        // A code too large for the width only skips this length; the walk goes on and tests each
        // longer string anew.
        if (static_cast<uint32_t>(node - lz::kFirstLearned) < (1u << width)) {
            best = {node, k - pos + 1};
        }
    }
    return best;
}

}  // namespace

std::vector<uint8_t> PackLzRecord(std::span<const uint8_t> data) {
    auto table = std::make_unique<lz::LzCodeTable>();
    table->Reset();
    BitWriter out;
    uint8_t string[lz::kMaxString];
    uint16_t prev = lz::kNone;
    size_t prev_len = 0;
    for (size_t pos = 0; pos < data.size();) {
        const unsigned width = table->BeginToken();
        const Match m = FindLongest(*table, data, pos, width);
        if (m.code < lz::kFirstLearned) {
            out.Put(0, 1);
            out.Put(m.code, 8);
        } else {
            out.Put(1, 1);
            out.Put(m.code - lz::kFirstLearned, width);
        }
        // Mirror the unpacker's table updates exactly.
        const size_t len = table->Expand(m.code, string);
        table->AddStrings(prev, prev_len, string, len);
        prev = m.code;
        prev_len = len;
        pos += m.length;
    }
    return out.Finish();
}

}  // namespace tools
