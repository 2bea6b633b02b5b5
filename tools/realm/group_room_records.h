#pragma once
// Records of the game server's group messages (story-field rooms and
// another-world teams) that carry texts or lists, for the realm's scripts
// and the tests; the scalar ones go through ScalarRecord (record_lists.h).
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

struct GroupInfoRecordValues {
    uint32_t groupId = 0;
    uint8_t mode = 3;
    uint8_t groupByte = 0;
    uint32_t value = 0;
    std::string title;
    std::string comment;
    uint8_t finished = 0;
};
std::vector<uint8_t> GroupInfoRecord(const GroupInfoRecordValues& info);

struct GroupMemberRecordValues {
    uint32_t groupId = 0;
    uint8_t slot = 0;
    uint32_t charaId = 0;
    uint32_t flags = 0;
    uint8_t byte = 0;
    std::string name;
    uint16_t jobId = 0;
    uint8_t level = 0;
    uint8_t jobLevel = 0;
    std::vector<uint32_t> values1;
    std::vector<uint32_t> values2;
};
std::vector<uint8_t> GroupMemberRecord(const GroupMemberRecordValues& member);

struct GroupRoomListEntry {
    std::string title;
    uint32_t roomId = 0;
    std::string leader;
    std::string comment;
    uint8_t memberCount = 1;
    uint8_t memberLimit = 4;
    uint8_t passwordFlag = 0;
    uint32_t storyId = 0;
    uint8_t playing = 0;
};
std::vector<uint8_t> GroupRoomListRecord(uint8_t result, uint16_t totalPages, uint16_t currentPage,
                                         const std::vector<GroupRoomListEntry>& rooms);

}  // namespace realm
