/*
 * Plays the server side of a chip panel that is edited page by page. DemicPanelOpeningRecords
 * sends a fixed starting state, and Answer then handles one client record at a time; edit starts,
 * engages and estimates get replies that do not depend on earlier records. A save is the one
 * request that keeps chip data: its ids replace the page's entry in pages_. ReadDemicSave parses
 * for both Answer and Describe, so the reply and the text line agree on what a valid save is.
 */
#include "tools/realm/demic_panel_session.h"

#include <cstdio>

#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"

namespace realm {

namespace {

constexpr uint16_t kDemicInit = 7750, kDemicClose = 7751, kDemicPage = 7754, kDemicOpen = 7755,
                   kDemicEditStart = 7756, kDemicEditStartAnswer = 7757, kDemicSave = 7758,
                   kDemicSaveAnswer = 7759, kDemicEstimate = 7760, kDemicEstimateAnswer = 7761,
                   kDemicEngage = 7762, kDemicEngageAnswer = 7763;
constexpr size_t kDemicCells = 81;

uint16_t DemicRecordId(const std::vector<uint8_t>& r) { return r.size() < 2 ? 0 : static_cast<uint16_t>(r[0] << 8 | r[1]); }

// The page number on the wire (100 and 101 are the extra pages) as 0..7, or -1.
int32_t DemicRealmPage(uint8_t wire) {
    // 100 becomes 6 and 101 becomes 7, following on from the ordinary pages 0 to 5.
    if (wire == 100 || wire == 101) return wire - 94;
    return wire < 6 ? wire : -1;
}

std::vector<uint8_t> DemicPageRecord(uint8_t page, const std::vector<uint16_t>& ids,
                                     const std::vector<uint16_t>& amounts) {
    GameRecordWriter w(kDemicPage);
    w.U8(page);
    WriteU16List(w, ids);
    WriteU16List(w, amounts);
    return w.Record();
}

// The chip ids of a saved page (7758): a page byte, then a counted array.
bool ReadDemicSave(const std::vector<uint8_t>& r, int32_t* page, std::vector<uint16_t>* ids) {
    if (r.size() < 4) return false;
    *page = DemicRealmPage(r[2]);
    const size_t count = r[3];
    // The page is already stored at this point, so a save with a valid page but a bad count fails
    // with the page set; Describe then prints that page with 0 chips. A count of 2 needs 8 bytes.
    if (*page < 0 || count > kDemicCells || r.size() < 4 + 2 * count) return false;
    ids->clear();
    for (size_t i = 0; i < count; ++i) ids->push_back(static_cast<uint16_t>(r[4 + 2 * i] << 8 | r[5 + 2 * i]));
    return true;
}

}  // namespace

std::vector<std::vector<uint8_t>> DemicPanelOpeningRecords() {
    std::vector<std::vector<uint8_t>> out;
    out.push_back(GameRecordWriter(kDemicInit).U16(kRealmDemicReleasedCells).U8(1).U8(0).Record());
    // Index i of both lists stands for cell i and 0 means no chip, so page 0 is sent at full
    // length with just cells 40 and 42 filled.
    std::vector<uint16_t> ids(kDemicCells, 0), amounts(kDemicCells, 0);
    ids[40] = 10000;
    amounts[40] = 1;
    ids[42] = kRealmDemicBarChip;
    amounts[42] = 1;
    out.push_back(DemicPageRecord(0, ids, amounts));
    out.push_back(DemicPageRecord(1, {}, {}));
    out.push_back(GameRecordWriter(kDemicOpen).Record());
    return out;
}

DemicPanelSession::Records DemicPanelSession::Answer(const std::vector<uint8_t>& r) {
    switch (DemicRecordId(r)) {
        case kDemicEditStart:
            if (r.size() < 3) return {};
            return {GameRecordWriter(kDemicEditStartAnswer).U8(r[2]).U8(0).Record()};
        case kDemicSave: {
            int32_t page = -1;
            std::vector<uint16_t> ids;
            if (!ReadDemicSave(r, &page, &ids)) return {GameRecordWriter(kDemicSaveAnswer).U8(0).U8(255).Record()};
            // The index is within 0 to 7 here, because ReadDemicSave rejects a negative page. An
            // empty list is valid and clears the page.
            pages_[static_cast<size_t>(page)] = ids;
            // Echoes the page byte as received, so page 100 is answered as 100 although it is kept
            // under 6.
            return {GameRecordWriter(kDemicSaveAnswer).U8(r[2]).U8(0).Record()};
        }
        case kDemicEngage:
            if (r.size() < 3) return {};
            return {GameRecordWriter(kDemicEngageAnswer).U8(r[2]).U8(0).Record()};
        case kDemicEstimate: {
            GameRecordWriter w(kDemicEstimateAnswer);
            std::vector<uint16_t> values(19);
            // Gives 0, 10, 20 and so on, up to 180 for the last of the 19 values.
            for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint16_t>(10 * i);
            WriteU16List(w, values);
            WriteU32List(w, {1200, 340, 56});
            w.U32(780).U32(910);
            return {w.Record()};
        }
        case kDemicClose:
            ++closes_;
            return {};
        default: return {};
    }
}

std::string DemicPanelSession::Describe(const std::vector<uint8_t>& r) {
    char line[96];
    switch (DemicRecordId(r)) {
        case kDemicEditStart:
            std::snprintf(line, sizeof line, "game server: chip panel page %d opened for editing",
                          r.size() > 2 ? DemicRealmPage(r[2]) : -1);
            return line;
        case kDemicSave: {
            int32_t page = -1;
            std::vector<uint16_t> ids;
            int32_t chips = 0;
            if (ReadDemicSave(r, &page, &ids)) {
                // Ids of 0 are empty cells, so only the others count as chips.
                for (const uint16_t id : ids) chips += id != 0 ? 1 : 0;
            }
            std::snprintf(line, sizeof line, "game server: chip panel page %d saved with %d chips", page, chips);
            return line;
        }
        case kDemicEngage: return "game server: chip panel engage chips moved";
        case kDemicEstimate: return "game server: chip panel estimate asked";
        case kDemicClose: return "game server: chip panel closed";
        default: return {};
    }
}

}  // namespace realm
