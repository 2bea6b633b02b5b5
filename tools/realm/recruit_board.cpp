#include "tools/realm/recruit_board.h"

#include "nmw/pack.h"
#include "tools/realm/field_characters.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/service_records.h"

namespace realm {

namespace {

std::string RecruitFieldText(const uint8_t* bytes, int count) {
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count > 0 ? count : 0));
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

}  // namespace

std::vector<std::vector<uint8_t>> RealmRecruitBoard::Answer(const std::vector<uint8_t>& record, uint32_t ownId,
                                                            const std::string& ownName) {
    if (record.size() < 2) return {};
    const int id = (record[0] << 8) | record[1];
    const auto length = static_cast<int>(record.size());
    switch (id) {
        case 7050: {
            Posting posting;
            uint8_t title[128], text[512];
            int titleCount = sizeof title, textCount = sizeof text;
            int pos = nmw_get_u8(record.data(), length, 2, &posting.type);
            if (pos >= 0) pos = nmw_get_bytes(record.data(), length, pos, title, &titleCount);
            if (pos >= 0) pos = nmw_get_bytes(record.data(), length, pos, text, &textCount);
            if (pos < 0 || posting.type < 1 || posting.type > 4) {
                return {GameRecordWriter(7051).U32(static_cast<uint32_t>(-1)).Record()};
            }
            posting.title = RecruitFieldText(title, titleCount);
            posting.text = RecruitFieldText(text, textCount);
            own_ = posting;
            return {GameRecordWriter(7051).U32(0).Record()};
        }
        case 7060: {
            const bool had = own_.type != 0;
            own_ = Posting{};
            return {GameRecordWriter(7061).U32(had ? 0 : static_cast<uint32_t>(-1)).Record()};
        }
        case 7070: {
            if (record.size() < 3) return {};
            const uint8_t type = record[2];
            std::vector<RealmRecruit> entries;
            if (type == 1) {
                entries.push_back({kFieldPlayers[0].id, 24, 1, kFieldPlayers[0].name, "Wolf hunt at the hill",
                                   "Two more hands wanted"});
                entries.push_back({kFieldPlayers[1].id, 18, 1, kFieldPlayers[1].name, "Gate patrol",
                                   "Easy going, all welcome"});
            }
            if (own_.type == type) entries.push_back({ownId, 12, type, ownName, own_.title, own_.text});
            return {RecruitListRecord(type, 0, 1, entries)};
        }
        default:
            return {};
    }
}

}  // namespace realm
