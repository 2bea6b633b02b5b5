/*
 * Writes the item list, choice result, continue offer and account flags messages, each in a single
 * chain of writer calls whose order is the layout. No state is kept.
 */
#include "tools/realm/item_choice_records.h"

#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"

namespace realm {

// The values and counts are separate lists, not checked against each other; entries that belong
// together must share an index.
std::vector<uint8_t> ItemSelectListRecord(const std::string& title, const std::vector<uint32_t>& values,
                                          const std::vector<uint16_t>& counts, uint8_t kind, uint8_t value,
                                          const std::string& text) {
    GameRecordWriter w(1529);
    w.Text(title);
    WriteU32List(w, values);
    WriteU16List(w, counts);
    return w.U8(kind).U8(value).Text(text).Record();
}

std::vector<uint8_t> ItemChoiceResultRecord(int32_t result) {
    // The two fields after the result are fixed at zero.
    return GameRecordWriter(1531).U32(static_cast<uint32_t>(result)).U32(0).U16(0).Record();
}

std::vector<uint8_t> ContinueOfferRecord(uint32_t itemId, uint32_t b, uint32_t c, uint8_t result) {
    return GameRecordWriter(1548).U32(itemId).U32(b).U32(c).U8(result).Record();
}

std::vector<uint8_t> AccountFlagsRecord(uint32_t flags) { return GameRecordWriter(10002).U32(flags).Record(); }

}  // namespace realm
