/*
 * Picks the answer to a client record by its big-endian id and returns the records to send, in
 * order. Two things last between calls: own_, which a post replaces, a withdrawal clears and a
 * list request reads, and bondMembers_, which grows with each bond accepted. The field players'
 * postings and the mentor are fixed, so they are built anew for each list.
 */
#include "tools/realm/recruit_board.h"

#include "nmw/pack.h"
#include "tools/realm/chara_action_records.h"
#include "tools/realm/field_characters.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/service_records.h"

namespace realm {

namespace {

std::string RecruitFieldText(const uint8_t* bytes, int count) {
    // A count of zero or less gives an empty text. The text ends at the first zero byte, or at the
    // count when there is none.
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count > 0 ? count : 0));
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

}  // namespace

std::vector<std::vector<uint8_t>> RealmRecruitBoard::Answer(const std::vector<uint8_t>& record, uint32_t ownId,
                                                            const std::string& ownName, uint32_t ownCharaId) {
    if (record.size() < 2) return {};
    const int id = (record[0] << 8) | record[1];
    const auto length = static_cast<int>(record.size());
    switch (id) {
        case 7050: {
            // Filled apart from own_, so a post that is refused leaves the earlier posting as it
            // was.
            Posting posting;
            uint8_t title[128], text[512];
            // Each count goes in as the buffer's capacity and comes back as the field's length.
            int titleCount = sizeof title, textCount = sizeof text;
            int pos = nmw_get_u8(record.data(), length, 2, &posting.type);
            if (pos >= 0) pos = nmw_get_bytes(record.data(), length, pos, title, &titleCount);
            if (pos >= 0) pos = nmw_get_bytes(record.data(), length, pos, text, &textCount);
            // A negative position from any of the three reads skips the later ones and ends here.
            // Type 0 has to be refused, since own_ uses it to mean that there is no posting.
            if (pos < 0 || posting.type < 1 || posting.type > 4) {
                return {GameRecordWriter(7051).U32(static_cast<uint32_t>(-1)).Record()};
            }
            posting.title = RecruitFieldText(title, titleCount);
            posting.text = RecruitFieldText(text, textCount);
            own_ = posting;
            return {GameRecordWriter(7051).U32(0).Record()};
        }
        case 7060: {
            // Taken before the reset, which would otherwise make each withdrawal look like one
            // without a posting.
            const bool had = own_.type != 0;
            own_ = Posting{};
            return {GameRecordWriter(7061).U32(had ? 0 : static_cast<uint32_t>(-1)).Record()};
        }
        case 7070: {
            // The type byte must be there; the bytes after it are not read, so the same list is
            // sent whichever page is asked for.
            if (record.size() < 3) return {};
            const uint8_t type = record[2];
            std::vector<RealmRecruit> entries;
            if (type == 1) {
                entries.push_back({kFieldPlayers[0].id, kFieldMeadowMapId, 24, kFieldPlayers[0].name,
                                   "Wolf hunt at the hill", "Two more hands wanted"});
                entries.push_back({kFieldPlayers[1].id, kFieldMeadowMapId, 18, kFieldPlayers[1].name, "Gate patrol",
                                   "Easy going, all welcome"});
            }
            if (type == kMentorType) {
                entries.push_back({kMentor.id, kFieldMeadowMapId, 62, kMentor.name, "Mentor seeks a pupil",
                                   "I will show you the old roads"});
            }
            // Everyone stands on the meadow; the own character is level 12.
            if (own_.type == type) entries.push_back({ownId, kFieldMeadowMapId, 12, ownName, own_.title, own_.text});
            return {RecruitListRecord(type, 0, 1, entries)};
        }
        case 8160:
        case 8164: {
            // A bond request to the mentor: he takes it, and the bond list
            // gains him (as master to a pupil's 8164, as pupil to 8160).
            uint32_t target = 0;
            if (nmw_get_u32(record.data(), length, 2, &target) < 0) return {};
            // The two requests differ in who leads: after 8164 the own entry carries 1 and the
            // mentor's 0, after 8160 it is the other way round.
            const bool asPupil = id == 8164;
            if (target != kMentor.id) return {GameRecordWriter(asPupil ? 8165 : 8161).U32(static_cast<uint32_t>(-3)).Record()};
            // An entry's values: the map the member stands on and the on-line flag.
            constexpr uint32_t kBondMap = 10010000;
            // Raised after the target check, so a refused request does not count, and before the
            // count record below, which reports the new number.
            ++bondMembers_;
            // The own bond value (8170): 0 leads the bond, 1 and up bonded to the leader.
            return {GameRecordWriter(asPupil ? 8165 : 8161).U32(0).Record(),
                    GameRecordWriter(8170).U32(ownCharaId).U8(asPupil ? 1 : 0).Record(),
                    BondListRecord(ownCharaId, ownName, asPupil ? 1 : 0, kBondMap, 1),
                    BondListRecord(kMentor.id, kMentor.name, asPupil ? 0 : 1, kBondMap, 1),
                    BondCountRecord(120, 480, static_cast<int8_t>(bondMembers_))};
        }
        default:
            return {};
    }
}

}  // namespace realm
