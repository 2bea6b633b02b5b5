#pragma once
// Records of the game server's own-player messages for the realm's scripts
// and the tests: status values, skills and the dual job, equipment
// information and look changes, item updates, item use and money.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/realm/game_item_records.h"
#include "tools/realm/game_peer.h"

namespace realm {

// Counted arrays in the compact count form.
GameRecordWriter& PutU16s(GameRecordWriter& w, const std::vector<uint16_t>& values);
GameRecordWriter& PutU32s(GameRecordWriter& w, const std::vector<uint32_t>& values);
GameRecordWriter& PutU64s(GameRecordWriter& w, const std::vector<uint64_t>& values);
GameRecordWriter& PutBytes(GameRecordWriter& w, const std::vector<uint8_t>& values);

// The guide marker towards a cell (6700) and its clear (6701); queued ones
// wait for the client's event run.
std::vector<uint8_t> GuideMarkerRecord(uint8_t cellX, uint8_t cellY, bool queued);
std::vector<uint8_t> GuideMarkerClearRecord(bool queued);

// Status.
std::vector<uint8_t> ExperienceValuesRecord(uint32_t a, uint32_t b, uint8_t mode, uint32_t d, uint64_t talewind);
std::vector<uint8_t> StatusUpValuesRecord(const std::vector<uint16_t>& values, const std::vector<uint32_t>& wide,
                                          uint32_t a, uint32_t b);
std::vector<uint8_t> StatusBonusValuesRecord(const std::array<std::vector<uint16_t>, 3>& tables);
std::vector<uint8_t> BaseStatusValuesRecord(const std::vector<uint16_t>& values);
// 540 (current) or 545 (maximum): HP, MP and SP, then the fourth value.
std::vector<uint8_t> CharaValuesRecord(uint16_t id, uint32_t objectId, const std::array<uint64_t, 3>& values,
                                       uint32_t fourth);
// 575: the levels of a character; kind 0 stores them without a level-up.
// The class levels are the job tiers' 0 to 3 and the joint job's.
std::vector<uint8_t> CharaLevelRecord(uint32_t objectId, uint8_t level, uint8_t jobLevel, uint8_t kind,
                                      const std::array<uint16_t, 5>& classLevels = {});
std::vector<uint8_t> ElementValuesRecord(const std::vector<uint16_t>& row0, const std::vector<uint16_t>& row1);
// A message of one u8 (605, 693, 695, 697, 699, 10022, 611).
std::vector<uint8_t> ByteRecord(uint16_t id, uint8_t value);
// A message of one u32 (2541, 2510, 2539).
std::vector<uint8_t> WordRecord(uint16_t id, uint32_t value);
std::vector<uint8_t> JobValueRecord(uint16_t value);
std::vector<uint8_t> PlayerValues529Record(uint8_t a, uint8_t b);
// 6617 (second name line) and 6865 (ring).
std::vector<uint8_t> CharaSubNameRecord(uint32_t charaId, const std::string& text);
std::vector<uint8_t> CharaRingRecord(uint32_t charaId, uint32_t ringId, const std::string& name);
std::vector<uint8_t> GodSoulRecord(uint32_t state, uint32_t duration);

// Skills and the dual job.
struct RealmSkill {
    uint16_t id = 0;
    uint8_t level = 1;
    uint8_t second = 0;
    uint8_t third = 0;
};
std::vector<uint8_t> SkillListRecord(const std::vector<RealmSkill>& skills, uint8_t selector, uint8_t stored);
// 552 and 554: skill, four skill point values, result; 556 the same with a
// further byte before the result.
std::vector<uint8_t> SkillResultRecord(uint16_t id, uint16_t skill, const std::array<uint16_t, 4>& points,
                                       uint8_t result);
// 557, 559 (ids only), 558, 8914 and 8916 (ids and levels).
std::vector<uint8_t> SkillIdsRecord(uint16_t id, const std::vector<uint16_t>& skills);
std::vector<uint8_t> SkillIdsLevelsRecord(uint16_t id, const std::vector<uint16_t>& skills,
                                          const std::vector<uint8_t>& levels);
std::vector<uint8_t> DualJobInfoRecord(uint8_t mode, const std::vector<uint16_t>& jobs,
                                       const std::vector<uint8_t>& levels, uint16_t current,
                                       const std::vector<uint16_t>& values);
std::vector<uint8_t> DualJobChangeResultRecord(uint8_t value, uint8_t result);
std::vector<uint8_t> DualJobSkillLevelRecord(uint16_t skill, uint8_t level);

// Equipment information and look changes.
std::vector<uint8_t> CharaEquipInfoNameRecord(const std::string& name);
std::vector<uint8_t> EmptyMessage(uint16_t id);
std::vector<uint8_t> LookChoicesRecord(const std::array<std::vector<uint16_t>, 3>& codes,
                                       const std::vector<uint32_t>& prices, const std::vector<uint8_t>& fourth);
std::vector<uint8_t> LookValuesRecord(uint16_t a, uint8_t b, uint16_t c, uint8_t d, uint16_t e);

// Items, item use and money.
std::vector<uint8_t> ItemReceivedRecord(uint8_t kind, const RealmItem& item);
std::vector<uint8_t> ItemCountRecord(uint32_t serial, uint16_t count);
std::vector<uint8_t> ItemFlagsRecord(uint32_t serial, uint32_t flags);
std::vector<uint8_t> ItemNameRecord(uint32_t serial, const std::string& name);
std::vector<uint8_t> ItemSlotsRecord(uint32_t serial, const std::vector<uint32_t>& values, uint16_t count);
std::vector<uint8_t> ItemExtraBytesRecord(uint32_t serial, uint8_t a, uint8_t b);
std::vector<uint8_t> ItemMoveResultRecord(uint32_t serial, int8_t result, uint8_t location);
std::vector<uint8_t> ItemEquipResultRecord(uint32_t serial, uint8_t slot, int8_t result, uint32_t value);
struct RealmEquipView {
    uint32_t objectId = 0;
    std::vector<uint32_t> items;
    std::array<std::vector<uint16_t>, 3> looks;
    uint32_t lookItem = 0;
    uint8_t byte1 = 0;
    uint8_t byte2 = 0;
};
std::vector<uint8_t> EquipViewRecord(const RealmEquipView& view);
std::vector<uint8_t> MoneyRecord(uint64_t money);
std::vector<uint8_t> LootNoticeRecord(uint32_t flag, const std::string& text);
std::vector<uint8_t> ItemUseResultRecord(uint32_t itemId, int16_t result, uint32_t userId, uint32_t valueA);
// 2502 (with its two bytes), 2503 and 2504.
struct RealmItemHit {
    uint32_t itemId = 0;
    std::vector<uint8_t> results;
    uint32_t userId = 0;
    std::vector<uint32_t> targets;
    std::array<std::vector<uint64_t>, 3> lists;
    std::vector<uint32_t> d;
};
std::vector<uint8_t> ItemUseHitRecord(uint16_t id, const RealmItemHit& hit);

}  // namespace realm
