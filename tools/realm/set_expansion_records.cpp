// The expansions the realm lets a castle object carry.
#include "tools/realm/set_expansion_records.h"

#include "tools/realm/game_peer.h"
#include "tools/realm/player_records.h"

namespace realm {

namespace {

// Reads four bytes with the highest first: 00 00 01 02 gives 258. A read past the end gives 0,
// which looks the same as a stored zero, so callers check the length when that matters.
uint32_t SetExpansionBe32(const std::vector<uint8_t>& r, size_t at) {
    if (at + 4 > r.size()) return 0;
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

}  // namespace

// Expansions 2 and 3 are the ones AnswerSetExpansion has functions for; a new one needs an entry
// in both places.
std::vector<uint8_t> SetExpansionListRecord() {
    GameRecordWriter w(8362);
    PutU16s(w, {2, 3});
    return w.Record();
}

// True means the record was taken, even when nothing is appended to out. On false, out is
// untouched.
bool AnswerSetExpansion(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out) {
    if (r.size() < 2) return false;
    const int id = (r[0] << 8) | r[1];
    if (id == 8363) return true;
    // Eight bytes cover the id (2), the object (4) and the expansion (2), so the reads below stay
    // in range.
    if ((id != 8364 && id != 8366) || r.size() < 8) return false;
    const uint32_t object = SetExpansionBe32(r, 2);
    const auto expansion = static_cast<uint16_t>(r[6] << 8 | r[7]);
    if (id == 8366) {
        // Granted: the object carries the expansion now (no booth picture, no NPC).
        out.push_back(GameRecordWriter(8367).U32(0).U32(object).U16(expansion).U32(0).U32(0).Record());
        return true;
    }
    // The awning brings two functions, the lantern hall one.
    const std::vector<uint16_t> functions = expansion == 2   ? std::vector<uint16_t>{21, 22}
                                            : expansion == 3 ? std::vector<uint16_t>{31}
                                                             : std::vector<uint16_t>{};
    // Levels pair with functions by index: expansion 2 gives 21 at level 1 and 22 at level 2. An
    // unknown expansion is still answered, with both lists empty.
    const std::vector<uint8_t> levels = expansion == 2 ? std::vector<uint8_t>{1, 2}
                                        : expansion == 3 ? std::vector<uint8_t>{1}
                                                         : std::vector<uint8_t>{};
    GameRecordWriter w(8365);
    w.U32(object).U16(expansion);
    PutU16s(w, functions);
    PutBytes(w, levels);
    out.push_back(w.Record());
    return true;
}

}  // namespace realm
