#pragma once
// Records of the game server's chat, talk, party, ring and quest messages
// for the realm's scripts and the tests. Texts go out as UTF-8 with their
// zero byte.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

class GameRecordWriter;

// Counted arrays of the game records (compact count, then big-endian
// elements), for the writers of the realm.
GameRecordWriter& WriteU16s(GameRecordWriter& w, const std::vector<uint16_t>& values);
GameRecordWriter& WriteU32s(GameRecordWriter& w, const std::vector<uint32_t>& values);
// A counted list of texts, each with its zero byte.
GameRecordWriter& WriteStrings(GameRecordWriter& w, const std::vector<std::string>& texts);

// ---- chat, talk and system texts ----
std::vector<uint8_t> ChatRecord(uint32_t speakerId, const std::string& text);             // 1001
std::vector<uint8_t> SystemAnnounceRecord(const std::string& text);                       // 1005
std::vector<uint8_t> SystemMessageRecord(int16_t code);                                   // 1010
std::vector<uint8_t> UnitRewardRecord(int16_t code, uint64_t serial, uint64_t value2, uint64_t value3);  // 1011
// 1016 and 1017: a is the third motion word, b the start motion (0x8000 and
// up: none); 1017's extra is the end motion.
std::vector<uint8_t> TalkLineRecord(uint32_t objectId, uint16_t a, const std::string& text, uint16_t b,
                                    const std::string& name, uint32_t c);  // 1016
std::vector<uint8_t> TalkLinesRecord(uint32_t objectId, uint16_t a, const std::vector<std::string>& texts, uint16_t b,
                                     const std::string& name, uint32_t c, uint16_t extra);  // 1017
std::vector<uint8_t> BlowTextRecord(uint32_t charaId, const std::string& text, uint32_t delayMs, uint32_t showMs);
// 1031 (party), 1041 (ring) and 1055 (named channel): a name and a text.
std::vector<uint8_t> NamedChatRecord(uint16_t id, const std::string& name, const std::string& text);
std::vector<uint8_t> SignBoardTextRecord(uint32_t charaId, const std::string& text);  // 1051
// 1061 (job chat) and 1064 (PP room): a channel, a name and a text.
std::vector<uint8_t> ChannelChatRecord(uint16_t id, uint8_t channel, const std::string& name, const std::string& text);

// ---- party ----
std::vector<uint8_t> PartyInviteRecord(uint32_t inviterId, const std::string& inviter, const std::string& party);
// A message of one 32-bit value (results, ids, the 6846 value, ...).
std::vector<uint8_t> ValueRecord(uint16_t id, uint32_t value);
std::vector<uint8_t> PartyJoinedRecord(uint32_t partyId, const std::string& name, uint32_t kind, uint8_t lootRule);
std::vector<uint8_t> PartyMemberLeftRecord(uint32_t charaId, const std::string& name, uint32_t reason);
std::vector<uint8_t> PartyMemberRecord(int32_t position, uint32_t charaId, const std::string& name);
std::vector<uint8_t> PartyMemberOnlineRecord(uint32_t charaId, uint32_t online);
std::vector<uint8_t> PartyMemberGaugesRecord(uint32_t charaId, const std::array<uint32_t, 6>& gauges);
std::vector<uint8_t> PartyMemberPositionRecord(uint32_t charaId, uint32_t mapId, uint32_t x, uint32_t y);
std::vector<uint8_t> PartyMemberJobRecord(uint32_t charaId, uint8_t state, uint32_t jobId, uint32_t level,
                                          uint32_t jobLevel);
std::vector<uint8_t> PartyMemberStatusRecord(uint32_t charaId, const std::array<uint32_t, 11>& words);
std::vector<uint8_t> PartyLootRuleRecord(uint8_t rule);

// ---- ring ----
std::vector<uint8_t> RingInviteRecord(uint32_t inviterId, const std::string& inviter, const std::string& ring);
std::vector<uint8_t> RingJoinedRecord(uint32_t ringId, const std::string& name, uint32_t kind,
                                      const std::array<uint32_t, 3>& values);
std::vector<uint8_t> RingLeftRecord(uint32_t reason);
std::vector<uint8_t> RingMemberRecord(int32_t position, uint32_t charaId, const std::string& name, uint8_t b1,
                                      uint8_t b2, uint32_t rights);
std::vector<uint8_t> RingRightsRecord(uint32_t charaId, uint32_t rights);
std::vector<uint8_t> RingValuesRecord(uint32_t ringId, uint32_t a, uint8_t b, uint8_t c);

// ---- quests ----
struct RealmQuestState {
    uint32_t questId = 0;
    std::vector<uint32_t> npcs;  // client, from and to NPC
    uint8_t state = 0;
    std::vector<uint32_t> places;
    std::vector<uint32_t> targets;
    std::vector<uint32_t> counts;
    uint32_t timeLimit = 0;
    uint64_t experience = 0;
    uint64_t jobExperience = 0;
    uint32_t gold = 0;
};
std::vector<uint8_t> QuestListRecord(const std::vector<uint32_t>& questIds);  // 6500
std::vector<uint8_t> QuestStateRecord(const RealmQuestState& state);           // 6505
std::vector<uint8_t> QuestPointsRecord(uint16_t points, uint32_t adjustTime, uint32_t kept);  // 6510
std::vector<uint8_t> QuestCountsRecord(const std::vector<uint32_t>& counts);   // 6515
std::vector<uint8_t> QuestStateOnlyRecord(uint8_t state);                       // 6535
std::vector<uint8_t> QuestWindowRecord();                                       // 6506
std::vector<uint8_t> QuestClearRecord();                                        // 6540

}  // namespace realm
