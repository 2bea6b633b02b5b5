/*
 * Turns plain value structs into the group records 9182, 9188 and 9206. Each function writes its
 * fields in a fixed order that is the message layout, so moving one call shifts everything after
 * it for the reader. Values are written as given, and no state is kept between calls.
 */
#include "tools/realm/group_room_records.h"

#include "tools/realm/game_peer.h"
#include "tools/realm/record_lists.h"

namespace realm {

std::vector<uint8_t> GroupInfoRecord(const GroupInfoRecordValues& i) {
    return GameRecordWriter(9182)
        .U32(i.groupId)
        .U8(i.mode)
        .U8(i.groupByte)
        .U32(i.value)
        .U8(0)
        .Text(i.title)
        .Text(i.comment)
        .U8(i.finished)
        .Record();
}

std::vector<uint8_t> GroupMemberRecord(const GroupMemberRecordValues& m) {
    GameRecordWriter w(9188);
    w.U32(m.groupId).U8(m.slot).U32(m.charaId).U32(m.flags).U8(m.byte).Text(m.name).U16(m.jobId).U8(m.level).U8(
        m.jobLevel);
    // The two value lists are written one after the other and their lengths are not compared.
    WriteU32s(w, m.values1);
    WriteU32s(w, m.values2);
    return w.Record();
}

// The message is laid out by column, not by room: two rooms give two titles, then two ids, then
// two leaders and so on. One push per room into each vector keeps an index pointing at the same
// room in every column.
std::vector<uint8_t> GroupRoomListRecord(uint8_t result, uint16_t totalPages, uint16_t currentPage,
                                         const std::vector<GroupRoomListEntry>& rooms) {
    GameRecordWriter w(9206);
    w.U8(result).U16(totalPages).U16(currentPage);
    std::vector<std::string> titles, leaders, comments;
    std::vector<uint32_t> ids, stories;
    std::vector<uint8_t> counts, limits, passwords, playing;
    for (const GroupRoomListEntry& r : rooms) {
        titles.push_back(r.title);
        ids.push_back(r.roomId);
        leaders.push_back(r.leader);
        comments.push_back(r.comment);
        counts.push_back(r.memberCount);
        limits.push_back(r.memberLimit);
        passwords.push_back(r.passwordFlag);
        stories.push_back(r.storyId);
        playing.push_back(r.playing);
    }
    // The order of these writes is what counts, not the order of the gathering above: the comments
    // go out after the story ids.
    WriteStrings(w, titles);
    WriteU32s(w, ids);
    WriteStrings(w, leaders);
    WriteBytes(w, counts);
    WriteBytes(w, limits);
    WriteBytes(w, passwords);
    WriteU32s(w, stories);
    WriteStrings(w, comments);
    WriteBytes(w, playing);
    return w.Record();
}

}  // namespace realm
